#include "artwork.h"

namespace art {

Canvas drawBanner(const Font& regular, const Font& bold) {
  Canvas c(1000, 190);
  c.fill(Path().rect(0, 0, 1000, 190), kPaper);
  Path t;
  bold.layout(t, "Wagewright", 46, 40, 80);
  c.fill(t, kNavy);
  Path r;
  regular.layout(r, "Weekly payroll reports and WH-347 PDFs", 17, 40, 110);
  c.fill(r, kTextSecondary);
  return c;
}

}  // namespace art
