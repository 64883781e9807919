/*
 * Checks how scenes are registered, loaded, unloaded and replaced. The fixture registers three
 * scenes whose builders each create one Recorder tagged with the scene's name, and it collects
 * load notices as "name:mode". Loads and unloads take effect at the end of a frame, so tests make
 * a request, run one Frame and then look at the loaded scenes, the log or the notices.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using engine::Engine;
using engine::LoadSceneMode;
using engine::Scene;
using testing_core::CallLog;
using testing_core::Recorder;

namespace {

struct Fixture {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  std::vector<std::string> notices;
  Fixture() {
    // Returns a builder for a scene with one tagged object. The lambdas capture this, so the
    // fixture must stay where it was constructed.
    auto make = [this](const char* tag) {
      return [this, tag](Scene& s) { s.CreateObject(tag)->AddComponent<Recorder>(&log, tag); };
    };
    engine.RegisterScene(0, "start", make("start"));
    engine.RegisterScene(1, "menu", make("menu"));
    engine.RegisterScene(2, "track", make("track"));
    // Subscribed before Boot, because loading the start scene already sends the notice
    // "start:single".
    engine.SubscribeSceneLoaded([this](Scene& s, LoadSceneMode m) {
      notices.push_back(s.name() + (m == LoadSceneMode::Single ? ":single" : ":additive"));
    });
    engine.Boot();
  }
  std::vector<std::string> Loaded() const {
    std::vector<std::string> out;
    for (Scene* s : engine.LoadedScenes()) out.push_back(s->name());
    return out;
  }
};

TEST(Scenes, NamesOutsideTheAllowedSetAreRefused) {
  Engine e;
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  // Upper case, spaces, dots and slashes are refused, while the name below passes with lower case,
  // a digit, an underscore and a hyphen. All attempts use index 5, so a bad name that got in would
  // also make that later registration fail.
  for (const char* bad : {"", "Menu", "a b", "../x", "track.1"}) EXPECT_FALSE(e.RegisterScene(5, bad, {})) << bad;
  EXPECT_TRUE(e.RegisterScene(5, "track_1-b", {}));
  EXPECT_FALSE(e.RegisterScene(5, "other", {}));  // index taken
}

TEST(Scenes, SingleLoadHappensAtTheEndOfTheFrameAndReplacesTheOldScene) {
  Fixture f;
  EXPECT_EQ(f.Loaded(), (std::vector<std::string>{"start"}));
  f.engine.LoadScene("menu");
  EXPECT_EQ(f.Loaded(), (std::vector<std::string>{"start"}));  // not yet
  f.log.clear();
  f.engine.Frame(0.02);
  EXPECT_EQ(f.Loaded(), (std::vector<std::string>{"menu"}));
  EXPECT_EQ(f.engine.activeScene()->name(), "menu");
  // The old scene went down before the new one woke, and the notice came last.
  const CallLog tail(f.log.end() - 4, f.log.end());
  // Only the last four entries are compared, since the start object's ordinary calls of this frame
  // come before them.
  EXPECT_EQ(tail, (CallLog{"start.OnDisable", "start.OnDestroy", "menu.Awake", "menu.OnEnable"}));
  EXPECT_EQ(f.notices, (std::vector<std::string>{"start:single", "menu:single"}));
}

TEST(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRefusesIt) {
  Fixture f;
  f.engine.LoadScene("track", LoadSceneMode::Additive);
  f.engine.Frame(0.02);
  EXPECT_EQ(f.Loaded(), (std::vector<std::string>{"start", "track"}));
  EXPECT_EQ(f.engine.activeScene()->name(), "start");
  engine::SceneRef track = f.engine.FindLoadedScene("track");
  ASSERT_TRUE(track);
  {
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    f.engine.UnloadScene("start");  // the active scene: refused
  }
  f.engine.UnloadScene("track");
  f.engine.Frame(0.02);
  EXPECT_EQ(f.Loaded(), (std::vector<std::string>{"start"}));
  EXPECT_FALSE(track);  // the handle reads invalid after unload
}

TEST(Scenes, KeptObjectsSurviveSingleLoadsAndAreStillFound) {
  Fixture f;
  engine::GameObject* keeper = f.engine.CreateObject("keeper");
  keeper->AddComponent<Recorder>(&f.log, "keeper");
  f.engine.KeepAcrossScenes(keeper);
  engine::Ref<engine::GameObject> ref = keeper;
  // Two single loads follow, so the keeper has to outlast both the scene that was active when it
  // was made and the one after it.
  f.engine.LoadScene("menu");
  f.engine.Frame(0.02);
  f.engine.LoadScene(2);
  f.engine.Frame(0.02);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(ref->activeInHierarchy());
  // The Recorders of start and menu went down with their scenes.
  EXPECT_EQ(f.engine.FindAll<Recorder>().size(), 2u);  // the keeper and the track's
  EXPECT_TRUE(f.engine.persistentScene().isPersistent());
}

TEST(Scenes, RequestsRunInOrderAtTheEndOfTheFrame) {
  Fixture f;
  f.engine.LoadScene("menu");
  // Order matters here: the single load replaces start, and track then joins menu. The other way
  // round, the single load would have removed track again.
  f.engine.LoadScene("track", LoadSceneMode::Additive);
  f.engine.Frame(0.02);
  EXPECT_EQ(f.Loaded(), (std::vector<std::string>{"menu", "track"}));
  EXPECT_EQ(f.engine.activeScene()->name(), "menu");
}

TEST(Scenes, BuiltObjectsWakeOnlyAtActivation) {
  Engine e;
  // Starts as true so that the check below fails if the builder never runs.
  bool awakeDuringBuild = true;
  e.RegisterScene(0, "s", [&](Scene& s) {
    auto* r = s.CreateObject("o")->AddComponent<Recorder>();
    awakeDuringBuild = r->gameObject().activeInHierarchy();
  });
  e.Boot();
  EXPECT_FALSE(awakeDuringBuild);
  EXPECT_TRUE(e.FindFirst<Recorder>()->gameObject().activeInHierarchy());
}

}  // namespace
