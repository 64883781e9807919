#pragma once
// SaveHeader: the small record in front of every save file (written, never read back).
#include <string>

namespace game {

struct SaveHeader {
  std::string recordName;
  std::string displayName;  // the same text as recordName in every file the game writes
  int version = 0;

  SaveHeader() = default;
  SaveHeader(std::string record, std::string display, int v)
      : recordName(std::move(record)), displayName(std::move(display)), version(v) {}
  SaveHeader(const std::string& name, int v) : recordName(name), displayName(name), version(v) {}
  friend bool operator==(const SaveHeader&, const SaveHeader&) = default;
};

}  // namespace game
