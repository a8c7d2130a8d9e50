// Owner-drawn buttons show keyboard focus, and the worker page its open tab.
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

using namespace palette;

// Picks out the calls of one kind in the order they were painted. The result is empty when there
// are none, so callers check its size or use at(0), which throws and fails the test instead of
// reading past the end.
std::vector<DrawCall> ofOp(const std::vector<DrawCall>& calls, std::string_view op) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

class FocusPaintTest : public SampleShellTest {};

TEST_F(FocusPaintTest, AFocusRectangleOnlyWhenFocusedAndTheSystemShowsIt) {
  onPage("projects");
  // State bits an owner-drawn button is painted with; the values are those of Win32's ODS_FOCUS,
  // ODS_NOFOCUSRECT and ODS_SELECTED.
  constexpr unsigned kFocus = 0x10, kNoFocusRect = 0x200, kPressed = 0x1;
  struct Case {
    unsigned state;
    bool drawn;
  };
  // The rectangle needs the focus bit without the hiding bit; being pressed makes no difference.
  const Case cases[] = {{0, false},
                        {kFocus, true},
                        {kFocus | kPressed, true},
                        {kFocus | kNoFocusRect, false},
                        {kNoFocusRect, false}};
  for (int id : {ID_SAVEPROJECT, ID_NEWPROJECT, ID_TOOL_PDF, ID_HOME}) {
    const Handle h = ui.byId(id);
    const Control& c = ui.at(h);
    for (const Case& k : cases) {
      const std::vector<DrawCall> calls = ui.paintControl(h, k.state);
      const std::vector<DrawCall> focus = ofOp(calls, "focus");
      ASSERT_EQ(focus.size(), k.drawn ? 1u : 0u) << c.text << " state " << k.state;
      if (!k.drawn) continue;
      // Inside the outline, drawn last so that nothing covers it.
      EXPECT_EQ(calls.back().op, "focus");
      // Four in from each side: a button 177 by 38 would give 4, 4, 173, 34.
      EXPECT_EQ(std::tie(focus[0].r.left, focus[0].r.top, focus[0].r.right, focus[0].r.bottom),
                std::make_tuple(4, 4, c.w - 4, c.h - 4))
          << c.text;
    }
  }
}

TEST_F(FocusPaintTest, TheWorkerPagesOpenTabIsDrawnSelected) {
  // The worker page shows the entry chosen here, so both choices are set before onPage renders.
  a().weekSelection = 0;
  a().entrySelection = 0;
  onPage("worker");
  const std::pair<int, std::string_view> tabs[] = {
      {ID_TABHOURS, "hours"}, {ID_TABPAY, "pay"}, {ID_TABFRINGE, "fringe"}};
  for (const auto& [open, name] : tabs) {
    ui.clickId(open);
    ASSERT_EQ(a().detailTab, name);
    // All three tabs are painted for each one opened, nine paintings in all, so a tab still drawn
    // selected after another opens is caught.
    for (const auto& [id, other] : tabs) {
      const Handle h = ui.byId(id);
      const std::vector<DrawCall> calls = ui.paintControl(h);
      const DrawCall outline = ofOp(calls, "round").at(0);
      const std::vector<DrawCall> texts = ofOp(calls, "text");
      ASSERT_EQ(texts.size(), 1u);
      const bool selected = id == open;
      // For a rounded box, colour is the fill and border the line around it.
      EXPECT_EQ(outline.colour, selected ? blueActive : white) << other << " with " << name << " open";
      if (selected) {
        EXPECT_EQ(outline.border, blue);
      }
      EXPECT_EQ(texts[0].colour, selected ? blue : navy);
      // The bar under the open tab.
      EXPECT_EQ(ofOp(calls, "fill").size(), selected ? 1u : 0u);
    }
  }
  // The same buttons anywhere else are plain.
  onPage("projects");
  const Handle elsewhere = button(ID_TABHOURS, "Daily Hours", 260, 224, 177, 38, true);
  EXPECT_EQ(ofOp(ui.paintControl(elsewhere), "round").at(0).colour, white);
}

}  // namespace
}  // namespace ww::desktop::test
