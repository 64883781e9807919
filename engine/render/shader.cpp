/*
 * Turns a folder of shader sources and JSON manifests into named Shader objects, and later into
 * the full GLSL text of each stage. The constructor scans the folder and adds shaders through
 * Register; problems in manifests collect in loadErrors_ instead of stopping the load. No GLSL is
 * read at that point: BuildSources reads the files on each call, through BuildStage and Expand, so
 * edits on disk show up the next time it runs.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxSourceBytes = 1u << 20;
constexpr int kMaxIncludeDepth = 8;

bool ReadText(const fs::path& path, std::string& out) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kMaxSourceBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// The casts matter: isalpha and isalnum are undefined for negative char values other than EOF.
bool IsIdentifier(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  if (!(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// NAME or NAME=VALUE, with a value on one line.
bool IsValidDefine(std::string_view d) {
  const auto eq = d.find('=');
  if (!IsIdentifier(d.substr(0, eq))) return false;
  if (eq == std::string_view::npos) return true;
  const std::string_view value = d.substr(eq + 1);
  // BuildStage writes the value into a #define line: a line break would end that line early and a
  // backslash could join it to the next. 'TAPS=4' passes, 'TAPS=' does not.
  return !value.empty() && value.find_first_of("\r\n\\") == std::string_view::npos;
}

bool IsValidName(std::string_view n) {
  if (n.empty() || n.size() > 200) return false;
  return std::all_of(n.begin(), n.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
}

// A relative path inside the folder: no absolute paths, no "..".
bool IsSafeRelative(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
  const fs::path path{std::string(p)};
  return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// Compares the name part alone: the define 'TAPS=4' answers to 'TAPS'.
bool Shader::HasKeyword(std::string_view keyword) const {
  for (const std::string& d : def_.defines)
    if (std::string_view(d).substr(0, d.find('=')) == keyword) return true;
  return false;
}

ShaderLibrary::ShaderLibrary(std::string directory) : directory_(std::move(directory)) {
  std::error_code ec;
  if (!fs::is_directory(directory_, ec)) {
    loadErrors_.push_back("shader folder '" + directory_ + "' does not exist");
    return;
  }
  std::vector<fs::path> manifests;
  std::vector<std::string> pairs;
  for (auto it = fs::recursive_directory_iterator(directory_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path& p = it->path();
    const std::string rel = fs::relative(p, directory_, ec).generic_string();
    if (p.extension() == ".json") manifests.push_back(p);
    if (p.extension() == ".vert") {
      // Drops the five characters of '.vert': 'lit/water.vert' becomes 'lit/water'.
      const std::string base = rel.substr(0, rel.size() - 5);
      if (fs::exists(fs::path(directory_) / (base + ".frag"), ec)) pairs.push_back(base);
    }
  }
  // Directory iteration order is unspecified; sorting makes it repeatable which manifest wins when
  // two define the same name.
  std::sort(pairs.begin(), pairs.end());
  std::sort(manifests.begin(), manifests.end());
  for (const std::string& base : pairs) {
    ShaderDef def;
    def.name = base;
    def.source = base;
    Register(std::move(def));
  }
  // Runs after the pairs, so a manifest entry can replace the plain shader registered under the
  // same name.
  for (const fs::path& m : manifests) LoadManifest(m.string());
}

void ShaderLibrary::LoadManifest(const std::string& path) {
  std::string text;
  if (!ReadText(path, text)) {
    loadErrors_.push_back(path + ": cannot be read");
    return;
  }
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("shaders") || !doc["shaders"].is_array()) {
    loadErrors_.push_back(path + ": expected an object with a \"shaders\" array");
    return;
  }
  int index = 0;
  for (const nlohmann::json& e : doc["shaders"]) {
    const std::string where = path + ": entry " + std::to_string(index++);
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      loadErrors_.push_back(where + ": needs a \"name\" text");
      continue;
    }
    ShaderDef def;
    def.name = e["name"].get<std::string>();
    std::string problem;
    // A field that fails its name or type test falls through to the last else, so "depthWrite":
    // "yes" is reported as mistyped. problem holds one message; a later one overwrites it.
    for (const auto& [key, value] : e.items()) {
      if (key == "name") continue;
      if (key == "source" && value.is_string()) {
        def.source = value.get<std::string>();
      } else if (key == "defines" && value.is_array()) {
        for (const auto& d : value) {
          if (!d.is_string()) problem = "defines must be texts";
          else def.defines.push_back(d.get<std::string>());
        }
      } else if (key == "blend" && value.is_string()) {
        const std::string b = Lower(value.get<std::string>());
        if (b == "off") def.state.blend = BlendMode::Off;
        else if (b == "alpha") def.state.blend = BlendMode::Alpha;
        else if (b == "multiply") def.state.blend = BlendMode::Multiply;
        else if (b == "additive") def.state.blend = BlendMode::Additive;
        else problem = "unknown blend '" + b + "'";
      } else if (key == "cull" && value.is_string()) {
        const std::string c = Lower(value.get<std::string>());
        if (c == "back") def.state.cull = CullMode::Back;
        else if (c == "off") def.state.cull = CullMode::Off;
        else if (c == "front") def.state.cull = CullMode::Front;
        else problem = "unknown cull '" + c + "'";
      } else if (key == "depthWrite" && value.is_boolean()) {
        def.state.depthWrite = value.get<bool>();
      } else if (key == "depthTest" && value.is_boolean()) {
        def.state.depthTest = value.get<bool>();
      } else if (key == "queue" && value.is_string()) {
        const std::string q = Lower(value.get<std::string>());
        if (q == "opaque") def.queue = kQueueOpaque;
        else if (q == "transparent") def.queue = kQueueTransparent;
        else problem = "unknown queue '" + q + "'";
      } else if (key == "queue" && value.is_number_integer()) {
        def.queue = std::clamp(value.get<int>(), 0, 5000);
      } else if (key == "properties" && value.is_object()) {
        for (const auto& [prop, v] : value.items()) {
          // A plain number fills x and components not given stay 0, so [1, 0.5] is stored as (1,
          // 0.5, 0, 0).
          Vector4 d(0.0f);
          if (v.is_number()) {
            d.x = v.get<float>();
          } else if (v.is_array() && !v.empty() && v.size() <= 4 &&
                     std::all_of(v.begin(), v.end(), [](const nlohmann::json& x) { return x.is_number(); })) {
            for (std::size_t i = 0; i < v.size(); ++i) d[static_cast<int>(i)] = v[i].get<float>();
          } else {
            problem = "property \"" + prop + "\" needs a number or 1 to 4 numbers";
            continue;
          }
          if (!IsIdentifier(prop)) problem = "property name \"" + prop + "\" is not an identifier";
          else def.defaults[prop] = d;
        }
      } else {
        problem = "unknown or mistyped field \"" + key + "\"";
      }
    }
    // One bad field refuses the whole entry; the entries after it are still read.
    if (!problem.empty()) {
      loadErrors_.push_back(where + " ('" + def.name + "'): " + problem);
      continue;
    }
    // An entry named after a pair needs no source; one with another name can point at that pair
    // and add defines or state to make a variant.
    if (def.source.empty()) def.source = def.name;
    std::error_code ec;
    // Checked here so that a missing file is reported at load time rather than when the sources
    // are built.
    if (!IsSafeRelative(def.source) || !fs::exists(fs::path(directory_) / (def.source + ".vert"), ec) ||
        !fs::exists(fs::path(directory_) / (def.source + ".frag"), ec)) {
      loadErrors_.push_back(where + " ('" + def.name + "'): no source pair '" + def.source + ".vert/.frag'");
      continue;
    }
    std::string error;
    if (!Register(std::move(def), &error)) loadErrors_.push_back(where + ": " + error);
  }
}

std::shared_ptr<Shader> ShaderLibrary::Find(std::string_view exactName) const {
  const auto it = shaders_.find(exactName);
  return it == shaders_.end() ? nullptr : it->second;
}

// Returns null, with the reason in error if given, when the name or a define is refused; the
// library is then unchanged.
std::shared_ptr<Shader> ShaderLibrary::Register(ShaderDef def, std::string* error) {
  if (!IsValidName(def.name)) {
    if (error) *error = "bad shader name '" + def.name + "'";
    return nullptr;
  }
  for (const std::string& d : def.defines) {
    if (!IsValidDefine(d)) {
      if (error) *error = "shader '" + def.name + "': bad define '" + d + "'";
      return nullptr;
    }
  }
  if (def.source.empty() && def.vertexText.empty()) def.source = def.name;
  auto shader = std::make_shared<Shader>(std::move(def));
  // Replaces an earlier shader of that name in the library, while holders of the old shared_ptr
  // keep the old object. The name is read from shader because def has been moved from.
  shaders_[shader->name()] = shader;
  return shader;
}

std::vector<std::shared_ptr<Shader>> ShaderLibrary::All() const {
  std::vector<std::shared_ptr<Shader>> out;
  out.reserve(shaders_.size());
  for (const auto& [name, s] : shaders_) out.push_back(s);
  return out;
}

bool ShaderLibrary::Expand(const std::string& file, std::string& out, std::vector<std::string>& files, int depth,
                           std::string* error) const {
  // The stage file is depth 0, so eight levels of includes below it are allowed.
  if (depth > kMaxIncludeDepth) {
    if (error) *error = "includes nested too deeply at '" + file + "'";
    return false;
  }
  std::string text;
  // Include paths start at the library folder, not at the folder of the including file.
  if (!IsSafeRelative(file) || !ReadText(fs::path(directory_) / file, text)) {
    if (error) *error = "cannot read '" + file + "' in '" + directory_ + "'";
    return false;
  }
  const int fileIndex = static_cast<int>(files.size());
  // Added before its lines are read, so an include cycle finds the file already listed and stops.
  files.push_back(file);
  out += "#line 1 " + std::to_string(fileIndex) + "\n";
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    const auto start = line.find_first_not_of(" \t");
    const std::string_view t = start == std::string::npos ? std::string_view() : std::string_view(line).substr(start);
    if (t.starts_with("#version")) {
      out += "\n";  // the library writes the version line
      continue;
    }
    if (t.starts_with("#include")) {
      const auto q1 = t.find('"');
      const auto q2 = q1 == std::string_view::npos ? q1 : t.find('"', q1 + 1);
      if (q2 == std::string_view::npos) {
        if (error) *error = file + ":" + std::to_string(lineNo) + ": malformed #include";
        return false;
      }
      const std::string inc(t.substr(q1 + 1, q2 - q1 - 1));
      // A repeated include adds no text, just the #line below, so shared files need no include
      // guards.
      if (std::find(files.begin(), files.end(), inc) == files.end()) {
        if (!Expand(inc, out, files, depth + 1, error)) {
          // Each level puts its own position in front, giving a trail such as 'a.vert:3: b.glsl:7:
          // ...'.
          if (error) *error = file + ":" + std::to_string(lineNo) + ": " + *error;
          return false;
        }
      }
      out += "#line " + std::to_string(lineNo + 1) + " " + std::to_string(fileIndex) + "\n";
      continue;
    }
    out += line;
    out += '\n';
  }
  return true;
}

bool ShaderLibrary::BuildStage(const Shader& shader, const char* stageDefine, const std::string& fileName,
                               const std::string& inlineText, std::string* out, std::string* error) const {
  // GLSL allows only comments and white space before #version, so it opens the text; the defines
  // follow at once so that the source and its includes can test them.
  std::string text = "#version 330 core\n#define ";
  text += stageDefine;
  text += " 1\n";
  for (const std::string& d : shader.def().defines) {
    // 'FOG' becomes '#define FOG 1' and 'TAPS=4' becomes '#define TAPS 4'.
    const auto eq = d.find('=');
    text += "#define " + d.substr(0, eq) + " " + (eq == std::string::npos ? std::string("1") : d.substr(eq + 1)) + "\n";
  }
  // Text given in code is copied as it stands: #include lines are not expanded and #version lines
  // are not dropped.
  if (!inlineText.empty()) {
    text += "#line 1 0\n" + inlineText + "\n";
  } else {
    std::vector<std::string> files;
    std::string body;
    std::string why;
    if (!Expand(fileName, body, files, 0, &why)) {
      if (error) *error = "shader '" + shader.name() + "': " + why;
      return false;
    }
    text += body;
    // This closing comment maps the source numbers in compile messages back to files, as in
    // '0=a.vert 1=b.glsl'.
    text += "// sources:";
    for (std::size_t i = 0; i < files.size(); ++i) text += " " + std::to_string(i) + "=" + files[i];
    text += "\n";
  }
  *out = std::move(text);
  return true;
}

bool ShaderLibrary::BuildSources(const Shader& shader, std::string* vertex, std::string* fragment,
                                 std::string* error) const {
  const ShaderDef& d = shader.def();
  if (d.vertexText.empty() != d.fragmentText.empty()) {
    if (error) *error = "shader '" + shader.name() + "': both stages must be given in code";
    return false;
  }
  // The vertex stage is built first, so *vertex may already be written when the fragment stage
  // fails; use the outputs only when this returns true.
  return BuildStage(shader, "CS_VERTEX", d.source + ".vert", d.vertexText, vertex, error) &&
         BuildStage(shader, "CS_FRAGMENT", d.source + ".frag", d.fragmentText, fragment, error);
}

}  // namespace engine
