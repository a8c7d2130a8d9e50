// Weekly-page scrolling over a test page laid out like the weekly screen.
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

// Drives the weekly page's scrolling through a headless window: tests send scroll bar or wheel
// messages, then read back the offset, the bar's position and which controls show where. SetUp
// lays controls at fixed design positions, and a control shows at its design position less the
// offset a().weekScroll. The offset runs from 0 to 495: the bar's maximum 1194, less its page 700,
// plus 1.
class ScrollTest : public ShellTest {
 protected:
  Handle top = 0, heading3 = 0, workers = 0, savedEmployees = 0, pdf = 0;

  void SetUp() override {
    ShellTest::SetUp();
    open();
    a().currentPage = "weeks";
    render();
    // The test page: controls at the weekly screen's design positions.
    page("Weekly Payroll", "test page");
    top = field("ending", "Week ending", "", 280, 200, 300);
    heading3 = richLabel("workersheading", "3. WORKERS", 260, 817, 900, 27, "body");
    workers = list("entries", ID_ENTRYLIST, 260, 871, 700, 180);
    savedEmployees = combo("employee", ID_EMPCOMBO, 980, 893, 260, 200);
    pdf = button(ID_PDF, "Save WH-347 Report as PDF", 262, 1160, 300, 42, true);
    setupWeekScrollbar();
  }
  // Read afresh on each call, because leaving the weekly page sets the handle back to 0.
  Handle bar() const { return app().weekScrollbar; }
  int shownY(Handle h) const { return ui.at(h).y; }
  bool shown(Handle h) const { return ui.at(h).visible; }
};

TEST_F(ScrollTest, ScrollBarIsSetUpAndNeverMoves) {
  ASSERT_NE(bar(), 0u);
  const Control& b = ui.at(bar());
  EXPECT_EQ(std::tie(b.cls, b.x, b.y, b.w, b.h), std::make_tuple("SCROLLBAR", 1273, 209, 22, 671));
  EXPECT_EQ(b.style & 0xFFFF, 5u);
  EXPECT_EQ(std::tie(b.scrollMin, b.scrollMax, b.scrollPage, b.scrollPos),
            std::make_tuple(0, 1194, 700, 0));
  // The bar must stay out of the scrolled controls, or it would move away with the page it
  // scrolls.
  for (const ScrollWidget& s : a().scrollWidgets) EXPECT_NE(s.hwnd, bar());
  ui.vscroll(bar(), 3);
  EXPECT_EQ(std::tie(ui.at(bar()).x, ui.at(bar()).y), std::make_tuple(1273, 209));
}

TEST_F(ScrollTest, AtTheTopTheThirdSectionIsHiddenEvenWhereItFits) {
  EXPECT_TRUE(shown(top));
  EXPECT_EQ(shownY(top), 223);
  // The heading ends at 817 + 27 = 844, above the 860 limit that the drop-down test below finds,
  // yet offset 0 still hides it.
  EXPECT_FALSE(shown(heading3));
  EXPECT_FALSE(shown(workers));
  EXPECT_FALSE(shown(pdf));
  ui.vscroll(bar(), 1);  // one line down: the heading now shows
  EXPECT_EQ(a().weekScroll, 35);
  EXPECT_TRUE(shown(heading3));
  EXPECT_EQ(shownY(heading3), 817 - 35);
}

TEST_F(ScrollTest, ActionsMoveAndClampTheOffset) {
  struct Step {
    int action, position, expected;
  };
  const Step steps[] = {
      {3, 0, 400}, {3, 0, 495}, {1, 0, 495}, {2, 0, 95},  {2, 0, 0},   {0, 0, 0},
      {5, 1194, 495}, {4, 100, 100}, {8, 0, 100}, {6, 0, 0}, {7, 0, 495}, {0, 0, 460},
  };
  for (const Step& s : steps) {
    ui.vscroll(bar(), s.action, s.position);
    EXPECT_EQ(a().weekScroll, s.expected) << "action " << s.action;
    EXPECT_EQ(ui.at(bar()).scrollPos, s.expected);
  }
}

TEST_F(ScrollTest, AnUnchangedOffsetDoesNotRedraw) {
  int before = ui.redrawAllCount;
  ui.vscroll(bar(), 0);  // line up at 0
  ui.wheel(1);           // high-resolution delta: (1 * 60) / 120 is 0
  EXPECT_EQ(a().weekScroll, 0);
  EXPECT_EQ(ui.redrawAllCount, before);
  ui.vscroll(bar(), 1);
  EXPECT_EQ(ui.redrawAllCount, before + 1);
}

TEST_F(ScrollTest, WheelMovesSixtyPixelsPerNotch) {
  struct Step {
    int delta, expected;
  };
  // Also cumulative, and a negative delta scrolls down. Half a notch counts: -60 takes 120 to 150.
  // Then -1000 adds 500, and 650 is held at 495.
  const Step steps[] = {{-120, 60}, {-240, 180}, {120, 120}, {-60, 150}, {-1000, 495}, {1200, 0}};
  for (const Step& s : steps) {
    ui.wheel(s.delta);
    EXPECT_EQ(a().weekScroll, s.expected) << s.delta;
  }
}

TEST_F(ScrollTest, ControlsAreWhollyInsideTheBandOrHidden) {
  ui.vscroll(bar(), 7);
  EXPECT_TRUE(shown(pdf));
  EXPECT_EQ(shownY(pdf), 665);
  EXPECT_FALSE(shown(top));

  // A drop-down counts with its open height: 893 - 233 + 200 = 860.
  ui.vscroll(bar(), 4, 232);
  EXPECT_FALSE(shown(savedEmployees));
  ui.vscroll(bar(), 4, 233);
  EXPECT_TRUE(shown(savedEmployees));
  EXPECT_EQ(shownY(savedEmployees), 660);
}

TEST_F(ScrollTest, ScrollMessagesFromOtherControlsGoToDefaultProcessing) {
  // Cleared so that the list compared below holds this one message alone.
  ui.defaultProcessed.clear();
  ui.vscroll(savedEmployees, 3);
  EXPECT_EQ(a().weekScroll, 0);
  EXPECT_EQ(ui.defaultProcessed, std::vector<unsigned>{msg::kVScroll});
}

TEST_F(ScrollTest, EveryRebuildStartsAtTheTop) {
  ui.vscroll(bar(), 3);
  ASSERT_EQ(a().weekScroll, 400);
  render();
  EXPECT_EQ(a().weekScroll, 0);
  EXPECT_EQ(ui.at(bar()).scrollPos, 0);
}

TEST_F(ScrollTest, LeavingTheWeeklyPageForgetsItsControls) {
  ui.clickId(ID_HOME);
  EXPECT_TRUE(a().scrollWidgets.empty());
  EXPECT_EQ(bar(), 0u);
  ui.defaultProcessed.clear();
  ui.wheel(-120);
  EXPECT_EQ(a().weekScroll, 0);
  EXPECT_EQ(ui.defaultProcessed, std::vector<unsigned>{msg::kMouseWheel});
  // Called directly, since with the bar gone no scroll message can reach the offset.
  setWeekScroll(100);  // does nothing off the weekly page
  EXPECT_EQ(a().weekScroll, 0);
}

}  // namespace
}  // namespace ww::desktop::test
