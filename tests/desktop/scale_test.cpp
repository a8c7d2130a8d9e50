// The scale the Win32 layer draws the design at, and its conversions of
// rectangles, lines and font heights.
#include <gtest/gtest.h>

#include "desktop/win32/scale.h"

namespace ww::desktop::dpi {
namespace {

// The design's client area: a 1340 x 940 window less a frame of 16 x 39 at
// 96 DPI. Frames grow with the DPI, as Windows 10 reports them.
constexpr Size kClient{1324, 901};

struct ScaleCase {
  const char* what;
  int dpi;
  Size work, frame;
  double expected;
};

TEST(ScaleRule, MonitorDpiUnlessTheWindowWouldNotFit) {
  const ScaleCase cases[] = {
      {"96 DPI, 1920 x 1080", 96, {1920, 1080}, {16, 39}, 1.0},
      {"96 DPI, 1400 x 1000", 96, {1400, 1000}, {16, 39}, 1.0},
      {"144 DPI, 1920 x 1080: the height decides", 144, {1920, 1080}, {22, 56}, (1080.0 - 56) / 901},
      {"120 DPI, 1920 x 1080: the height decides", 120, {1920, 1080}, {20, 49}, (1080.0 - 49) / 901},
      {"96 DPI, 1366 x 768: fits", 96, {1366, 768}, {16, 39}, (768.0 - 39) / 901},
      {"192 DPI, 3840 x 2160", 192, {3840, 2160}, {32, 78}, 2.0},
      {"144 DPI, 3840 x 2160", 144, {3840, 2160}, {22, 56}, 1.5},
      {"a narrow work area: the width decides", 96, {1000, 1200}, {16, 39}, (1000.0 - 16) / 1324},
      {"a tiny work area: no smaller than half", 96, {640, 480}, {16, 39}, 0.5},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    double s = scaleFor(c.dpi, c.work, kClient, c.frame);
    EXPECT_DOUBLE_EQ(s, c.expected);
    EXPECT_LE(s, c.dpi / 96.0);
    if (s > kSmallestScale) {
      // The window the layer makes at this scale lies inside the work area.
      Scale scale(s);
      EXPECT_LE(scale.toPixels(kClient.w) + c.frame.w, c.work.w);
      EXPECT_LE(scale.toPixels(kClient.h) + c.frame.h, c.work.h);
    }
  }
}

// When the system's frame is larger than the estimate the scale was chosen
// with, the client area it gives is short of the design: the scale is
// lowered until the design fits what it gives.
TEST(ScaleRule, LoweredUntilTheDesignFitsTheRealClientArea) {
  const struct {
    const char* what;
    double scale;
    Size client;
    double expected;
  } cases[] = {
      {"fits already", 1.0, {1324, 901}, 1.0},
      {"a larger client keeps the scale", 0.81, {1100, 760}, 0.81},
      {"22 pixels short at the bottom", 0.81, {1081, 720}, 720.0 / 901},
      {"7 pixels short at the right", 0.81, {1065, 760}, 1065.0 / 1324},
      {"a client smaller than half the design", 1.0, {600, 400}, kSmallestScale},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double s = fittingScale(c.scale, kClient, c.client);
    EXPECT_NEAR(s, c.expected, 1e-3);
    EXPECT_LE(s, c.scale);
    if (s > kSmallestScale) {
      EXPECT_TRUE(fits(Scale(s), kClient, c.client));
    }
  }
}

const double kScales[] = {0.5, 0.75, 1087.0 / 1340, 1.0, 1.25, (1080.0 - 56) / 901, 1.5, 1.75, 2.0};

TEST(ScaleConversion, AtTheDesignScaleNothingChanges) {
  Scale one(1.0);
  EXPECT_TRUE(one.identity());
  for (Rect r : {Rect{0, 0, 1320, 890}, Rect{210, 0, 211, 890}, Rect{238, 159, 1276, 835},
                 Rect{-5, 7, 3, 9}}) {
    Rect p = one.toPixels(r);
    EXPECT_EQ(p.left, r.left);
    EXPECT_EQ(p.top, r.top);
    EXPECT_EQ(p.right, r.right);
    EXPECT_EQ(p.bottom, r.bottom);
    Rect c = one.placeControl(r.left, r.top, r.right - r.left, r.bottom - r.top);
    EXPECT_EQ(c.left, r.left);
    EXPECT_EQ(c.right, r.right);
  }
  for (int h : {-17, -24, -16, -13, -19, -15}) EXPECT_EQ(one.fontHeight(h), h);
}

TEST(ScaleConversion, PaintedRectanglesScaleByTheirEdges) {
  Scale s(1.5);
  Rect panel = s.toPixels({238, 159, 1276, 835});
  EXPECT_EQ(panel.left, 357);
  EXPECT_EQ(panel.top, 239);  // 238.5 rounds away from zero
  EXPECT_EQ(panel.right, 1914);
  EXPECT_EQ(panel.bottom, 1253);  // 1252.5
  // Neighbours stay neighbours: the sidebar ends where its edge line starts.
  for (double f : kScales) {
    Scale scale(f);
    EXPECT_EQ(scale.toPixels(Rect{0, 0, 210, 890}).right, scale.toPixels(Rect{210, 0, 211, 890}).left);
  }
}

TEST(ScaleConversion, DesignLinesKeepOneWidthAndNeverVanish) {
  for (double f : kScales) {
    Scale scale(f);
    int width = f >= 2.0 ? 2 : 1;
    EXPECT_EQ(scale.lineWidth(), width);
    for (int at = 0; at < 1000; ++at) {
      Rect across = scale.toPixels({26, at, 186, at + 1});
      ASSERT_EQ(across.bottom - across.top, width) << "scale " << f << ", y " << at;
      Rect down = scale.toPixels({at, 0, at + 1, 890});
      ASSERT_EQ(down.right - down.left, width) << "scale " << f << ", x " << at;
      // Nothing wider than a line shrinks to nothing either.
      Rect thin = scale.toPixels({at, at, at + 2, at + 2});
      ASSERT_GT(thin.right - thin.left, 0);
      ASSERT_GT(thin.bottom - thin.top, 0);
    }
  }
}

TEST(ScaleConversion, WhatIsPaintedInAControlLandsOnItsEdges) {
  // The painters draw a control's face at (0, 0, w, h) of its own device
  // context; the control is placed so that this is exactly its size.
  for (double f : kScales) {
    Scale scale(f);
    for (int w = 1; w < 1100; w += 7) {
      Rect control = scale.placeControl(1003, 711, w, 38);
      Rect face = scale.toPixels({0, 0, w, 38});
      ASSERT_EQ(face.right, control.right - control.left) << "scale " << f << ", width " << w;
      ASSERT_EQ(face.bottom, control.bottom - control.top);
      ASSERT_EQ(control.left, scale.toPixels(1003));
    }
  }
}

TEST(ScaleConversion, ClientSizeComesBackInDesignPixels) {
  for (double f : kScales) {
    Scale scale(f);
    for (int v : {1324, 1332, 901, 913, 890, 1320}) {
      int back = scale.toDesign(scale.toPixels(v));
      // Finer pixels give the design value back exactly; coarser ones within one.
      if (f >= 1.0) EXPECT_EQ(back, v) << "scale " << f;
      else EXPECT_NEAR(back, v, 1) << "scale " << f;
    }
  }
}

TEST(ScaleConversion, FontsAreMadeAtTheScaledPixelHeight) {
  struct FontCase {
    double scale;
    int design, expected;
  };
  const FontCase cases[] = {
      {1.0, -17, -17}, {1.5, -17, -26},  {1.5, -13, -20}, {2.0, -24, -48},
      {1.25, -15, -19}, {768.0 / 940, -13, -11}, {0.5, -1, -1}, {1.5, 12, 18}, {1.5, 0, 0},
  };
  for (const FontCase& c : cases)
    EXPECT_EQ(Scale(c.scale).fontHeight(c.design), c.expected)
        << "scale " << c.scale << ", height " << c.design;
}

}  // namespace
}  // namespace ww::desktop::dpi
