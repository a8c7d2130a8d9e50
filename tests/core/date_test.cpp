#include "core/date.h"

#include <gtest/gtest.h>

namespace ww {
namespace {

TEST(TypedDate, FormsReadAndStored) {
  struct Case {
    std::string_view typed;
    std::string_view stored;  // empty: not a date
  };
  const Case cases[] = {
      {"2027-03-05", "2027-03-05"},
      {"3/5/2027", "2027-03-05"},
      {"03/05/2027", "2027-03-05"},
      {"3/5/27", "2027-03-05"},
      {"12/31/99", "2099-12-31"},
      {"1/1/00", "2000-01-01"},
      {"  3/5/2027 ", "2027-03-05"},
      {"2/29/2028", "2028-02-29"},
      {"12/31/9999", "9999-12-31"},
      {"2/29/2027", ""},
      {"2/30/28", ""},
      {"13/1/2027", ""},
      {"0/1/2027", ""},
      {"3/0/2027", ""},
      {"3/5/027", ""},
      {"3/5/20277", ""},
      {"3/5", ""},
      {"3/5/", ""},
      {"/5/2027", ""},
      {"003/5/2027", ""},
      {"3-5-2027", ""},
      {"3/5/2027x", ""},
      {"3 /5/2027", ""},
      {"+3/5/2027", ""},
      {"12/31/1899", ""},
      {"2027-3-5", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::optional<long> days = parseTypedDate(c.typed);
    if (c.stored.empty()) {
      EXPECT_FALSE(days) << c.typed;
      // Kept as typed, for the save's own refusal.
      EXPECT_EQ(storedDate(c.typed), c.typed);
    } else {
      ASSERT_TRUE(days) << c.typed;
      EXPECT_EQ(formatDate(*days), c.stored) << c.typed;
      EXPECT_EQ(storedDate(c.typed), c.stored) << c.typed;
    }
  }
}

}  // namespace
}  // namespace ww
