// Shaders by name: the folder scan and manifests (headless), and compiling every
// shader of assets/shaders on real GL.
#include "engine/render/shader.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"
#include "render_test_support.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

// A throw-away shader folder.
class ShaderFolder {
 public:
  // The process id keeps test programs running at the same time apart, and the counter separates
  // folders made within one process, such as one per case in the manifest test.
  ShaderFolder() : dir_(fs::temp_directory_path() / ("cs_shaders_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(counter_++))) {
    fs::create_directories(dir_);
  }
  ~ShaderFolder() { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) const {
    // Names may contain subfolders, as in car/paint.vert, and opening a file does not create them.
    fs::create_directories((dir_ / name).parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // library reads the folder.
    std::ofstream(dir_ / name) << text;
  }
  std::string path() const { return dir_.string(); }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
};

TEST(ShaderLibrary, FindsPairsAndManifestVariantsByExactName) {
  ShaderFolder f;
  f.Write("car/paint.vert", "void main() {}\n");
  f.Write("car/paint.frag", "void main() {}\n");
  f.Write("lonely.vert", "void main() {}\n");  // no fragment stage: not a shader
  f.Write("variants.json", R"({"shaders": [
      {"name": "car/paint-high", "source": "car/paint", "defines": ["LEVEL=2", "REFLECT"],
       "blend": "alpha", "depthWrite": false, "cull": "off", "queue": "transparent",
       "properties": {"Tint": [1, 0.5], "Gloss": 0.25}}]})");
  // The folder is read on construction, so all files have to be written before this line.
  ShaderLibrary lib(f.path());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(lib.loadErrors().empty()) << lib.loadErrors().front();
  ASSERT_TRUE(lib.Find("car/paint"));
  EXPECT_FALSE(lib.Find("lonely"));
  EXPECT_FALSE(lib.Find("car/Paint")) << "names are exact";
  auto high = lib.Find("car/paint-high");
  ASSERT_TRUE(high);
  EXPECT_EQ(high->state().blend, BlendMode::Alpha);
  EXPECT_FALSE(high->state().depthWrite);
  // The manifest entry does not mention depthTest, so this checks the default.
  EXPECT_TRUE(high->state().depthTest);
  EXPECT_EQ(high->state().cull, CullMode::Off);
  EXPECT_EQ(high->queue(), kQueueTransparent);
  EXPECT_TRUE(high->HasKeyword("LEVEL"));
  EXPECT_TRUE(high->HasKeyword("REFLECT"));
  // A keyword is the part of a define before the equals sign and has to match as a whole; a prefix
  // is not enough.
  EXPECT_FALSE(high->HasKeyword("LEVE"));
  // Missing components are filled with zero, so [1, 0.5] becomes (1, 0.5, 0, 0). A single number,
  // like Gloss, goes into x.
  EXPECT_EQ(high->def().defaults.at("Tint"), Vector4(1, 0.5f, 0, 0));
  EXPECT_EQ(high->def().defaults.at("Gloss").x, 0.25f);
  // The plain pair and its variant; the lone vertex file adds nothing.
  EXPECT_EQ(lib.All().size(), 2u);
}

TEST(ShaderLibrary, BuiltSourcesCarryVersionStageDefinesAndIncludes) {
  ShaderFolder f;
  f.Write("common.glsl", "float shared_helper() { return 1.0; }\n");
  f.Write("a.vert", "#version 450\n#include \"common.glsl\"\n#include \"common.glsl\"\nvoid main() {}\n");
  f.Write("a.frag", "#include \"common.glsl\"\nvoid main() {}\n");
  f.Write("m.json", R"({"shaders": [{"name": "a/fast", "source": "a", "defines": ["FAST", "STEPS=4"]}]})");
  ShaderLibrary lib(f.path());
  // In this scope fs is the fragment source and hides the namespace alias of the same name.
  std::string vs, fs, error;
  ASSERT_TRUE(lib.BuildSources(*lib.Find("a/fast"), &vs, &fs, &error)) << error;
  // rfind with position 0 can match only at the start, so this is a starts-with check.
  EXPECT_EQ(vs.rfind("#version 330 core\n", 0), 0u) << "the library's version line comes first";
  // GLSL wants its version directive ahead of everything else, so the one in the file has to go
  // once the library writes its own.
  EXPECT_EQ(vs.find("#version 450"), std::string::npos);
  EXPECT_NE(vs.find("#define CS_VERTEX 1"), std::string::npos);
  EXPECT_NE(fs.find("#define CS_FRAGMENT 1"), std::string::npos);
  // A define without a value becomes 1, while STEPS=4 is split at the equals sign.
  EXPECT_NE(vs.find("#define FAST 1\n"), std::string::npos);
  EXPECT_NE(vs.find("#define STEPS 4\n"), std::string::npos);
  const auto first = vs.find("shared_helper");
  ASSERT_NE(first, std::string::npos);
  // a.vert includes the file twice. A second copy would define shared_helper again, which GLSL
  // rejects.
  EXPECT_EQ(vs.find("shared_helper", first + 1), std::string::npos) << "an include is expanded once";
}

TEST(ShaderLibrary, BadManifestEntriesAreReportedAndSkipped) {
  struct Case {
    const char* entry;
    const char* problem;
  };
  // Each entry is paired with a word its error must contain. Inside the raw strings \n stays two
  // characters, so it is the JSON parser that turns it into a newline, and the define would then
  // put a line of its own into the source.
  const Case cases[] = {
      {R"({"source": "a"})", "name"},
      {R"({"name": "x", "blend": "screen"})", "blend"},
      {R"({"name": "x", "cull": 3})", "cull"},
      {R"({"name": "x", "queue": "overlay"})", "queue"},
      {R"({"name": "x", "source": "a", "defines": ["1BAD"]})", "define"},
      {R"({"name": "x", "source": "a", "defines": ["A=1\n#error"]})", "define"},
      {R"({"name": "x", "source": "missing"})", "source pair"},
      {R"({"name": "x", "source": "../a"})", "source pair"},
      {R"({"name": "x", "colour": "red"})", "colour"},
      {R"({"name": "x", "properties": {"Tint": [1, 2, 3, 4, 5]}})", "Tint"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the errors of one from being counted in the next.
    ShaderFolder f;
    f.Write("a.vert", "void main() {}\n");
    f.Write("a.frag", "void main() {}\n");
    f.Write("m.json", std::string(R"({"shaders": [)") + c.entry + "]}");
    ShaderLibrary lib(f.path());
    // One error per bad entry, even where more is wrong: the entry with the unknown blend mode has
    // no source files for x either.
    ASSERT_EQ(lib.loadErrors().size(), 1u) << c.entry;
    EXPECT_NE(lib.loadErrors()[0].find(c.problem), std::string::npos) << lib.loadErrors()[0];
    EXPECT_FALSE(lib.Find("x")) << c.entry;
    EXPECT_TRUE(lib.Find("a")) << "the rest of the folder still loads";
  }
  ShaderFolder broken;
  broken.Write("m.json", "{\"shaders\": [");
  // JSON that breaks off is reported as a load error too, and the constructor still returns a
  // library.
  EXPECT_EQ(ShaderLibrary(broken.path()).loadErrors().size(), 1u);
}

TEST(ShaderLibrary, MissingIncludeNamesTheShaderAndFile) {
  ShaderFolder f;
  f.Write("a.vert", "#include \"nowhere.glsl\"\nvoid main() {}\n");
  f.Write("a.frag", "void main() {}\n");
  ShaderLibrary lib(f.path());
  std::string vs, fs, error;
  // Find still returns the shader; the failure shows up when its sources are put together.
  EXPECT_FALSE(lib.BuildSources(*lib.Find("a"), &vs, &fs, &error));
  EXPECT_NE(error.find("shader 'a'"), std::string::npos) << error;
  EXPECT_NE(error.find("nowhere.glsl"), std::string::npos) << error;
}

class ShaderLibraryGl : public GlTest {};

TEST_F(ShaderLibraryGl, EveryShaderUnderAssetsCompilesInEveryVariant) {
  EXPECT_TRUE(render().shaders().loadErrors().empty()) << render().shaders().loadErrors().front();
  const auto all = render().shaders().All();
  // A lower bound, so that a scan that finds nothing cannot pass by leaving the loop below with no
  // work.
  EXPECT_GE(all.size(), 4u);
  for (const auto& shader : all) {
    std::string error;
    EXPECT_TRUE(render().CompileShader(*shader, &error)) << error;
  }
}

TEST_F(ShaderLibraryGl, CompileFailureNamesTheShaderAndItsStage) {
  ShaderDef def;
  def.name = "test/broken";
  def.defines = {"VARIANT_B"};
  // The vertex stage is valid on its own, so the error has to point at the fragment stage.
  def.vertexText = "in vec3 cs_Position; void main() { gl_Position = vec4(cs_Position, 1.0); }";
  def.fragmentText = "out vec4 c; void main() { c = undefined_thing; }";
  auto shader = render().shaders().Register(def);
  std::vector<std::string> logged;
  // The sink writes into logged by reference, so logged is declared first and outlives it. It
  // stays in place to the end of the test and also collects what the frame below logs.
  ScopedLogSink sink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
  std::string error;
  EXPECT_FALSE(render().CompileShader(*shader, &error));
  EXPECT_NE(error.find("test/broken"), std::string::npos) << error;
  EXPECT_NE(error.find("VARIANT_B"), std::string::npos) << error;
  EXPECT_NE(error.find("fragment"), std::string::npos) << error;
  EXPECT_TRUE(shader->failed());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], error);

  // A mesh drawn with it is skipped, the frame goes on.
  scene().AddCamera("main", {0, 0, -5});
  scene().AddMesh("broken", Quad(1.0f), std::make_shared<Material>(shader), {0, 0, 0});
  engine().Frame(0.02);
  // The failure is remembered on the shader, so the mesh adds no draw call.
  EXPECT_EQ(render().lastFrame().draws, 0);
  EXPECT_EQ(logged.size(), 1u) << "logged once, not every frame";
}

}  // namespace
}  // namespace render_test
