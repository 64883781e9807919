#pragma once
// Operations a component type lets others call by name (delayed calls, messages,
// authored listeners). There is no reflection: each type lists its own.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;

// One entry: a name and a call that takes an optional float argument.
struct MessageEntry {
  std::string name;
  std::function<void(Component&, float)> call;
  bool takesFloat = false;
};

class MessageTable {
 public:
  MessageTable() = default;

  // Register("Name", &T::Method) for void() and void(float) methods.
  template <class T>
  MessageTable& Register(std::string name, void (T::*method)()) {
    Add({std::move(name), [method](Component& c, float) { (static_cast<T&>(c).*method)(); }, false});
    return *this;
  }
  template <class T>
  MessageTable& Register(std::string name, void (T::*method)(float)) {
    Add({std::move(name), [method](Component& c, float v) { (static_cast<T&>(c).*method)(v); }, true});
    return *this;
  }
  // Takes every entry of a base type's table.
  MessageTable& Inherit(const MessageTable& base) {
    for (const MessageEntry& e : base.entries_) Add(e);
    return *this;
  }

  const MessageEntry* Find(std::string_view name) const {
    for (const MessageEntry& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  const std::vector<MessageEntry>& entries() const { return entries_; }

 private:
  void Add(MessageEntry entry);
  std::vector<MessageEntry> entries_;
};

}  // namespace engine
