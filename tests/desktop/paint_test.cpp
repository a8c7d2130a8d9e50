// Owner drawing: the window picture, labels and buttons.
#include <algorithm>

#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

using namespace palette;

// Returns the first match in drawing order, or null. The pointer leads into the caller's vector,
// so it dies when that vector is reassigned; a call on a temporary is good only within the same
// expression.
const DrawCall* findText(const std::vector<DrawCall>& calls, std::string_view text) {
  for (const DrawCall& c : calls)
    if (c.op == "text" && c.text == text) return &c;
  return nullptr;
}

// As findText, but by the kind of drawing call. For a button the first "round" is taken as its
// body.
const DrawCall* findOp(const std::vector<DrawCall>& calls, std::string_view op) {
  for (const DrawCall& c : calls)
    if (c.op == op) return &c;
  return nullptr;
}

// Adds nothing to the fixture; it gives the drawing tests a suite name of their own.
class PaintTest : public ShellTest {};

TEST_F(PaintTest, BackgroundFillsAtLeastTheDesignSizeWhateverTheClient) {
  open();
  // Smaller than the design size of 1320 by 890 both ways, so the picture must not shrink with it.
  ui.client = {0, 0, 800, 600};
  std::vector<DrawCall> calls = ui.paintWindow();
  // The checks below index up to calls[3], and the positions are part of the contract: background
  // first, then the sidebar, with the header fourth.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0].r.right, 1320);
  EXPECT_EQ(calls[0].r.bottom, 890);
  EXPECT_EQ(calls[0].colour, paper);
  EXPECT_EQ(calls[1].r.bottom, 890);  // sidebar
  EXPECT_EQ(calls[3].r.right, 1320);  // header
  const DrawCall* web = findText(calls, "tovik.example");
  ASSERT_TRUE(web);
  // The footer is placed from the bottom edge: 890 - 93 is 797 here. In the taller client below
  // the version line moves to 1000 - 71, which is 929.
  EXPECT_EQ(web->r.top, 890 - 93);
  const DrawCall* version = findText(calls, "Version 3.8");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->r.top, 890 - 71);
  // The line has no text to search for, so it is recognised by its position, top 778 and left 26.
  bool footerLine = std::ranges::any_of(calls, [](const DrawCall& c) {
    return c.op == "fill" && c.r.top == 890 - 112 && c.r.left == 26;
  });
  EXPECT_TRUE(footerLine);

  ui.client = {0, 0, 1400, 1000};
  // Reassigning calls ends the life of web and version, which pointed into the old vector.
  calls = ui.paintWindow();
  EXPECT_EQ(calls[0].r.right, 1400);
  EXPECT_EQ(findText(calls, "Version 3.8")->r.top, 1000 - 71);
}

TEST_F(PaintTest, SidebarCaptionsIncludeData) {
  open();
  std::vector<DrawCall> calls = ui.paintWindow();
  const std::pair<const char*, int> captions[] = {
      {"HOME", 123}, {"RECORDS", 228}, {"WORKFLOW", 384}, {"DATA", 541}};
  for (const auto& [text, y] : captions) {
    const DrawCall* c = findText(calls, text);
    ASSERT_TRUE(c) << text;
    // Left, top and right are compared; the bottom edge is left open.
    EXPECT_EQ(std::tie(c->r.left, c->r.top, c->r.right), std::make_tuple(25, y, 185));
    EXPECT_EQ(c->colour, textSecondary);
    EXPECT_EQ(c->font, a().fontSmall);
  }
  const DrawCall* brand = findText(calls, "W");
  ASSERT_TRUE(brand);
  EXPECT_EQ(brand->flags, 37u);
  EXPECT_EQ(findText(calls, "TOVIK Incorporated")->r.top, 42);
}

TEST_F(PaintTest, DashboardCardsCountTheRecords) {
  open();
  std::vector<DrawCall> calls = ui.paintWindow();
  for (const char* caption : {"TOTAL PROJECTS", "EMPLOYEES", "PAYROLL WEEKS", "PAYROLL REVIEW"})
    EXPECT_TRUE(findText(calls, caption)) << caption;
  // Recognises a card's figure by the title font together with top 410, which leaves out the page
  // title and the captions. The results come in drawing order, which is the order of the cards.
  auto values = [&](const std::vector<DrawCall>& cs) {
    std::vector<std::string> v;
    for (const DrawCall& c : cs)
      if (c.op == "text" && c.font == a().fontTitle && c.r.top == 410) v.push_back(c.text);
    return v;
  };
  // The fourth card carries a fixed word, not a count.
  EXPECT_EQ(values(calls), (std::vector<std::string>{"0", "0", "0", "Review"}));

  // Empty objects still count as records, while a "weeks" that is not a list counts as 0 and does
  // not break the painting.
  Result<Value> v = parseJSON(R"({"projects":[{},{}],"employees":[{}],"weeks":"junk"})");
  ASSERT_TRUE(v);
  store.Data = v->as_object();
  // No render in between: the counts are read from the store on every paint, so a repaint is
  // enough to update them.
  EXPECT_EQ(values(ui.paintWindow()), (std::vector<std::string>{"2", "1", "0", "Review"}));

  a().currentPage = "projects";
  render();
  calls = ui.paintWindow();
  // The cards belong to the dashboard and must be gone once another page is built.
  EXPECT_FALSE(findText(calls, "TOTAL PROJECTS"));
  EXPECT_EQ(findText(calls, "Projects")->font, a().fontTitle);
}

TEST_F(PaintTest, PanelBottomDependsOnThePage) {
  open();
  // The panel keeps its left, top and width on these pages, and the bottom edge alone varies, from
  // 595 on import to 835 on home and backup.
  const std::pair<const char*, int> pages[] = {{"import", 595},   {"reports", 778},
                                               {"projects", 782}, {"employees", 782},
                                               {"home", 835},     {"backup", 835}};
  for (const auto& [p, bottom] : pages) {
    a().currentPage = p;
    render();
    std::vector<DrawCall> calls = ui.paintWindow();
    // Searches all calls for the exact rectangle, because a page may draw other rounded shapes
    // before or after its panel.
    bool found = std::ranges::any_of(calls, [&](const DrawCall& c) {
      return c.op == "round" && c.r.left == 238 && c.r.top == 159 && c.r.bottom == bottom &&
             c.r.right == 238 + 1038;
    });
    EXPECT_TRUE(found) << p;
  }
}

TEST_F(PaintTest, LabelsWrapFromThirtyEightPixels) {
  open();
  // The heights 37 and 38 sit on either side of the limit. The height decides between one line and
  // wrapping; the role decides font and colour.
  Handle one = richLabel("a", "short", 300, 300, 200, 37, "body");
  Handle wrapped = richLabel("b", "tall", 300, 400, 200, 38, "hint");
  Handle section = richLabel("c", "HEADING", 300, 500, 200, 20, "section");
  std::vector<DrawCall> calls = ui.paintControl(one);
  // One fill and one text, in that order; the other way round the fill would cover the text.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, "fill");
  EXPECT_EQ(calls[0].colour, white);
  EXPECT_EQ(calls[1].flags, 36u);
  EXPECT_EQ(calls[1].colour, textPrimary);
  EXPECT_EQ(calls[1].font, a().hFont);
  calls = ui.paintControl(wrapped);
  // At 38 pixels the flags change from 36 to 16, the wrapping form.
  EXPECT_EQ(calls[1].flags, 16u);
  EXPECT_EQ(calls[1].colour, textSecondary);
  EXPECT_EQ(calls[1].font, a().fontSmall);
  calls = ui.paintControl(section);
  EXPECT_EQ(calls[1].colour, navy);
  EXPECT_EQ(calls[1].font, a().fontNav);
}

TEST_F(PaintTest, ActiveNavButtonShowsAccentBarAndFill) {
  open();
  // Taken by position, so the next line makes sure that index 3 is still the Weekly Payroll
  // button.
  Handle weeksButton = a().permanent[3];
  ASSERT_EQ(ui.at(weeksButton).id, ID_WEEKS);
  // The worker and contact pages have no sidebar button of their own and light up this one.
  for (const char* p : {"weeks", "worker", "contact"}) {
    a().currentPage = p;  // no rebuild: worker would fall back to weeks
    std::vector<DrawCall> calls = ui.paintControl(weeksButton);
    const DrawCall* round = findOp(calls, "round");
    ASSERT_TRUE(round);
    EXPECT_EQ(round->colour, blueActive) << p;
    EXPECT_EQ(round->border, blueActive);
    EXPECT_EQ(round->corner, 1);
    // The accent bar is 3 wide and starts 6 below the top. For a button 37 high its bottom is 6 +
    // 37 - 12 = 31, which leaves 6 free below as well.
    bool bar = std::ranges::any_of(calls, [](const DrawCall& c) {
      return c.op == "fill" && c.r.left == 2 && c.r.top == 6 && c.r.right == 5 &&
             c.r.bottom == 6 + 37 - 12 && c.colour == blue;
    });
    EXPECT_TRUE(bar) << p;
    const DrawCall* label = findText(calls, "Weekly Payroll");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->colour, blue);
    EXPECT_EQ(label->r.left, 30);
    EXPECT_EQ(label->flags, 36u);
  }
  a().currentPage = "home";
  std::vector<DrawCall> calls = ui.paintControl(weeksButton);
  EXPECT_EQ(findOp(calls, "round")->colour, white);
  EXPECT_EQ(findText(calls, "Weekly Payroll")->colour, navy);
  // The body is drawn as "round", so a count of zero "fill" calls means that the bar is absent.
  EXPECT_EQ(std::ranges::count_if(calls, [](const DrawCall& c) { return c.op == "fill"; }), 0);
}

TEST_F(PaintTest, PressedFillsByStyle) {
  open();
  // Set before the buttons below are made. On home, ID_NEWPROJECT would become a shortcut and not
  // the outline button this case needs.
  a().currentPage = "projects";
  render();
  struct Case {
    Handle h;
    Colour fill, pressed, text;
  };
  Handle pdfTool = ui.byId(ID_TOOL_PDF);
  Handle toolSave = ui.byId(ID_TOOL_SAVE);
  Handle home = ui.byId(ID_HOME);
  Handle save = button(ID_SAVEPROJECT, "Save Project", 300, 700, 200, 42, true);
  Handle plain = button(ID_NEWPROJECT, "New Project", 520, 700, 200, 42, true);
  Handle subtle = button(ID_OPENFOLDER, "Open Data Folder", 740, 700, 200, 42, true);
  const Case cases[] = {
      {pdfTool, blue, pressedPrimary, white},  {toolSave, white, pressedOther, navy},
      {home, white, pressedNav, blue},         {save, blue, pressedPrimary, white},
      {plain, white, pressedOther, navy},      {subtle, subtleFill, pressedOther, blue},
  };
  for (const Case& c : cases) {
    std::string label = ui.at(c.h).text;
    std::vector<DrawCall> up = ui.paintControl(c.h);
    EXPECT_EQ(findOp(up, "round")->colour, c.fill) << label;
    // The second argument is the item state; 1 paints the button as pressed.
    std::vector<DrawCall> down = ui.paintControl(c.h, 1);
    EXPECT_EQ(findOp(down, "round")->colour, c.pressed) << label;
    // Pressing changes the fill and leaves the border as it was.
    EXPECT_EQ(findOp(down, "round")->border, findOp(up, "round")->border) << label;
    if (c.h != home) {
      EXPECT_EQ(findText(down, label)->colour, c.text) << label;
    }
  }
  // The sidebar's home arrow and label, not pressed/active: text navy.
  EXPECT_EQ(findText(ui.paintControl(home), "Dashboard")->colour, navy);
}

TEST_F(PaintTest, ShortcutAndToolbarLayouts) {
  open();
  // Needs the dashboard, which is where this shortcut is built.
  Handle shortcut = ui.byText("Open Saved Projects");
  std::vector<DrawCall> calls = ui.paintControl(shortcut);
  EXPECT_EQ(findOp(calls, "round")->colour, cardFill);
  const DrawCall* arrow = findText(calls, ">");
  ASSERT_TRUE(arrow);
  // Measured from the right edge, so the arrow follows the width: for 306 it runs from 281 to 297.
  EXPECT_EQ(std::tie(arrow->r.left, arrow->r.top, arrow->r.right), std::make_tuple(306 - 25, 2, 306 - 9));
  const DrawCall* text = findText(calls, "Open Saved Projects");
  // The label starts 20 in and ends at 306 - 23 = 283, keeping the right end for the arrow.
  EXPECT_EQ(std::tie(text->r.left, text->r.right, text->flags),
            std::make_tuple(20, 306 - 23, 36u));

  calls = ui.paintControl(ui.byId(ID_TOOL_NEW));
  EXPECT_EQ(findOp(calls, "round")->border, toolbarBorder);
  EXPECT_EQ(findText(calls, "+ New")->font, a().fontSmall);
  EXPECT_EQ(findText(calls, "+ New")->r.left, 6);
}

TEST_F(PaintTest, TinyButtonsDrawNothingAndNarrowOnesNoText) {
  open();
  Handle tiny = button(ID_NEWPROJECT, "x", 300, 300, 3, 30, true);
  EXPECT_TRUE(ui.paintControl(tiny).empty());
  // 14 less both insets leaves a text width of 0, so the body is drawn and the text is skipped. At
  // 3 pixels, above, not even the body is drawn.
  Handle narrow = button(ID_NEWPROJECT, "x", 300, 300, 14, 30, true);  // insets 7 + 7
  a().currentPage = "projects";
  std::vector<DrawCall> calls = ui.paintControl(narrow);
  EXPECT_TRUE(findOp(calls, "round"));
  EXPECT_FALSE(findText(calls, "x"));
  // A draw message that carries no item (0) is left unanswered, which send reports as an empty
  // result.
  EXPECT_FALSE(ui.send(ui.mainWindow, msg::kDrawItem, 0, 0).has_value());
}

TEST_F(PaintTest, ControlColoursByRole) {
  open();
  // These are the colours set in reply to the colour message. They can differ from owner drawing:
  // "section" gets textPrimary here, but the label test sees it painted in navy.
  const std::pair<const char*, Colour> roles[] = {{"hint", textSecondary}, {"small", textSecondary},
                                                  {"brand", white},        {"sidebar", textPale},
                                                  {"body", textPrimary},   {"section", textPrimary}};
  for (const auto& [r, colour] : roles) {
    Handle h = richLabel(r, "x", 300, 300, 200, 20, r);
    // Cleared for every role, so the 1 checked below must come from this message and not from the
    // one before.
    ui.lastBkMode = 0;
    // The reply is the brush for the background. A hollow brush with background mode 1,
    // transparent, lets the window picture show through behind the text.
    EXPECT_EQ(ui.send(ui.mainWindow, msg::kCtlColorStatic, 0xDC, static_cast<std::intptr_t>(h)),
              static_cast<std::intptr_t>(a().hollowBrush));
    EXPECT_EQ(ui.lastTextColour, colour) << r;
    EXPECT_EQ(ui.lastBkMode, 1);
  }
  // A handle that belongs to no known control still gets the hollow brush and the primary text
  // colour.
  EXPECT_EQ(ui.send(ui.mainWindow, msg::kCtlColorStatic, 0xDC, 0x999999), 
            static_cast<std::intptr_t>(a().hollowBrush));
  EXPECT_EQ(ui.lastTextColour, textPrimary);
  // Edit boxes are opaque, unlike labels: the white brush fills the box and the white background
  // colour matches it behind the characters.
  EXPECT_EQ(ui.send(ui.mainWindow, msg::kCtlColorEdit, 0xDC, 0),
            static_cast<std::intptr_t>(a().whiteBrush));
  EXPECT_EQ(ui.lastBkColour, white);
  EXPECT_EQ(ui.lastTextColour, textPrimary);
  // Answering 1 tells Windows that the background is dealt with, so it is not cleared separately
  // before the window picture is painted.
  EXPECT_EQ(ui.send(ui.mainWindow, msg::kEraseBkgnd, 0xDC, 0), 1);
}

}  // namespace
}  // namespace ww::desktop::test
