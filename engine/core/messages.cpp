#include "engine/core/messages.h"

#include "engine/core/log.h"

namespace engine {

void MessageTable::Add(MessageEntry entry) {
  // A duplicate name in one table is a programming error; keep the first.
  if (Find(entry.name)) {
    LogError("message '" + entry.name + "' registered twice");
    return;
  }
  entries_.push_back(std::move(entry));
}

}  // namespace engine
