// How large the game draws: the fullscreen arena at the largest whole scale that fits the monitor,
// centred, and --scale cut down to what fits the work area.
#include <gtest/gtest.h>

#include "platform/gtk/ArenaScreen.h"
#include "platform/gtk/DisplayMode.h"

namespace gv::gtk {
namespace {

TEST(DisplayScale, FullscreenArenaTakesTheLargestWholeScaleCentred) {
  struct Case {
    int areaW, areaH, w, h;
    ArenaScreen::Fit fit;
  } cases[] = {
      // Below a 25-pixel menu bar: 1920 x 1080 holds the normal arena twice (2.27 high).
      {1920, 1055, 640, 464, {2, 320, 63}},  {1920, 1055, 800, 560, {1, 560, 247}},
      {3840, 2135, 640, 464, {4, 640, 139}}, {3840, 2135, 800, 560, {3, 720, 227}},
      {1280, 999, 640, 464, {2, 0, 35}},     {1366, 743, 800, 560, {1, 283, 91}},
      {640, 464, 640, 464, {1, 0, 0}},  // the window as it always was: nothing moves
      {600, 400, 640, 464, {1, 0, 0}},  // smaller than the picture: at scale 1, from the corner
  };
  for (const Case& c : cases) {
    const ArenaScreen::Fit fit = ArenaScreen::FitInto(c.areaW, c.areaH, c.w, c.h);
    EXPECT_EQ(fit.scale, c.fit.scale) << c.areaW << "x" << c.areaH;
    EXPECT_EQ(fit.x, c.fit.x) << c.areaW << "x" << c.areaH;
    EXPECT_EQ(fit.y, c.fit.y) << c.areaW << "x" << c.areaH;
  }
}

TEST(DisplayScale, CommandLineScaleIsCutToWhatFitsTheWorkArea) {
  struct Case {
    int wanted, areaW, areaH, fits;
  } cases[] = {
      {2, 1280, 1024, 1},  // 1600 x 1170 would not fit
      {2, 1920, 1200, 2}, {4, 1920, 1200, 2}, {4, 3840, 2160, 3},
      {4, 3840, 2400, 4}, {3, 700, 500, 1},   {1, 3840, 2160, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitScale(c.wanted, c.areaW, c.areaH, kLargestWindowWidth, kLargestWindowHeight),
              c.fits)
        << c.wanted << " on " << c.areaW << "x" << c.areaH;
}

}  // namespace
}  // namespace gv::gtk
