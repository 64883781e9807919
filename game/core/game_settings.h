#pragma once
// GameSettings: every choice of the settings pages; saved alone and inside the profile.
#include <array>

namespace game {

struct GameSettings {
  int carDetail = 2;
  int reflectionLevel = 0;
  int shadowMode = 2;
  int smokeQuality = 0;
  int skidMarkLevel = 2;
  int units = 0;  // 1 metric, anything else imperial
  int cameraView = 0;
  int hudVisibility = 1;
  int difficulty = 0;  // each level adds 20 % to race money and experience
  int controlScheme = 0;
  std::array<int, 6> padBindings{8, 10, 10, 3, 5, 4};  // controller input index per game action
  std::array<int, 6> padDirections{0, 1, -1, 0, 0, 0};  // 0 none, 1 positive, -1 negative
  float carSoundVolume = 1.0f;
  float musicVolume = 1.0f;

  // Views for the settings pages: new arrays, written back element by element.
  std::array<int, 4> GraphicsValues() const { return {carDetail, shadowMode, smokeQuality, skidMarkLevel}; }
  void SetGraphicsValues(const std::array<int, 4>& v) {
    carDetail = v[0];
    shadowMode = v[1];
    smokeQuality = v[2];
    skidMarkLevel = v[3];
  }
  std::array<int, 3> DisplayValues() const { return {units, cameraView, hudVisibility}; }
  void SetDisplayValues(const std::array<int, 3>& v) {
    units = v[0];
    cameraView = v[1];
    hudVisibility = v[2];
  }
  std::array<float, 2> VolumeValues() const { return {carSoundVolume, musicVolume}; }
  void SetVolumeValues(const std::array<float, 2>& v) {
    carSoundVolume = v[0];
    musicVolume = v[1];
  }

  friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

}  // namespace game
