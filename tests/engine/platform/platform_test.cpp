#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "engine/input/input.h"

namespace {

TEST(Platform, OpensOnlyHttpAndHttpsAddressesThroughTheOpener) {
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme is matched without regard to case and a host must follow it. Blanks and line breaks
  // cause a refusal, even a single leading space.
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1#top", true},
      {"HTTPS://Example.com", true},
      {"https://", false},
      {"https:///path", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
      {" https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--flag", false},
      {"https://example.com/a;b&c='d'", true},  // passed on as it is: no shell ever reads it
      {"", false},
  };
  engine::Engine e;
  engine::Platform platform(e);
  std::vector<std::string> opened;
  // The opener reports success, so a false result can only come from the address check.
  platform.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const Case& c : cases) {
    // The list is shared by all cases, so it is emptied for the count to concern one address.
    opened.clear();
    EXPECT_EQ(platform.OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    // A failed EXPECT doesn't end the test, so the size is checked again before indexing.
    if (c.opened && !opened.empty()) {
      EXPECT_EQ(opened[0], c.url);
    }
  }
}

TEST(Platform, ReportsAFailedOpenAsFailure) {
  engine::Engine e;
  engine::Platform platform(e);
  // The address itself is valid, so the failure has to come from the opener's return value.
  platform.SetUrlOpener([](const std::string&) { return false; });
  EXPECT_FALSE(platform.OpenURL("https://example.com"));
}

TEST(Platform, DesktopFlagsAndTheirOverride) {
  engine::Engine e;
  engine::Platform desktop(e);
  EXPECT_FALSE(desktop.isMobile());
  EXPECT_TRUE(desktop.isEditor());
  engine::Platform touchLaptop(e, {.isMobile = true, .isEditor = false});
  EXPECT_TRUE(touchLaptop.isMobile());
  EXPECT_FALSE(touchLaptop.isEditor());
}

TEST(Platform, ResizeReachesSubscribersAndInputOnlyOnChange) {
  engine::Engine e;
  auto* platform = e.AddSystem<engine::Platform>(e);
  auto* input = e.AddSystem<engine::Input>();
  std::vector<std::pair<int, int>> seen;
  const int id = platform->SubscribeResize([&](int w, int h) { seen.emplace_back(w, h); });
  platform->NotifyResize(1280, 720);
  // Repeats the same size, which must not reach the subscriber a second time.
  platform->NotifyResize(1280, 720);
  platform->NotifyResize(800, 600);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1280, 720}, {800, 600}}));
  EXPECT_EQ(platform->screenWidth(), 800);
  EXPECT_EQ(platform->screenHeight(), 600);
  EXPECT_EQ(input->screenSize(), engine::Vector2(800, 600));
  platform->UnsubscribeResize(id);
  platform->NotifyResize(640, 480);
  // Still two entries, so the 640 x 480 change went unheard after unsubscribing.
  EXPECT_EQ(seen.size(), 2u);
}

TEST(Platform, AnInputAddedAfterTheResizeLearnsTheSizeAtTheNextFrame) {
  engine::Engine e;
  auto* platform = e.AddSystem<engine::Platform>(e);
  // No Input exists yet to receive this size; the platform has to keep it and hand it over during
  // the next frame.
  platform->NotifyResize(1024, 768);
  auto* input = e.AddSystem<engine::Input>();
  e.Frame(0.02);
  EXPECT_EQ(input->screenSize(), engine::Vector2(1024, 768));
}

TEST(Platform, LeavesTheGlobalLocaleAlone) {
  // A null argument only queries the locale. The result is copied into a string because later
  // setlocale calls may overwrite the returned buffer.
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  const std::string cppBefore = std::locale().name();
  {
    // The inner scope destroys the engine before the comparison, so shutdown is covered as well as
    // startup and a frame.
    engine::Engine e;
    e.AddSystem<engine::Platform>(e);
    e.AddSystem<engine::Input>();
    e.Frame(0.02);
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cBefore);
  EXPECT_EQ(std::locale().name(), cppBefore);
}

}  // namespace
