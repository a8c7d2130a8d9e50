// Owner drawing: the window picture, labels and buttons.
#include <algorithm>
#include <string>

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

using namespace palette;

// Paints the window picture and its owner-drawn labels and buttons through the ui object, turning
// x, y, width and height into edge rectangles on the way. paintBackground lays down the frame, the
// page title and the white panel, and adds the summary cards on the home page. drawStatic and
// drawButton each paint one control: they look up its role by window handle, pick colours, font
// and layout from it, then draw. The page and tab names in app() decide what is highlighted, so a
// change there shows at the next paint.
void rectfill(Handle hdc, int x, int y, int w, int h, Colour rgb) {
  app().ui->fillRect(hdc, {x, y, x + w, y + h}, rgb);
}

void rectround(Handle hdc, int x, int y, int w, int h, int rad, Colour fill, Colour border) {
  app().ui->roundRect(hdc, {x, y, x + w, y + h}, rad, fill, border);
}

// When the text holds no zero character, find gives npos and substr keeps the whole text.
void drawTextAt(Handle hdc, std::string_view text, int x, int y, int w, int h, Colour rgb,
                Handle font, unsigned flags) {
  // Windows draws up to the first zero character.
  text = text.substr(0, text.find('\0'));
  app().ui->drawText(hdc, text, {x, y, x + w, y + h}, rgb, font, flags);
}

// Gives the page name to compare with currentPage. An id without a page of its own gives an empty
// view, which callers must take as no match.
std::string_view navId(int id) {
  switch (id) {
    case ID_HOME: return "home";
    case ID_PROJECTS: return "projects";
    case ID_EMPLOYEES: return "employees";
    case ID_WEEKS: return "weeks";
    case ID_REPORTS: return "reports";
    case ID_IMPORT: return "import";
    case ID_BACKUP: return "backup";
    default: return {};
  }
}

bool activeId(int id) {
  const std::string& p = app().currentPage;
  std::string_view named = navId(id);
  // The empty test keeps an id unknown to navId from matching while currentPage is itself empty.
  if (!named.empty() && named == p) return true;
  // Pages without a sidebar entry light the entry they belong to: on "rates",
  // activeId(ID_PROJECTS) is true although navId gives "projects".
  return (id == ID_WEEKS && (p == "worker" || p == "contact")) || (id == ID_PROJECTS && (p == "rates" || p == "ratios")) ||
         (id == ID_REPORTS && p == "backwages") || (id == ID_EMPLOYEES && p == "fringe");
}

namespace {

// The worker page's tab that shows its fields now.
bool selectedTab(int id) {
  const App& a = app();
  // detailTab is consulted only on the worker page, so a value left in it lights no tab elsewhere.
  if (a.currentPage != "worker") return false;
  return (id == ID_TABHOURS && a.detailTab == "hours") || (id == ID_TABPAY && a.detailTab == "pay") ||
         (id == ID_TABFRINGE && a.detailTab == "fringe");
}

// Draw-item states as the system gives them.
constexpr unsigned kStatePressed = 0x1, kStateFocus = 0x10, kStateNoFocusRect = 0x200;

// This is the y of the panel's lower edge, not its height. paintBackground subtracts the top, 159,
// so "import" gets a panel 595 - 159 = 436 high. Controls placed on a page have to end above this
// value.
int panelBottom(const std::string& p) {
  if (p == "import") return 595;
  if (p == "reports") return 778;
  if (p == "projects" || p == "employees") return 782;
  return 835;
}

// A store that is not there yet and a key it lacks both count as 0, so the cards can be painted
// before any data exists.
std::string countOf(std::string_view key) {
  const Store* s = app().appStore;
  if (!s) return "0";
  const Value* v = s->Data.if_contains(key);
  return std::to_string(v ? arr(*v).size() : 0);
}

void paintCards(Handle hdc) {
  const App& a = app();
  struct Card {
    std::string_view icon, caption;
    std::string value;
  };
  // The counts are taken again at each paint, so no cached number has to be kept in step with the
  // store. The fourth card shows a fixed word.
  const Card cards[4] = {{"P", "TOTAL PROJECTS", countOf("projects")},
                         {"E", "EMPLOYEES", countOf("employees")},
                         {"W", "PAYROLL WEEKS", countOf("weeks")},
                         {"!", "PAYROLL REVIEW", "Review"}};
  for (int i = 0; i < 4; ++i) {
    // Cards are 236 wide at a step of 249, which leaves gaps of 13. The last starts at 257 + 747 =
    // 1004 and ends at 1240, inside the panel's right edge at 1276.
    int x0 = 257 + 249 * i;
    rectround(hdc, x0, 374, 236, 92, 4, cardFill, outline);
    rectround(hdc, x0 + 12, 390, 35, 35, 4, white, white);
    drawTextAt(hdc, cards[i].icon, x0 + 19, 396, 21, 21, blue, a.fontNav, kCentred);
    drawTextAt(hdc, cards[i].caption, x0 + 60, 385, 165, 21, navy, a.fontSmall, kLeft);
    drawTextAt(hdc, cards[i].value, x0 + 60, 410, 166, 33, navy, a.fontTitle, kLeft);
  }
  drawTextAt(hdc, "QUICK ACTIONS", 260, 474, 270, 23, navy, a.fontNav, kLeft);
  rectfill(hdc, 256, 664, 992, 1, outline);
  drawTextAt(hdc, "SAVED PROJECTS", 260, 677, 300, 24, navy, a.fontNav, kLeft);
}

}  // namespace

void paintBackground(Handle hdc) {
  const App& a = app();
  Rect r = a.ui->clientRect(a.hWindow);
  // The picture never gets smaller than 1320 by 890, because the positions below are fixed: the
  // panel reaches x 1276 and y 835. In a smaller window the rest is simply cut off.
  int cw = std::max(r.right - r.left, 1320);
  int ch = std::max(r.bottom - r.top, 890);

  // Order matters from here on, as each fill covers what lies under it. The top bar comes after
  // the sidebar's dividing line and hides its upper part, so the line starts below the bar.
  rectfill(hdc, 0, 0, cw, ch, paper);
  rectfill(hdc, 0, 0, 210, ch, white);
  rectfill(hdc, 210, 0, 1, ch, outline);
  rectfill(hdc, 0, 0, cw, 71, white);
  rectfill(hdc, 0, 70, cw, 1, outline);

  rectround(hdc, 24, 16, 40, 40, 7, blue, blue);
  drawTextAt(hdc, kProduct.substr(0, 1), 32, 23, 25, 22, white, a.fontBrand, kCentred);
  drawTextAt(hdc, kProduct, 75, 16, 210, 27, navy, a.fontBrand, kLeft);
  drawTextAt(hdc, kPublisher, 75, 42, 130, 18, textSecondary, a.fontSmall, kLeft);

  drawTextAt(hdc, "HOME", 25, 123, 160, 20, textSecondary, a.fontSmall, kLeft);
  drawTextAt(hdc, "RECORDS", 25, 228, 160, 20, textSecondary, a.fontSmall, kLeft);
  drawTextAt(hdc, "WORKFLOW", 25, 384, 160, 20, textSecondary, a.fontSmall, kLeft);
  drawTextAt(hdc, "DATA", 25, 541, 160, 20, textSecondary, a.fontSmall, kLeft);

  // The footer is measured from the bottom edge and moves with the window height; at the minimum
  // of 890 this line sits at y 778.
  rectfill(hdc, 26, ch - 112, 160, 1, outline);
  drawTextAt(hdc, kWebAddress, 25, ch - 93, 172, 20, textSecondary, a.fontSmall, kLeft);
  drawTextAt(hdc, "Version 3.8", 25, ch - 71, 172, 20, textSecondary, a.fontSmall, kLeft);

  drawTextAt(hdc, a.currentPageTitle, 240, 88, 780, 35, textPrimary, a.fontTitle, kLeft);
  drawTextAt(hdc, a.currentPageNote, 240, 127, 990, 21, textSecondary, a.fontSmall, kLeft);

  int bottom = panelBottom(a.currentPage);
  rectround(hdc, 238, 159, 1038, bottom - 159, 6, white, outline);

  // The cards lie within the panel's area, so they must follow it or its white fill would cover
  // them.
  if (a.currentPage == "home") paintCards(hdc);
}

void drawStatic(const DrawItem* item) {
  if (!item) return;
  const App& a = app();
  int w = item->rect.right - item->rect.left;
  int h = item->rect.bottom - item->rect.top;
  // A control with no area has nothing to paint.
  if (w <= 0 || h <= 0) return;
  auto it = a.widgetRoles.find(item->hwndItem);
  // A control without a recorded role gets an empty one and falls through to the plain text style.
  std::string_view r = it == a.widgetRoles.end() ? std::string_view{} : it->second;
  if (r == "timesheet") {
    paintTimesheet(item);
    return;
  }
  rectfill(item->hdc, 0, 0, w, h, white);
  Colour colour = textPrimary;
  Handle font = a.hFont;
  if (r == "hint" || r == "small") {
    colour = textSecondary;
    font = a.fontSmall;
  } else if (r == "section") {
    colour = navy;
    font = a.fontNav;
  }
  // The height picks the layout: a heading 23 high is drawn with kLeft, a note 160 high with
  // kWrapped.
  drawTextAt(item->hdc, txt(item->hwndItem), 0, 0, w, h, colour, font, h < 38 ? kLeft : kWrapped);
}

// The look is built in layers, each overriding the last: defaults, the role's style, the PDF
// tool's colours, the open tab, then the pressed fill. Drawing starts once they are settled, so a
// new state belongs in this order and not among the drawing calls.
void drawButton(const DrawItem* item) {
  if (!item) return;
  const App& a = app();
  int w = item->rect.right - item->rect.left;
  int h = item->rect.bottom - item->rect.top;
  if (w < 4 || h < 4) return;
  int id = static_cast<int>(item->ctlId);

  Colour text = navy, border = outline, fill = white;
  Handle font = a.fontButton;
  int corner = 4, insetLeft = 7, insetRight = 7;
  unsigned layout = kCentred;

  auto it = a.buttonRoles.find(item->hwndItem);
  std::string_view style = it == a.buttonRoles.end() ? std::string_view{} : it->second;
  // The role is tested as well as the id because ids are shared: "Back to Projects" on the Wage
  // Rates page also uses ID_PROJECTS, for which activeId is true there.
  bool active = style == "nav" && activeId(id);
  if (style == "nav") {
    if (active) {
      text = blue;
      fill = blueActive;
    }
    corner = 1;
    insetLeft = 30;
    // This copies the fill chosen so far, so the outline does not show. A pressed fill set later
    // leaves the border in the unpressed colour.
    border = fill;
    font = a.fontNav;
    layout = kLeft;
  } else if (style == "subtle") {
    text = blue;
    fill = subtleFill;
  } else if (style == "primary") {
    text = white;
    fill = blue;
    border = blue;
  } else if (style == "toolbar") {
    corner = 1;
    insetLeft = insetRight = 6;
    border = toolbarBorder;
    font = a.fontSmall;
  } else if (style == "shortcut") {
    insetLeft = 20;
    insetRight = 23;
    fill = cardFill;
    layout = kLeft;
  }
  // Only the colours change here; corner, insets and font stay as the role set them.
  if (id == ID_TOOL_PDF) {
    text = white;
    fill = blue;
    border = blue;
  }
  // The open tab looks as the sidebar's open page does, with a bar under it.
  const bool tab = selectedTab(id);
  if (tab) {
    text = blue;
    fill = blueActive;
    border = blue;
  }
  // The pressed fill comes last so that it also shows on an active entry or the open tab.
  if (item->itemState & kStatePressed) {
    if (style == "nav") fill = pressedNav;
    else if (style == "primary" || id == ID_TOOL_PDF) fill = pressedPrimary;
    else fill = pressedOther;
  }

  Handle dc = item->hdc;
  rectround(dc, 1, 1, w - 2, h - 2, corner, fill, border);
  if (active) rectfill(dc, 2, 6, 3, h - 12, blue);
  if (tab) rectfill(dc, 6, h - 5, w - 12, 3, blue);
  if (style == "shortcut") drawTextAt(dc, ">", w - 25, 2, 16, h - 4, blue, font, kCentred);
  if (style == "nav") drawTextAt(dc, ">", 12, 2, 12, h - 4, blue, a.fontSmall, kCentred);
  // Text gets what the insets leave: a sidebar button 186 wide has 186 - 30 - 7 = 149. With the
  // default insets a button of 14 or less is drawn without its caption.
  int room = w - insetLeft - insetRight;
  if (room > 0) drawTextAt(dc, txt(item->hwndItem), insetLeft, 2, room, h - 4, text, font, layout);
  // Keyboard focus, as every Windows button shows it; the system leaves the
  // rectangle out while the mouse is what the person uses.
  if ((item->itemState & kStateFocus) && !(item->itemState & kStateNoFocusRect))
    a.ui->focusRect(dc, {4, 4, w - 4, h - 4});
}

}  // namespace ww::desktop
