// Tab order: the page's tab stops in the order a reader meets them, set
// after each page is built, whatever order its code made them in.
#include <algorithm>
#include <numeric>

#include "desktop/shell.h"

namespace ww::desktop {

std::vector<std::size_t> readingOrder(std::span<const Rect> boxes) {
  std::vector<std::size_t> byTop(boxes.size());
  std::iota(byTop.begin(), byTop.end(), std::size_t{0});
  std::ranges::stable_sort(byTop, [&](std::size_t a, std::size_t b) {
    return boxes[a].top < boxes[b].top;
  });
  // Rows: a box whose top is within kRowSlack of the row's first top reads
  // as on that row (a 44-pixel button beside a 30-pixel box, a combo a few
  // pixels lower than the box beside it).
  constexpr int kRowSlack = 12;
  std::vector<std::size_t> order;
  order.reserve(boxes.size());
  for (std::size_t start = 0; start < byTop.size();) {
    std::size_t end = start + 1;
    while (end < byTop.size() && boxes[byTop[end]].top - boxes[byTop[start]].top <= kRowSlack) ++end;
    std::vector<std::size_t> row(byTop.begin() + static_cast<std::ptrdiff_t>(start),
                                 byTop.begin() + static_cast<std::ptrdiff_t>(end));
    std::ranges::stable_sort(row, [&](std::size_t a, std::size_t b) {
      return boxes[a].left < boxes[b].left;
    });
    order.insert(order.end(), row.begin(), row.end());
    start = end;
  }
  return order;
}

void orderTabStops() {
  App& a = app();
  std::vector<Rect> boxes;
  boxes.reserve(a.pageTabStops.size());
  for (const auto& [h, r] : a.pageTabStops) boxes.push_back(r);
  Handle previous = a.permanent.empty() ? 0 : a.permanent.back();
  for (std::size_t i : readingOrder(boxes)) {
    const Handle h = a.pageTabStops[i].first;
    a.ui->placeAfter(h, previous);
    previous = h;
  }
}

}  // namespace ww::desktop
