/*
 * Exercises calls made by method name: delayed ones queued with Invoke, and immediate ones through
 * SendMessage and CallByName. The fixture boots an engine with one empty scene and gives a Caller
 * a log to write to through a pointer. Each test queues or sends calls, runs frames where time
 * matters, and compares the log. Ping and Pong entries carry the frame number, which is how the
 * due times are checked.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

class Caller : public engine::Component {
  CS_COMPONENT(Caller)
 public:
  // Ping, Pong and Set use this pointer unchecked, so it has to be set before any of them can run.
  std::vector<std::string>* log = nullptr;
  std::string tag = "c";
  void Ping() { log->push_back(tag + ".Ping@" + std::to_string(engine().time().frameCount())); }
  void Pong() { log->push_back(tag + ".Pong@" + std::to_string(engine().time().frameCount())); }
  void Set(float v) { log->push_back(tag + ".Set(" + std::to_string(static_cast<int>(v)) + ")"); }
  void CancelPong() { CancelInvoke("Pong"); }
  // The table is a function-local static, built on the first call and shared by all Callers. A
  // method left out of it cannot be reached by name.
  const engine::MessageTable& Messages() const override {
    static const engine::MessageTable t = engine::MessageTable()
                                              .Register("Ping", &Caller::Ping)
                                              .Register("Pong", &Caller::Pong)
                                              .Register("Set", &Caller::Set)
                                              .Register("CancelPong", &Caller::CancelPong);
    return t;
  }
};

class Other : public engine::Component {
  CS_COMPONENT(Other)
};

struct Fixture {
  std::vector<std::string> log;  // outlives the engine
  engine::Engine engine;
  Caller* caller = nullptr;
  Fixture() {
    engine.RegisterScene(0, "s", [](engine::Scene&) {});
    engine.Boot();
    caller = engine.CreateObject("o")->AddComponent<Caller>();
    caller->log = &log;
  }
};

TEST(DelayedCalls, RunInTheFirstFrameWhoseGameTimeReachesTheDueTime) {
  Fixture f;
  f.caller->Invoke("Ping", 0.1f);  // frames of 0.02: due at frame 5
  f.caller->Invoke("Pong", 0.0f);  // due at once: next frame's call phase
  EXPECT_TRUE(f.caller->IsInvoking("Ping"));
  f.engine.Run(0.2, 0.02);
  EXPECT_EQ(f.log, (std::vector<std::string>{"c.Pong@1", "c.Ping@5"}));
  EXPECT_FALSE(f.caller->IsInvoking("Ping"));
}

TEST(DelayedCalls, CancelDropsEveryPendingCallOfTheName) {
  Fixture f;
  f.caller->Invoke("Ping", 0.05f);
  f.caller->Invoke("Ping", 0.07f);
  f.caller->Invoke("Pong", 0.05f);
  f.caller->CancelInvoke("Ping");
  f.engine.Run(0.2, 0.02);
  // 0.05 lies between 0.04 at frame 2 and 0.06 at frame 3, so Pong runs in frame 3. The two Pings
  // would have run in frames 3 and 4.
  EXPECT_EQ(f.log, (std::vector<std::string>{"c.Pong@3"}));
}

TEST(DelayedCalls, ACallCanCancelALaterOneDueInTheSameFrame) {
  Fixture f;
  // Both calls fall due in frame 2. This one was queued first, so it runs first and removes Pong
  // before its turn.
  f.caller->Invoke("CancelPong", 0.04f);
  f.caller->Invoke("Pong", 0.04f);
  f.engine.Run(0.2, 0.02);
  EXPECT_TRUE(f.log.empty());
}

TEST(DelayedCalls, SurviveDisableAndDieWithTheComponent) {
  Fixture f;
  f.caller->Invoke("Ping", 0.04f);
  f.caller->SetEnabled(false);
  f.engine.Run(0.1, 0.02);
  EXPECT_EQ(f.log.size(), 1u);
  f.caller->Invoke("Ping", 0.04f);
  f.engine.Destroy(f.caller);
  f.engine.Run(0.1, 0.02);
  EXPECT_EQ(f.log.size(), 1u);
}

TEST(DelayedCalls, StopAtTimeScaleZero) {
  Fixture f;
  f.caller->Invoke("Ping", 0.04f);
  // Due times count game time, which scale 0 holds still, so 0.04 is not reached however many
  // frames run.
  f.engine.time().SetTimeScale(0.0);
  f.engine.Run(1.0, 0.02);
  EXPECT_TRUE(f.log.empty());
}

TEST(Messages, SendMessageReachesEveryRegisteredComponentEnabledOrNot) {
  Fixture f;
  auto* second = f.caller->gameObject().AddComponent<Caller>();
  second->log = &f.log;
  second->tag = "d";
  second->SetEnabled(false);
  // Other registers no messages, so SendMessage passes it by without an entry.
  f.caller->gameObject().AddComponent<Other>();
  f.engine.SendMessage(f.caller->gameObject(), "Set", 7.0f);
  EXPECT_EQ(f.log, (std::vector<std::string>{"c.Set(7)", "d.Set(7)"}));
  f.caller->gameObject().SetActive(false);
  f.engine.SendMessage(f.caller->gameObject(), "Set", 1.0f);  // inactive: nothing
  EXPECT_EQ(f.log.size(), 2u);
}

TEST(Messages, UnknownNamesAreLoggedOnceAndDoNothing) {
  Fixture f;
  int warnings = 0;
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view) { ++warnings; });
  EXPECT_FALSE(f.engine.CallByName(*f.caller, "Nope"));
  EXPECT_FALSE(f.engine.CallByName(*f.caller, "Nope"));
  // The name was already reported by CallByName, so Invoke adds no second warning.
  f.caller->Invoke("Nope", 0.0f);
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(f.engine.CallByName(*f.caller, "Ping"));
}

}  // namespace
