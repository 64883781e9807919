// The SDL window under the offscreen driver.
#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Window, OpensWithItsDefaultsAndTellsOfResizes) {
  // Set before Open, because SDL reads the variable when its video starts. The final 0 keeps a
  // driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  engine::WindowDef def;
  def.hidden = true;
  auto w = engine::Window::Open(def, &error);
  if (!w) GTEST_SKIP() << "no GL context: " << error;
  EXPECT_EQ(w->width(), 1280);
  EXPECT_EQ(w->height(), 720);
  EXPECT_NE(w->sdlWindowId(), 0u);
  int noticeW = 0, noticeH = 0, notices = 0;
  // The listener writes to locals by reference; the token is what removes it later.
  const int token = w->SubscribeResized([&](int width, int height) {
    noticeW = width;
    noticeH = height;
    ++notices;
  });
  w->Resize(640, 480);
  EXPECT_EQ(w->width(), 640);
  EXPECT_EQ(w->height(), 480);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(noticeW, 640);
  EXPECT_EQ(noticeH, 480);
  w->OnResized(640, 480);
  EXPECT_EQ(notices, 1) << "no change, no notice";
  w->UnsubscribeResized(token);
  // A real change of size, yet the count stays 1 because the listener is gone.
  w->Resize(320, 200);
  EXPECT_EQ(notices, 1);
  w->SetVSync(false);
  w->SwapBuffers();
}

}  // namespace
