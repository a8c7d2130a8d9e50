/*
 * Follows an import from raw bytes to a merged week: parseCSV splits the bytes into a Grid and
 * counts the records, tabular turns a Grid with a header row into entries, and mergeImportedRows
 * joins such entries with those a week already holds. readCSV covers the first two steps in one
 * call. The tests are largely tables of inputs and exact messages, so rewording a message breaks
 * them; the small helpers read success as "no error" so that accepted and refused inputs can share
 * a loop.
 */
#include "payroll/tabular.h"

#include <gtest/gtest.h>

#include "payroll/entry.h"
#include "support/memory_bound.h"

namespace ww {
namespace {

// A fatal ASSERT cannot be used in a function that returns a value, so a failed parse is only
// recorded here and the caller still compares whatever the grid holds.
Grid csvGrid(std::string_view bytes) {
  Grid g;
  auto n = parseCSV(bytes, g);
  EXPECT_TRUE(n.has_value()) << (n ? "" : n.error().message);
  return g;
}

std::string csvError(std::string_view bytes) {
  Grid g;
  auto n = parseCSV(bytes, g);
  return n ? "no error" : n.error().message;
}

std::string rowsError(const Grid& g) {
  auto r = tabular(g);
  return r ? "no error" : r.error().message;
}

// Line ends count outside quotes only: a quoted CRLF stays in the field byte for byte, while blank
// lines between records vanish. A lone CR is dropped at the end of the input but kept in the
// middle of a field. Rows may differ in width, and blanks around a field survive, as trimming is
// left to tabular.
TEST(ReadCSV, RecordsAndFields) {
  struct Case {
    std::string_view in;
    Grid want;
  };
  // The literal is split after the byte order mark because a hex escape takes every hex digit that
  // follows, and the "a" of the first header would be read as part of it.
  const Case cases[] = {
      {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"\xEF\xBB\xBF" "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,\"x, y\",c\n", {{"a", "x, y", "c"}}},
      {"\"line one\nline two\",z\n", {{"line one\nline two", "z"}}},
      {"\"crlf\r\ninside\"\r\n", {{"crlf\r\ninside"}}},
      {"\"lf\nthen\r\ncrlf\r\n\",x\r\n", {{"lf\nthen\r\ncrlf\r\n", "x"}}},
      {"\"cr\r\r\n\"\n", {{"cr\r\r\n"}}},
      {"\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
      {"\n\na\r\n\r\n\nb,c\n\n", {{"a"}, {"b", "c"}}},
      {"a,b,c\nd\n", {{"a", "b", "c"}, {"d"}}},
      {"  lead,trail  \n", {{"  lead", "trail  "}}},
      {"last\r", {{"last"}}},
      {"mid\rdle\n", {{"mid\rdle"}}},
      {",,\n", {{"", "", ""}}},
      {"\"\",x\n", {{"", "x"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(csvGrid(c.in), c.want) << c.in;
}

// Columns count bytes from 1 and leave out the byte order mark, so the quote after a marked "a" is
// column 2. An unclosed quote is reported one past the end: four bytes give column 5, and a
// newline after them gives column 6. A record that spans lines also names the line it began on,
// and blank lines count towards line numbers.
TEST(ReadCSV, ErrorsNameLineAndByteColumn) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ab\"c\n", "parse error on line 1, column 3: bare \" in non-quoted-field"},
      {"x,y\nok,a\"b\n", "parse error on line 2, column 5: bare \" in non-quoted-field"},
      {"\xEF\xBB\xBF" "a\"\n", "parse error on line 1, column 2: bare \" in non-quoted-field"},
      {"\"a\"b,c\n", "parse error on line 1, column 3: extraneous or missing \" in quoted-field"},
      {"\"abc", "parse error on line 1, column 5: extraneous or missing \" in quoted-field"},
      {"\"abc\n", "parse error on line 1, column 6: extraneous or missing \" in quoted-field"},
      {"h\n\"a\nb\"c\n", "record on line 2; parse error on line 3, column 2: extraneous or missing \" in quoted-field"},
      {"h\n\n\"a\nbc\n", "record on line 3; parse error on line 4, column 4: extraneous or missing \" in quoted-field"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(csvError(in), want) << in;
}

TEST(ReadCSV, SizeAndFieldLimits) {
  // 400 commas separate 401 empty fields, the widest row accepted; each refused case has one field
  // more, in a plain, quoted or multi-line row.
  const std::string fields401(400, ',');
  std::string pastKept;
  // Goes five rows past what the grid keeps, so the wide row after them shows that the column
  // limit also covers rows that are counted but not stored.
  for (std::size_t i = 0; i < kKeptGridRows + 5; ++i) pastKept += "a,b\n";
  const std::pair<std::string, std::string_view> cases[] = {
      {std::string(kMaxCSVBytes - 1, 'a') + "\n", "no error"},
      {std::string(kMaxCSVBytes, 'a') + "\n", "CSV file exceeds safe size"},
      {"\xEF\xBB\xBF" + std::string(kMaxCSVBytes - 3, 'a'), "no error"},
      {fields401 + "\n", "no error"},
      {fields401 + ",\n", "CSV row has too many columns"},
      {"a,b\n" + fields401 + ",\"x\"\n", "CSV row has too many columns"},
      {"\"a\nb\"," + fields401 + "\n", "CSV row has too many columns"},
      {pastKept + fields401 + ",\n", "CSV row has too many columns"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(csvError(in), want) << want << " " << in.size();
}

TEST(ReadCSV, LongLinesOfCommasAreRefusedWithinBoundedMemory) {
  // A field is 32 bytes however short: a line of commas once took 64 times
  // its size.
  const std::string overSize(20'000'000, ',');
  const std::string underSize = std::string(kMaxCSVBytes - 1, ',') + "\n";
  const std::pair<const std::string*, std::string_view> cases[] = {
      {&overSize, "CSV file exceeds safe size"},
      {&underSize, "CSV row has too many columns"},
  };
  for (const auto& [in, want] : cases) {
    // Storing 20,000,001 fields at 32 bytes each would need about 640,000,000 bytes, ten times the
    // bound, so the refusal has to come before the fields are stored.
    EXPECT_EQ(testing::withMemoryBound(64'000'000, [&] {
                auto got = readCSV(*in);
                return got ? "no error" : got.error().message;
              }),
              want);
  }
}

TEST(ReadCSV, KeepsOnlyTheFirstRowsButCountsAll) {
  std::string big = "first_name,last_name,classification\n";
  for (int i = 0; i < 5000; ++i) big += "A,B,C" + std::to_string(i) + "\n";
  Grid g;
  auto n = parseCSV(big, g);
  ASSERT_TRUE(n);
  // The count is 1 header + 5000 rows, including those not kept, so a caller can tell the input's
  // real length from a grid that stops at kKeptGridRows.
  EXPECT_EQ(*n, 5001u);
  EXPECT_EQ(g.size(), kKeptGridRows);
  EXPECT_EQ(readCSV(big).error().message, "max 300 payroll rows per import");
}

// A mark left in place would become part of the first header, and the file would be refused for a
// missing first_name column.
TEST(ReadCSV, ByteOrderMarkCSVImportsWithValues) {
  auto got = readCSV(
      "\xEF\xBB\xBF" "first_name,last_name,classification,st_rate\r\n"
      "Ana,\"Diaz, Jr.\",\"Electrician\nJourneyworker\",\"$1,250.00\"\r\n");
  ASSERT_TRUE(got) << got.error().message;
  ASSERT_EQ(got->size(), 1u);
  const Value& e = (*got)[0];
  EXPECT_EQ(get(e, "first_name"), "Ana");
  EXPECT_EQ(get(e, "last_name"), "Diaz, Jr.");
  EXPECT_EQ(get(e, "classification"), "Electrician\nJourneyworker");
  EXPECT_EQ(get(e, "st_rate"), "$1,250.00");
  EXPECT_EQ(get(e, "ot_rate"), "0");
  EXPECT_EQ(e.as_object().size(), 39u);
}

TEST(Tabular, Refusals) {
  const Grid header = {{"first_name", "last_name", "classification", "st_rate"}};
  auto with = [&](std::vector<std::vector<std::string>> rows) {
    Grid g = header;
    g.insert(g.end(), rows.begin(), rows.end());
    return g;
  };
  Grid tooMany = header, blankOver = header, atLimit = header;
  for (int i = 0; i < 301; ++i) tooMany.push_back({"A", "B" + std::to_string(i), "C"});
  for (int i = 0; i < 300; ++i) atLimit.push_back({"A", "B" + std::to_string(i), "C"});
  // A blank row makes no entry but still counts towards the limit, so 300 workers and one blank
  // row are refused.
  blankOver = atLimit;
  blankOver.push_back({"", " ", ""});

  const std::pair<Grid, std::string_view> cases[] = {
      {{}, "import has no rows"},
      {header, "import has no rows"},
      {{{"First_Name", "last_name", "classification"}, {"A", "B", "C"}}, "missing required column first_name"},
      {{{"first_name", "last_name"}, {"A", "B"}}, "missing required column classification"},
      {tooMany, "max 300 payroll rows per import"},
      {blankOver, "max 300 payroll rows per import"},
      {with({{"", "", ""}, {" ", "", "  "}}), "import contains no worker records"},
      {with({{"A", "B", "C", "-1"}}), "negative value for st_rate"},
      {with({{"A", "B", "C", "12x"}}), "st_rate: invalid amount \"12x\""},
      {with({{"A", "", "C"}}), "each row needs worker first/last name and classification"},
      {atLimit, "no error"},
  };
  for (const auto& [g, want] : cases) EXPECT_EQ(rowsError(g), want) << g.size() << " rows";
}

// Header names and values are trimmed, a column that entries do not have is dropped, and cells
// past the last header are ignored. The empty row and the blank one are skipped, which leaves
// three entries from five rows.
TEST(Tabular, BuildsEntriesFromHeaderKeys) {
  Grid g = {
      {" first_name ", "last_name", "classification", "st_rate", "note", "st_rate"},
      {"Ana", "Diaz", "Laborer", "10", "ignored", " 22.50 "},
      {},
      {"", "", ""},
      {"Bo", "Li", "Carpenter"},
      {"Cy", "Ng", "Roofer", "5", "x", "6", "beyond the header"},
  };
  auto got = tabular(g);
  ASSERT_TRUE(got) << got.error().message;
  ASSERT_EQ(got->size(), 3u);
  EXPECT_EQ(get((*got)[0], "first_name"), "Ana");
  EXPECT_EQ(get((*got)[0], "st_rate"), "22.50");  // rightmost column of a name wins
  EXPECT_FALSE((*got)[0].as_object().contains("note"));
  EXPECT_EQ(get((*got)[1], "st_rate"), "0");  // short row
  EXPECT_EQ(get((*got)[2], "classification"), "Roofer");
  EXPECT_EQ(get((*got)[2], "st_rate"), "6");
}

Value entry(std::string first, std::string last, std::string cls, std::string id = "", std::string rate = "10") {
  Record r{{"first_name", first}, {"last_name", last}, {"classification", cls}, {"worker_id", id},
           {"st_rate", rate}};
  // The result is dereferenced unchecked, so the arguments must be ones normalize accepts; a case
  // that needs an invalid row builds its Record by hand.
  return *normalize(r);
}

// The first import row matches by ID and classification once blanks and case are set aside, though
// its first name differs. A replacement takes the stored row's place, and new rows follow in file
// order.
TEST(MergeImportedRows, ReplacesOrKeepsMatchesAndAppendsNewRows) {
  const List existing = {entry("Ana", "Diaz", "Laborer", "1234", "10"), entry("Bo", "Li", "Carpenter")};
  const List incoming = {entry("Ann", "Diaz", " LABORER ", "1234 ", "12"), entry("Cy", "Ng", "Roofer"),
                         entry("Di", "Ox", "Painter")};
  const List existingCopy = existing, incomingCopy = incoming;

  auto rep = mergeImportedRows(existing, incoming, true);
  ASSERT_TRUE(rep) << rep.error().message;
  EXPECT_EQ(rep->added, 2);
  EXPECT_EQ(rep->replaced, 1);
  ASSERT_EQ(rep->entries.size(), 4u);
  EXPECT_EQ(get(rep->entries[0], "st_rate"), "12");
  EXPECT_EQ(get(rep->entries[0], "first_name"), "Ann");
  EXPECT_EQ(get(rep->entries[1], "first_name"), "Bo");
  EXPECT_EQ(get(rep->entries[2], "first_name"), "Cy");
  EXPECT_EQ(get(rep->entries[3], "first_name"), "Di");

  auto keep = mergeImportedRows(existing, incoming, false);
  ASSERT_TRUE(keep);
  EXPECT_EQ(keep->added, 2);
  EXPECT_EQ(keep->replaced, 0);
  EXPECT_EQ(get(keep->entries[0], "st_rate"), "10");
  EXPECT_EQ(keep->entries.size(), 4u);

  EXPECT_EQ(existing, existingCopy);
  EXPECT_EQ(incoming, incomingCopy);
}

// Lowering ASCII letters alone would miss these pairs. Full Unicode case folding turns İ into i
// with a combining dot, which does not equal the plain i of "i1", so İ has to match i itself.
TEST(MergeImportedRows, MatchesWorkersAcrossUnicodeCase) {
  struct Case {
    Value stored, imported;
  };
  const Case cases[] = {
      {entry("Văn", "NGUYỄN", "Laborer"), entry("VĂN", "Nguyễn", "LABORER", "", "12")},
      {entry("ΆΝΝΑ", "ÇELİK", "Electrician"), entry("άννα", "çelik", "electrician", "", "12")},
      {entry("Ann", "Lee", "Laborer", "İ1"), entry("Ann", "Lee", "Laborer", "i1", "12")},
  };
  for (const Case& c : cases) {
    auto got = mergeImportedRows(List{c.stored}, List{c.imported}, true);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(got->replaced, 1) << get(c.stored, "last_name");
    EXPECT_EQ(got->added, 0);
    ASSERT_EQ(got->entries.size(), 1u);
    EXPECT_EQ(get(got->entries[0], "st_rate"), "12");
  }
}

TEST(MergeImportedRows, RowsWithoutIDsMatchByName) {
  // The week's rows carry IDs; the file's do not.
  const List week = {entry("Ana", "Diaz", "Laborer", "1234", "10"), entry("Mary Ann", "Li", "Carpenter", "77")};
  struct Case {
    Value imported;
    // replaced also says whether the import row matches at all: where it is 0, the row is appended
    // and the week grows from 2 rows to 3. byName is the same in both modes, since it counts
    // matches and not replacements.
    int replaced, byName;
    std::size_t at;           // the row matched
    std::string_view keptID;  // its worker_id after the replacing merge
  };
  const Case cases[] = {
      {entry(" ANA ", "diaz", "laborer", "", "12"), 1, 1, 0, "1234"},
      {entry("MaryAnn", "LI ", "Car penter", "", "12"), 1, 1, 1, "77"},
      {entry("Ana", "Diaz", "Roofer", "", "12"), 0, 0, 0, "1234"},       // another classification
      {entry("Ana", "Diaz", "Laborer", "9999", "12"), 0, 0, 0, "1234"},  // an ID matches by ID only
      {entry("Ana", "Diaz", "Laborer", " 1234 ", "12"), 1, 0, 0, "1234"},  // by ID, as before (normalised)
  };
  for (const Case& c : cases) {
    for (bool replace : {true, false}) {
      auto got = mergeImportedRows(week, List{c.imported}, replace);
      ASSERT_TRUE(got) << got.error().message;
      EXPECT_EQ(got->replaced, replace ? c.replaced : 0) << get(c.imported, "first_name");
      EXPECT_EQ(got->byName, c.byName) << get(c.imported, "first_name");
      EXPECT_EQ(got->added, c.replaced == 0 ? 1 : 0);
      EXPECT_EQ(got->entries.size(), c.replaced == 0 ? 3u : 2u);
      const Value& row = got->entries[c.at];
      EXPECT_EQ(get(row, "st_rate"), replace && c.replaced ? "12" : "10") << get(c.imported, "first_name");
      EXPECT_EQ(get(row, "worker_id"), c.keptID);
    }
  }
}

// A name match must lead to a single stored row, and two import rows may not land on the same one.
// In the second case row 1 matches by ID and row 2 by name, both reaching the same worker. In the
// third nothing is stored, yet "De la Cruz" and "Dela Cruz" are equal without their blanks.
TEST(MergeImportedRows, NameMatchRefusals) {
  const List twins = {entry("Ana", "Diaz", "Laborer", "1"), entry("Ana", "Diaz", "Laborer", "2")};
  const List one = {entry("Ana", "Diaz", "Laborer", "1")};
  struct Case {
    List existing, incoming;
    std::string_view want;
  };
  const Case cases[] = {
      {twins, {entry("Ana", "Diaz", "Laborer")},
       "import row 1: more than one worker named Ana Diaz as Laborer in the week; give the worker ID"},
      {one, {entry("Ana", "Diaz", "Laborer", "1"), entry("ana", "diaz", "laborer")},
       "import has duplicate worker/classification on row 2"},
      {{}, {entry("Ana", "De la Cruz", "Laborer"), entry("Ana", "Dela Cruz", "Laborer")},
       "import has duplicate worker/classification on row 2"},
  };
  for (const auto& c : cases) {
    auto got = mergeImportedRows(c.existing, c.incoming, true);
    EXPECT_EQ(got ? "no error" : got.error().message, c.want);
  }
}

TEST(MergeImportedRows, Refusals) {
  List full;
  // 295 stored rows leave space for five: 295 + 5 = 300 is accepted, 295 + 6 = 301 is not.
  for (int i = 0; i < 295; ++i) full.push_back(entry("W", std::to_string(i), "Laborer"));
  List six;
  for (int i = 0; i < 6; ++i) six.push_back(entry("New", std::to_string(i), "Roofer"));
  List five(six.begin(), six.begin() + 5);
  // Left as a plain Record because entry() could not build it; the merge itself has to find the
  // negative fica.
  Record bad{{"first_name", "X"}, {"last_name", "Y"}, {"classification", "Z"}, {"fica", "-5"}};

  struct Case {
    List existing, incoming;
    std::string_view want;
  };
  const Case cases[] = {
      {full, six, "maximum 300 payroll rows"},
      {full, five, "no error"},
      {{}, {entry("A", "B", "C"), entry("D", "E", "F"), entry(" a ", "b", "c ")},
       "import has duplicate worker/classification on row 3"},
      {{}, {entry("A", "B", "C"), Value(bad)}, "import row 2: negative value for fica"},
      {{}, {entry("A", "B", "C"), Value("text")}, "expected object"},
      {{Value(1)}, {entry("A", "B", "C")}, "expected object"},
  };
  for (const auto& c : cases) {
    auto got = mergeImportedRows(c.existing, c.incoming, true);
    EXPECT_EQ(got ? "no error" : got.error().message, c.want);
  }
}

}  // namespace
}  // namespace ww
