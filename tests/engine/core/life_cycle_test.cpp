/*
 * Pins down when the engine calls a component and in which order, from Awake to OnDestroy.
 * Recorder components write each call into a shared CallLog as "name.Callback", and some carry
 * hooks that add, disable, destroy or throw in the middle of a callback. A test changes the scene,
 * runs frames by hand and compares the log, either whole or reduced by Only to one kind of
 * callback.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using testing_core::CallLog;
using testing_core::Only;
using testing_core::Recorder;

namespace {

// An engine with one empty scene loaded as the active scene.
struct Fixture {
  CallLog log;  // outlives the engine, whose teardown still logs
  Engine engine;
  Fixture() {
    engine.RegisterScene(0, "empty", [](engine::Scene&) {});
    engine.Boot();
  }
};

TEST(LifeCycle, AwakeAndOnEnableRunBeforeAddComponentReturns) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("a");
  o->AddComponent<Recorder>(&f.log, "a");
  EXPECT_EQ(f.log, (CallLog{"a.Awake", "a.OnEnable"}));
  f.engine.Frame(0.02);
  // Start waits for the first frame and runs before that frame's FixedUpdate. A step of 0.02 s
  // gives exactly one FixedUpdate here.
  EXPECT_EQ(f.log, (CallLog{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(LifeCycle, InactiveObjectWakesOnActivation) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("a");
  o->SetActive(false);
  // On an inactive object AddComponent returns without any callback, and even a frame changes
  // nothing until activation.
  o->AddComponent<Recorder>(&f.log, "a");
  f.engine.Frame(0.02);
  EXPECT_TRUE(f.log.empty());
  o->SetActive(true);
  EXPECT_EQ(f.log, (CallLog{"a.Awake", "a.OnEnable"}));
  f.engine.Frame(0.02);
  EXPECT_EQ(Only(f.log, "Start"), (CallLog{"a.Start"}));
}

TEST(LifeCycle, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("a");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>(&f.log, "a");
  // Disabled before it was ever awake: activation then runs Awake alone, and both OnEnable and
  // Start wait for the component to be enabled.
  r->SetEnabled(false);
  o->SetActive(true);
  EXPECT_EQ(f.log, (CallLog{"a.Awake"}));
  f.engine.Frame(0.02);
  EXPECT_EQ(f.log, (CallLog{"a.Awake"}));
  r->SetEnabled(true);
  f.engine.Frame(0.02);
  EXPECT_EQ(f.log, (CallLog{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(LifeCycle, ComponentAddedDuringStartStartsInTheSamePass) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("a");
  auto* r = o->AddComponent<Recorder>(&f.log, "a");
  // b is added while the Start pass is running, and that pass must still pick it up.
  r->onStart = [&](Recorder& self) { self.gameObject().AddComponent<Recorder>(&f.log, "b"); };
  f.engine.Frame(0.02);
  EXPECT_EQ(Only(f.log, "Start"), (CallLog{"a.Start", "b.Start"}));
  // Both took part in the same physics step: b's Start came before its first FixedUpdate.
  EXPECT_EQ(Only(f.log, "FixedUpdate"), (CallLog{"a.FixedUpdate", "b.FixedUpdate"}));
}

TEST(LifeCycle, DisablingItselfInOnEnableGetsOnDisableAndNoStart) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("a");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>(&f.log, "a");
  // The hook disables the component from inside its own OnEnable. That call is already in the log,
  // so OnDisable has to follow it to keep the pair complete.
  r->onEnable = [](Recorder& self) { self.SetEnabled(false); };
  o->SetActive(true);
  f.engine.Frame(0.02);
  EXPECT_EQ(f.log, (CallLog{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}

TEST(LifeCycle, DestroyDuringFrameReadsNullAtOnceAndStopsCalls) {
  Fixture f;
  GameObject* a = f.engine.CreateObject("a");
  GameObject* b = f.engine.CreateObject("b");
  Ref<GameObject> target = b;
  // The hook runs again in the second frame, when target reads null, so Destroy is also called
  // with a null pointer here.
  a->AddComponent<Recorder>(&f.log, "a")->onUpdate = [&](Recorder&) { f.engine.Destroy(target.Get()); };
  // Held as Ref because b is freed at the end of the frame; a raw pointer would dangle in the
  // checks below.
  Ref<Recorder> rb = b->AddComponent<Recorder>(&f.log, "b");
  Ref<GameObject> refB = b;
  f.engine.Frame(0.02);  // Start, then a's Update destroys b before b's Update
  EXPECT_FALSE(rb);
  EXPECT_FALSE(refB);
  EXPECT_EQ(f.engine.FindAll<Recorder>().size(), 1u);
  CallLog bCalls;
  for (const auto& e : f.log)
    if (e.rfind("b.", 0) == 0) bCalls.push_back(e);
  // b still gets Start and FixedUpdate, since those passes come before a's Update. Its own Update
  // is missing because a comes first in the hierarchy.
  EXPECT_EQ(bCalls, (CallLog{"b.Awake", "b.OnEnable", "b.Start", "b.FixedUpdate", "b.OnDisable", "b.OnDestroy"}));
  f.engine.Frame(0.02);  // freed at the end of the last frame: nothing more from b
  EXPECT_EQ(f.log.back(), "a.LateUpdate");
}

TEST(LifeCycle, DestroyedBeforeStartNeverStarts) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("a");
  auto* r = o->AddComponent<Recorder>(&f.log, "a");
  // Destroying outside a frame still pairs the earlier Awake and OnEnable with OnDisable and
  // OnDestroy, but Start is dropped.
  f.engine.Destroy(r);
  f.engine.Frame(0.02);
  EXPECT_EQ(f.log, (CallLog{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST(LifeCycle, DestroyTakesChildrenLastFirstBeforeTheParent) {
  Fixture f;
  GameObject* p = f.engine.CreateObject("p");
  GameObject* c1 = f.engine.CreateObject("c1", p);
  GameObject* c2 = f.engine.CreateObject("c2", p);
  f.engine.CreateObject("g", c1)->AddComponent<Recorder>(&f.log, "g");
  p->AddComponent<Recorder>(&f.log, "p");
  c1->AddComponent<Recorder>(&f.log, "c1");
  c2->AddComponent<Recorder>(&f.log, "c2");
  f.log.clear();
  f.engine.Destroy(p);
  // The tree is p with children c1 and c2, and g below c1. Going from the last sibling back and
  // taking children before their parent gives c2, g, c1, p. No frame is needed for these calls.
  EXPECT_EQ(Only(f.log, "OnDestroy"), (CallLog{"c2.OnDestroy", "g.OnDestroy", "c1.OnDestroy", "p.OnDestroy"}));
}

TEST(LifeCycle, CallbackMayDestroyItsOwnObject) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("a");
  // The object is destroyed while its own Update is on the stack, so its memory has to last until
  // the call returns. The second frame proves that no further Update follows.
  o->AddComponent<Recorder>(&f.log, "a")->onUpdate = [&](Recorder& self) {
    f.engine.Destroy(&self.gameObject());
  };
  f.engine.Frame(0.02);
  f.engine.Frame(0.02);
  EXPECT_EQ(Only(f.log, "Update").size(), 1u);
  EXPECT_EQ(f.engine.FindFirst<Recorder>(), nullptr);
}

TEST(LifeCycle, CallOrderFollowsExecutionOrderThenHierarchy) {
  Fixture f;
  GameObject* a = f.engine.CreateObject("a");
  GameObject* b = f.engine.CreateObject("b");
  GameObject* a1 = f.engine.CreateObject("a1", a);
  b->AddComponent<Recorder>(&f.log, "b");
  a1->AddComponent<Recorder>(&f.log, "a1");
  a->AddComponent<Recorder>(&f.log, "a");
  // The lower order value puts this one ahead of all the others, although it was added last and
  // sits on the last root object. Those with equal order run parent before child and a before b,
  // whatever order they were added in.
  b->AddComponent<Recorder>(&f.log, "early", -10);
  f.engine.Frame(0.02);
  EXPECT_EQ(Only(f.log, "Update"), (CallLog{"early.Update", "a.Update", "a1.Update", "b.Update"}));
  EXPECT_EQ(Only(f.log, "Start"), (CallLog{"early.Start", "a.Start", "a1.Start", "b.Start"}));
}

TEST(LifeCycle, ActivationCascadeRunsInPreOrder) {
  Fixture f;
  GameObject* p = f.engine.CreateObject("p");
  GameObject* c = f.engine.CreateObject("c", p);
  p->SetActive(false);
  p->AddComponent<Recorder>(&f.log, "p");
  c->AddComponent<Recorder>(&f.log, "c");
  p->SetActive(true);
  // Each object finishes both Awake and OnEnable before its child begins. Deactivation below also
  // goes parent first, unlike destruction.
  EXPECT_EQ(f.log, (CallLog{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  f.log.clear();
  p->SetActive(false);
  EXPECT_EQ(f.log, (CallLog{"p.OnDisable", "c.OnDisable"}));
  f.log.clear();
  p->SetActive(false);  // unchanged: no calls
  EXPECT_TRUE(f.log.empty());
}

TEST(LifeCycle, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  Fixture f;
  std::vector<std::string> errors;
  // The sink collects messages of every level, so the count of one below also rules out any other
  // log output during the frame.
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view m) { errors.emplace_back(m); });
  f.engine.CreateObject("a")->AddComponent<Recorder>(&f.log, "a")->onUpdate = [](Recorder&) {
    throw std::runtime_error("boom");
  };
  f.engine.CreateObject("b")->AddComponent<Recorder>(&f.log, "b");
  f.engine.Frame(0.02);
  // a.Update is in the log although the hook threw, because Recorder writes its entry before it
  // runs the hook. b must still get its turn.
  EXPECT_EQ(Only(f.log, "Update"), (CallLog{"a.Update", "b.Update"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Recorder::Update"), std::string::npos);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST(LifeCycle, NoticesOnlyOnRealChangesAndNeverAtStartUp) {
  Fixture f;
  f.engine.CreateObject("a")->AddComponent<Recorder>(&f.log, "a");
  f.engine.Frame(0.02);
  f.engine.NotifyFocus(true);  // already focused
  f.engine.Frame(0.02);
  EXPECT_TRUE(Only(f.log, "Focus(true)").empty());
  f.log.clear();
  f.engine.NotifyFocus(false);
  f.engine.NotifyPause(true);
  f.engine.Frame(0.02);
  // The notices come ahead of the frame's regular callbacks, focus before pause, as they were
  // sent.
  EXPECT_EQ(f.log[0], "a.Focus(false)");
  EXPECT_EQ(f.log[1], "a.Pause(true)");
  f.log.clear();
  f.engine.RequestQuit();
  f.engine.Frame(0.02);
  EXPECT_TRUE(f.engine.hasQuit());
  const auto quitAt = std::find(f.log.begin(), f.log.end(), "a.Quit");
  ASSERT_NE(quitAt, f.log.end());
  // Quit is delivered while the component is still enabled; teardown follows directly, with
  // OnDisable next and OnDestroy as the last entry.
  EXPECT_EQ(*(quitAt + 1), "a.OnDisable");
  EXPECT_EQ(f.log.back(), "a.OnDestroy");
}

TEST(LifeCycle, RestartComponentsRunsStartAgainNow) {
  Fixture f;
  GameObject* o = f.engine.CreateObject("a");
  o->AddComponent<Recorder>(&f.log, "a");
  // Disabled before the first frame, b has not started, and RestartComponents must pass over it
  // too.
  o->AddComponent<Recorder>(&f.log, "b")->SetEnabled(false);
  f.engine.Frame(0.02);
  f.log.clear();
  // Start runs inside this call, without waiting for a frame, and Awake and OnEnable are not
  // repeated.
  f.engine.RestartComponents(*o);
  EXPECT_EQ(f.log, (CallLog{"a.Start"}));
}

}  // namespace
