#!/usr/bin/env bash
# Installs every Debian 12 package that building, playing and testing need.
# Run as root (CI) or through sudo.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libpugixml-dev
  libssl-dev libfreetype-dev libglm-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  libgl1-mesa-dri libegl1 libegl-mesa0 libopengl0 libglx-mesa0
  xvfb xauth
)
apt-get update
apt-get install -y --no-install-recommends --no-upgrade "${packages[@]}"
