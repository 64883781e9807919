#include "engine/input/axis_table.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads a name or a list of names into out; false with a message on anything else.
template <class T, class Lookup>
bool ReadNames(const Json& entry, const char* field, Lookup lookup, std::vector<T>& out, std::string& error) {
  auto it = entry.find(field);
  if (it == entry.end()) return true;
  std::vector<Json> items;
  if (it->is_string()) items.push_back(*it);
  else if (it->is_array()) items.assign(it->begin(), it->end());
  else {
    error = std::string("\"") + field + "\" must be a name or a list of names";
    return false;
  }
  for (const Json& item : items) {
    if (!item.is_string()) {
      error = std::string("\"") + field + "\" holds something that is not a name";
      return false;
    }
    const std::string name = item.get<std::string>();
    auto value = lookup(name);
    if (!value) {
      error = std::string("unknown name \"") + name + "\" in \"" + field + "\"";
      return false;
    }
    out.push_back(*value);
  }
  return true;
}

bool ReadEntry(const Json& entry, AxisBinding& b, std::string& error) {
  if (!entry.is_object()) {
    error = "an entry is not an object";
    return false;
  }
  auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = "an entry has no name";
    return false;
  }
  b.name = name->get<std::string>();
  if (!ReadNames(entry, "positive", KeyFromName, b.positiveKeys, error) ||
      !ReadNames(entry, "negative", KeyFromName, b.negativeKeys, error) ||
      !ReadNames(entry, "padPositive", GamepadButtonFromName, b.positiveButtons, error) ||
      !ReadNames(entry, "padNegative", GamepadButtonFromName, b.negativeButtons, error) ||
      !ReadNames(entry, "padAxis", GamepadAxisFromName, b.padAxes, error))
    return false;
  if (auto it = entry.find("mouseButtons"); it != entry.end()) {
    if (!it->is_array()) {
      error = "\"mouseButtons\" must be a list";
      return false;
    }
    for (const Json& v : *it) {
      if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() >= kMouseButtonCount) {
        error = "\"mouseButtons\" holds a button outside 0.." + std::to_string(kMouseButtonCount - 1);
        return false;
      }
      b.mouseButtons.push_back(v.get<int>());
    }
  }
  if (auto it = entry.find("invert"); it != entry.end()) {
    if (!it->is_boolean()) {
      error = "\"invert\" must be true or false";
      return false;
    }
    b.invert = it->get<bool>();
  }
  if (auto it = entry.find("mouse"); it != entry.end()) {
    const std::string m = it->is_string() ? it->get<std::string>() : std::string();
    if (m == "x") b.mouse = MouseAxis::X;
    else if (m == "y") b.mouse = MouseAxis::Y;
    else if (m == "wheelx") b.mouse = MouseAxis::WheelX;
    else if (m == "wheel" || m == "wheely") b.mouse = MouseAxis::WheelY;
    else {
      error = "\"mouse\" must be \"x\", \"y\", \"wheel\" or \"wheelx\"";
      return false;
    }
  }
  if (auto it = entry.find("sensitivity"); it != entry.end()) {
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
      error = "\"sensitivity\" must be a number";
      return false;
    }
    b.sensitivity = it->get<float>();
  }
  if (auto it = entry.find("pad"); it != entry.end()) {
    if (!it->is_number_integer() || it->get<long long>() < -1 || it->get<long long>() > 15) {
      error = "\"pad\" must be -1 or a slot 0..15";
      return false;
    }
    b.pad = it->get<int>();
  }
  return true;
}

}  // namespace

AxisTableResult ParseAxisTable(std::string_view json) {
  AxisTableResult result;
  const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded()) {
    result.error = "the input table is not valid JSON";
    return result;
  }
  auto axes = doc.is_object() ? doc.find("axes") : doc.end();
  if (axes == doc.end() || !axes->is_array()) {
    result.error = "the input table has no \"axes\" list";
    return result;
  }
  for (std::size_t i = 0; i < axes->size(); ++i) {
    AxisBinding b;
    std::string error;
    if (!ReadEntry((*axes)[i], b, error)) {
      result.axes.clear();
      result.error = "input table entry " + std::to_string(i) + ": " + error;
      return result;
    }
    result.axes.push_back(std::move(b));
  }
  return result;
}

}  // namespace engine
