// The quick ways through opening and saving give exactly what the plain ways
// give: reading records.json in pieces, and saving with the save cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/json.h"
#include "payroll/entry.h"
#include "payroll/week.h"
#include "store/save_cache.h"
#include "store/store.h"
#include "test_util.h"

namespace ww {
namespace {

// The object read through JSONObjectReader in pieces of `size` bytes.
Result<Record> readInPieces(std::string_view text, std::size_t size) {
  JSONObjectReader reader;
  // A failed write ends the feeding, and finish then gives the error. For an empty text the loop
  // never runs, so finish alone has to give the same answer as parseRecords does.
  for (std::size_t at = 0; at < text.size(); at += size)
    if (!reader.write(text.substr(at, size))) break;
  return reader.finish();
}

// Same tree: the same kinds and encodings, and with `keyOrder` the same key
// order at every level. Saving may leave an entry's keys in the order they
// were read in, which nothing can tell apart.
bool sameTree(const Value& a, const Value& b, bool keyOrder = true) {
  // Kinds are compared before the encodings below, because a signed 1 and an unsigned 1 are
  // written alike but are different kinds.
  if (a.kind() != b.kind()) return false;
  if (a.is_object()) {
    const Record &x = a.get_object(), &y = b.get_object();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const auto& kv = x.begin()[i];
      // With key order, the keys at the same place must be equal. Without it, the key is looked up
      // by name; since the sizes are equal and keys are unique within an object, looking from one
      // side is enough.
      const Value* other = keyOrder ? (y.begin()[i].key() == kv.key() ? &y.begin()[i].value() : nullptr)
                                    : y.if_contains(kv.key());
      if (!other || !sameTree(kv.value(), *other, keyOrder)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    const List &x = a.get_array(), &y = b.get_array();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (!sameTree(x[i], y[i], keyOrder)) return false;
    return true;
  }
  return encodeJSON(a) == encodeJSON(b);
}

TEST(ReadInPieces, GivesTheWholeTextsTreeOrMessage) {
  // Holds values that are easily changed in reading: an unsigned number too large for a signed
  // one, a fraction needing 17 digits, an escaped line separator, a byte that is not UTF-8, empty
  // containers and a space after the end.
  const std::string doc =
      "{\"weeks\":[{\"id\":\"w\",\"n\":-12,\"u\":18446744073709551615,\"d\":0.30000000000000004,"
      "\"e\":1e-7,\"t\":\"caf\xc3\xa9 \\u2028 \\\"q\\\" \xff\",\"b\":true,\"z\":null,\"a\":[],\"o\":{}}],"
      "\"x\":1,\"y\":{\"k\":[1,2,[3]]},\"projects\":[] } ";
  std::vector<std::string> texts = {doc, "{}", "[1]", "1", "{\"a\":1e999}", "{} x", "{\"a\":tru}", "",
                                    "\xef\xbb\xbf" + doc, "\xef\xbb", "\xef\xbb\xbf", "\xef\xbb\xbf{\"a\":1,\"a\":1}",
                                    std::string(9, '\0'), "{\"a\":{\"b\":1,\"c\":2,\"b\":3}}", "{\"\xff\":1,\"\xfe\":2}",
                                    std::string(600, '[') + std::string(600, ']'), "{\"a\":1}\xff"};
  // Cutting the text at every third byte leaves it unfinished inside strings, escapes, numbers and
  // literals, which both readers must treat alike.
  for (std::size_t cut = 1; cut < doc.size(); cut += 3) texts.push_back(doc.substr(0, cut));
  for (const std::string& text : texts) {
    const auto whole = parseRecords(text);
    // Pieces of one byte split each multi-byte character and escape; 100000 is longer than any
    // text here, so it gives the text in one piece.
    for (std::size_t size : {1u, 2u, 5u, 64u, 100000u}) {
      const auto pieces = readInPieces(text, size);
      // Must stop the test on a mismatch, since the lines below read the value or the error of
      // both results.
      ASSERT_EQ(pieces.has_value(), whole.has_value()) << text << " in pieces of " << size;
      if (whole) {
        EXPECT_TRUE(sameTree(Value(*pieces), Value(*whole))) << text;
      } else {
        // The same message unless a broken literal (tru) is cut by a
        // piece's end, where the reader notices it later.
        if (size >= 5) {
          // For {"a":tru} in fives, the first piece is {"a": and the next holds tru} whole, so the
          // fault shows within one piece. In pieces of one or two bytes only the failure itself is
          // compared.
          EXPECT_EQ(pieces.error().message, whole.error().message) << text << " in pieces of " << size;
        }
      }
    }
  }
}

TEST(ReadInPieces, OpeningAStoreKeepsTheWholeTextsMessages) {
  // Larger than one piece of the reader, with the fault after the first.
  std::string big = "{\"weeks\":[";
  // Each week takes 16 to 20 bytes, which makes about 389,000 in all. The text ends in a comma,
  // and the cases below build on that: a brace after it is a fault, while dropping it and closing
  // the list gives a valid file.
  for (int i = 0; i < 20000; ++i) big += "{\"id\":\"week-" + std::to_string(i) + "\"},";
  for (const std::string& bad : {big + "}", big + "{}]} x", big.substr(0, big.size() - 1) + "]}",
                                 std::string("{\"projects\": [}")}) {
    test::TempDir t;
    ASSERT_TRUE(writeFilePrivate(t.path() / "records.json", bad));
    auto opened = newStore(t.path());
    auto whole = parseRecords(bad);
    ASSERT_EQ(opened.has_value(), whole.has_value());
    if (!whole) {
      // Opening adds the file's path in front of the reader's own message, which must otherwise be
      // unchanged.
      EXPECT_EQ(opened.error().message, pathText(t.path() / "records.json") + ": " + whole.error().message);
    } else {
      EXPECT_EQ(encodeJSON(opened->Data["weeks"]), encodeJSON((*whole)["weeks"]));
    }
  }
}

TEST(EncodeJSON, RecordsOfOtherKeysOrOrderAreSortedAfresh) {
  // The encoder reuses the key order of records seen just before; records
  // of the same size with other keys or another order must not inherit it.
  Value v = test::rec(R"({"l":[{"b":1,"a":2},{"a":3,"b":4},{"d":5,"c":6},{"b":7,"a":8},{"b":9,"c":0}]})")["l"];
  // The fourth record has b before a and needs its keys swapped; the fifth, of the same size and
  // also starting with b, is already in order. Reusing the swap there would write c before b.
  std::string want = "[";
  for (const char* r : {"\"a\": 2,\n    \"b\": 1", "\"a\": 3,\n    \"b\": 4", "\"c\": 6,\n    \"d\": 5",
                        "\"a\": 8,\n    \"b\": 7", "\"b\": 9,\n    \"c\": 0"})
    want += std::string(want.size() > 1 ? "," : "") + "\n  {\n    " + r + "\n  }";
  EXPECT_EQ(encodeJSON(v), want + "\n]");
}

// The encoding of records of small numbers and plain keys, by the rules.
std::string plainEncoding(const Value& v, int depth) {
  // Members are indented two spaces per level and the closing bracket one level less: at depth 1,
  // four spaces and two.
  const std::string in = "\n" + std::string(2 * depth + 2, ' '), out = "\n" + std::string(2 * depth, ' ');
  if (v.is_object() && !v.get_object().empty()) {
    // The map does the sorting, so this encoder carries nothing over from one record to the next,
    // and the real one can be checked against it.
    std::map<std::string, const Value*> sorted;
    for (const auto& kv : v.get_object()) sorted[kv.key()] = &kv.value();
    std::string s = "{";
    for (const auto& [k, e] : sorted) s += (s.size() > 1 ? "," : "") + in + "\"" + k + "\": " + plainEncoding(*e, depth + 1);
    return s + out + "}";
  }
  if (v.is_array() && !v.get_array().empty()) {
    std::string s = "[";
    for (const Value& e : v.get_array()) s += (s.size() > 1 ? "," : "") + in + plainEncoding(e, depth + 1);
    return s + out + "]";
  }
  // Empty containers stay on one line. Anything else must be a signed integer, as as_int64 throws
  // for other kinds; the generator below makes no others.
  return v.is_object() ? "{}" : v.is_array() ? "[]" : std::to_string(v.as_int64());
}

TEST(EncodeJSON, NestedRecordsOfManyKeySetsKeepTheirOwnOrder) {
  // The fixed seed gives the same trees on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::function<Value(int)> make = [&](int depth) -> Value {
    // Depth 0 must give a number, or the recursion would not end.
    if (depth == 0 || pick(4) == 0) return Value(pick(100));
    if (pick(3) == 0) {
      List l;
      for (int i = pick(4); i > 0; --i) l.push_back(make(depth - 1));
      return l;
    }
    Record r;
    // Keys come from only 12 letters, so records of equal size with other keys are frequent. A
    // letter drawn twice overwrites its first value, leaving fewer keys than were asked for.
    for (int i = pick(7); i > 0; --i) r[std::string(1, static_cast<char>('a' + pick(12)))] = make(depth - 1);
    return r;
  };
  for (int i = 0; i < 200; ++i) {
    const Value v = make(6);
    ASSERT_EQ(encodeJSON(v), plainEncoding(v, 0));
  }
}

// Random stores and the edits an action might make to them, straight on the
// tree, the way the actions do.
class Stores {
 public:
  // The seed fixes the first store and all edits after it, because they draw from one generator.
  // An added or removed draw changes everything that follows it.
  explicit Stores(unsigned seed) : rng_(seed) {}

  Record store() {
    List projects, employees, weeks;
    // At least one project is needed, since week picks its project from 0 to nProjects - 1.
    const int nProjects = pick(1, 3);
    for (int p = 0; p < nProjects; ++p)
      projects.push_back(Record{{"id", "p" + std::to_string(p)}, {"name", "Project " + std::to_string(p)}});
    for (int e = 0; e < pick(0, 3); ++e) employees.push_back(Record{{"id", "e" + std::to_string(e)}});
    // Enough weeks, at times, for the work to be spread over threads.
    const int nWeeks = chance(0.3) ? pick(40, 90) : pick(0, 6);
    for (int w = 0; w < nWeeks; ++w) weeks.push_back(week(nProjects));
    return Record{{"projects", projects}, {"employees", employees}, {"weeks", weeks}};
  }

  // One change somewhere in the tree.
  void edit(Record& data) {
    List& weeks = data["weeks"].is_array() ? data["weeks"].get_array() : data["weeks"].emplace_array();
    const int nProjects = static_cast<int>(arr(data["projects"]).size());
    // Stays null when there are no weeks or the chosen one is no record, which an earlier edit may
    // have caused; the entry pointers follow suit. A case that finds null does nothing, and the
    // round then saves an unchanged tree.
    Record* w = weeks.empty() ? nullptr : weeks[index(weeks.size())].if_object();
    List* entries = w && (*w)["entries"].is_array() ? &(*w)["entries"].get_array() : nullptr;
    Record* e = entries && !entries->empty() ? (*entries)[index(entries->size())].if_object() : nullptr;
    switch (pick(0, 15)) {
      case 0: case 1: case 2: case 3:
        if (e) (*e)[allfields[index(allfields.size())]] = value();
        break;
      case 4:
        if (entries) entries->push_back(entry());
        break;
      case 5:
        if (entries && !entries->empty()) entries->erase(entries->begin() + index(entries->size()));
        break;
      case 6:
        if (w) (*w)[chance(0.5) ? "ending" : "payroll_no"] = header();
        break;
      case 7:
        // The upper end is included, so with 2 projects p2 can be drawn, which store never
        // creates. Such a week, like one of the project gone, leads to the refusal for a missing
        // project.
        if (w) (*w)["project_id"] = chance(0.7) ? "p" + std::to_string(pick(0, nProjects)) : "gone";
        break;
      case 8:
        weeks.push_back(week(std::max(nProjects, 1)));
        break;
      case 9:
        // Puts the later weeks one place further on, so anything remembered about a week must not
        // be applied to its new neighbour.
        weeks.insert(weeks.begin(), week(std::max(nProjects, 1)));
        break;
      case 10:
        if (!weeks.empty()) weeks.erase(weeks.begin() + index(weeks.size()));
        break;
      case 11:
        if (e) {  // the same values with one key moved to the end
          std::string key(allfields[index(allfields.size())]);
          Value v = (*e)[key];
          e->erase(key);
          (*e)[key] = v;
        }
        break;
      case 12:
        // The extra key is dropped by saveData, which keeps only the three lists, but stays in the
        // tree and the file after a plain save.
        if (chance(0.5)) data["extra"] = Record{{"k", 1}};
        else if (w) (*w)["entries"] = chance(0.5) ? Value("none") : Value(List());
        break;
      case 13:
        // Both are written as 7, yet they differ in kind, which the comparison of trees notices.
        if (w) (*w)["payroll_no"] = chance(0.5) ? Value(std::int64_t(7)) : Value(std::uint64_t(7));
        break;
      case 14:
        if (!arr(data["projects"]).empty()) {
          Record& p = data["projects"].get_array()[0].get_object();
          p[chance(0.5) ? "id" : "name"] = chance(0.5) ? "" : "p9";
        }
        break;
      default:
        if (!weeks.empty()) weeks[index(weeks.size())] = chance(0.5) ? Value(week(std::max(nProjects, 1))) : Value(3);
    }
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // n must be above zero, or the range would end at -1; callers check for an empty list first.
  std::size_t index(std::size_t n) { return static_cast<std::size_t>(pick(0, static_cast<int>(n) - 1)); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // Mostly values that clean as they are or normalise well; some that fail.
  Value value() {
    static const std::string longText(160, 'a');
    static const std::string endsInSpace = std::string(159, 'a') + " b";  // cut at 160 ends in a space
    const Value good[] = {Value("8"), Value("12.5"), Value("0"), Value("J"), Value("RA"), Value("Ann"),
                          Value(" 8 "), Value(""), Value("$1,000.50"), Value(longText), Value(endsInSpace),
                          Value("caf\xc3\xa9"), Value(8), Value(-0.0), Value(0.0), Value(nullptr)};
    const Value bad[] = {Value("abc"), Value("-1"), Value("1e11"), Value("X"), Value("25"), Value(true),
                         Value("\xff"), Value(" ")};
    if (chance(0.8)) return good[index(std::size(good))];
    return bad[index(std::size(bad))];
  }
  Value header() {
    const Value choices[] = {Value("2026-10-23"), Value("2026-02-30"), Value("1"), Value("99999"),
                             Value("0"), Value(1), Value(1.5), Value(" 2026-10-23")};
    return choices[index(std::size(choices))];
  }
  Record entry() {
    Record e{{"first_name", chance(0.9) ? "Ann" : " Ann "}, {"last_name", "Lee"}, {"classification", "Laborer"},
             {"day1_st", std::to_string(pick(0, 12))}, {"status", chance(0.5) ? "J" : "RA"}};
    // Entries come in three forms: 40% in the order normalize gives, 30% with sorted keys, and 30%
    // raw with five fields. The result is used without a check, so the fields above must always
    // normalise.
    if (chance(0.4)) return *normalize(e);  // as saved
    if (chance(0.5)) return *parseJSONObject(encodeJSON(*normalize(e)));  // as read back, keys sorted
    return e;
  }
  Value week(int nProjects) {
    List entries;
    for (int i = pick(0, 3); i > 0; --i) entries.push_back(entry());
    Record w{{"project_id", "p" + std::to_string(pick(0, nProjects - 1))},
             {"ending", "2026-10-23"},
             {"payroll_no", chance(0.5) ? Value("3") : Value(3)},
             {"entries", std::move(entries)}};
    if (chance(0.8)) w["id"] = "w" + std::to_string(pick(0, 50));  // ids may repeat or be missing
    return w;
  }

  std::mt19937 rng_;
};

// Cleaning as specified, week by week, with validateWeek itself: what the
// cached, side-by-side pass must match, message and changes included.
Result<Record> cleanWeekByWeek(Record& data) {
  auto list = [&](std::string_view key) -> const List& {
    const Value* v = data.if_contains(key);
    return v ? arr(*v) : arr(Value());
  };
  // The limits come before any record is looked at, so an oversized tree gets this message
  // whatever else is wrong. Exactly 500 projects still pass.
  if (list("projects").size() > 500 || list("employees").size() > 10000 || list("weeks").size() > 25000)
    return err("record limit exceeded");
  // Filled before the weeks are visited, as each week's project is looked up in it.
  std::set<std::string> ids;
  for (const Value& p : list("projects")) {
    if (!p.is_object()) return err("expected object");
    if (get(p, "name").empty() || get(p, "id").empty()) return err("project name and ID required");
    ids.insert(get(p, "id"));
  }
  for (const Value& e : list("employees")) {
    if (!e.is_object()) return err("expected object");
    if (get(e, "id").empty()) return err("employee ID required");
  }
  if (Value* weeks = data.if_contains("weeks"); weeks && weeks->is_array()) {
    for (Value& w : weeks->get_array()) {
      if (!w.is_object()) return err("expected object");
      Record& week = w.get_object();
      if (!ids.contains(get(week, "project_id"))) return err("payroll refers to missing project");
      List normalized;
      for (const Value& e : listOf(week, "entries")) {
        if (!e.is_object()) return err("expected object");
        auto n = normalize(e.get_object());
        if (!n) return std::unexpected(n.error());
        normalized.push_back(std::move(*n));
      }
      // Replaced only once all rows have passed, so a bad row leaves its week as it was, while
      // weeks before it stay normalised. If validateWeek refuses afterwards, this week keeps the
      // cleaned rows too.
      week["entries"] = std::move(normalized);
      if (auto v = validateWeek(week); !v) return std::unexpected(v.error());
    }
  }
  // Only these three lists are carried over, so other keys at the top of the tree are lost.
  Record out;
  for (std::string_view key : {"projects", "employees", "weeks"}) out[key] = List(list(key));
  return out;
}

TEST(SaveCache, SavesWriteWhatTheWholeTreeGivesAfterAnyEdit) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    test::TempDir t;
    Stores gen(seed);
    Store store{gen.store(), t.path()};
    // Round 0 saves the store unedited, and later rounds build on whatever tree the last one left.
    // After a refusal the faulty tree is kept, so saves may go on failing until an edit happens to
    // mend it.
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
      if (round) gen.edit(store.Data);
      std::string before = readFile(t.path() / "records.json").value_or("");
      // Rounds 3, 7 and 11 write the file by the other route, and the cached save after them must
      // still come out right.
      if (round % 4 == 3) {
        // The plain save of employee changes: the tree as it is.
        ASSERT_TRUE(store.save());
        EXPECT_EQ(readFile(t.path() / "records.json").value_or(""), encodeJSON(store.Data));
        continue;
      }
      // The copy must be taken before saveData, because both ways of cleaning change the tree they
      // are given.
      Record expected = store.Data;
      auto want = cleanWeekByWeek(expected);
      auto got = saveData(store);
      ASSERT_EQ(got.has_value(), want.has_value()) << (want ? got.error().message : want.error().message);
      if (!want) {
        EXPECT_EQ(got.error().message, want.error().message);
        EXPECT_TRUE(sameTree(Value(store.Data), Value(expected), false));  // the same weeks normalised
        // A refused save must leave the file byte for byte as it was, or absent if nothing was
        // saved yet.
        EXPECT_EQ(readFile(t.path() / "records.json").value_or(""), before);
        continue;
      }
      EXPECT_TRUE(sameTree(Value(store.Data), Value(*want), false));
      EXPECT_EQ(readFile(t.path() / "records.json").value_or(""), encodeJSON(*want));
    }
  }
}

TEST(SaveCache, EditsThatLookAlikeAreNotTakenForTheSavedRecord) {
  using Edit = void (*)(Record&);
  auto entry0 = [](Record& d) -> Record& {
    return d["weeks"].get_array()[1].get_object()["entries"].get_array()[0].get_object();
  };
  // Static, so that the lambdas below can use it without a capture; one with a capture would not
  // convert to the plain function pointer Edit.
  static auto first = entry0;
  const std::pair<const char*, Edit> edits[] = {
      // Cut to 160 characters it ends in a space, which the next clean trims.
      {"text cut at its limit", [](Record& d) { first(d)["first_name"] = std::string(159, 'a') + " b"; }},
      {"space around a value", [](Record& d) { first(d)["day2_st"] = " 4"; }},
      {"number for text", [](Record& d) { first(d)["day2_st"] = 4; }},
      {"key moved to the end", [](Record& d) {
         Value v = first(d)["fica"];
         first(d).erase("fica");
         first(d)["fica"] = v;
       }},
      {"negative zero", [](Record& d) { d["weeks"].get_array()[1].get_object()["payroll_no"] = -0.0; }},
      {"week put in front", [](Record& d) {
         // Copied before the insert, which may move the list's storage. Only the ID differs from
         // the saved week.
         Value w = d["weeks"].get_array()[1];
         w.get_object()["id"] = "new";
         d["weeks"].get_array().insert(d["weeks"].get_array().begin(), w);
       }},
      {"week taken out", [](Record& d) { d["weeks"].get_array().erase(d["weeks"].get_array().begin()); }},
      {"project of a saved week gone", [](Record& d) { d["projects"].get_array()[0].get_object()["id"] = "q"; }},
      {"entries no list", [](Record& d) { d["weeks"].get_array()[1].get_object()["entries"] = "x"; }},
      {"week no record", [](Record& d) { d["weeks"].get_array()[0] = 1; }},
      {"day over 24 hours", [](Record& d) { first(d)["day1_ot"] = "20"; }},
      {"second row fails after the first is trimmed", [](Record& d) {
         first(d)["last_name"] = " Lee ";
         // The copy carries the untrimmed name as well. As its negative amount fails the week, the
         // trimmed first row must not show up in the tree.
         Value bad = first(d);
         bad.get_object()["fica"] = "-1";
         d["weeks"].get_array()[1].get_object()["entries"].get_array().push_back(bad);
       }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    test::TempDir t;
    // Both weeks are the same record, ID included, so after one is added or removed their content
    // does not tell which is which.
    Record week{{"id", "w"}, {"project_id", "p"}, {"ending", "2026-10-23"}, {"payroll_no", "1"},
                {"entries", List{*normalize(Record{{"first_name", "Ann"}, {"last_name", "Lee"},
                                                   {"classification", "Laborer"}, {"day1_st", "8"}})}}};
    Store store{Record{{"projects", List{Record{{"id", "p"}, {"name", "P"}}}}, {"employees", List()},
                       {"weeks", List{week, week}}},
                t.path()};
    // Saves the clean tree first, so that the edit meets records already remembered.
    ASSERT_TRUE(saveData(store));
    edit(store.Data);
    // The second save can still change something: the text of 161 characters is cut to 160 with a
    // space at the end, and the next clean trims it to 159. A refusal ends the loop, as there is
    // no saved result to compare.
    for (int save = 0; save < 2; ++save) {  // the edit, then the save after it
      Record expected = store.Data;
      auto want = cleanWeekByWeek(expected);
      auto got = saveData(store);
      ASSERT_EQ(got.has_value(), want.has_value());
      if (!want) {
        EXPECT_EQ(got.error().message, want.error().message);
        EXPECT_TRUE(sameTree(Value(store.Data), Value(expected), false));
        break;
      }
      EXPECT_TRUE(sameTree(Value(store.Data), Value(*want), false));
      EXPECT_EQ(readFile(t.path() / "records.json").value_or(""), encodeJSON(*want));
    }
  }
}

TEST(Normalize, KeyOrderOfTheInputChangesNothing) {
  // Entries come in allfields order, in sorted order (read from the file)
  // or any other; each key is looked for at its usual places first.
  std::mt19937 rng(5);
  const Record base = *normalize(Record{{"first_name", "Ann"}, {"last_name", "Lee"}, {"classification", "Laborer"},
                                        {"day1_st", "8"}, {"day1_ot", "2"}, {"st_rate", "30"}, {"fica", "1.5"}});
  const Value odd[] = {Value(" 7 "), Value("x"), Value(""), Value(3), Value(-1), Value("25"), Value(nullptr)};
  for (int round = 0; round < 300; ++round) {
    Record e = base;
    // The changes overlap on purpose: round 35 gets an odd value, loses a field and gains an
    // unknown key, while round 3 keeps the base as it is.
    if (round % 3) e[allfields[rng() % allfields.size()]] = odd[rng() % std::size(odd)];
    if (round % 5 == 0) e.erase(allfields[rng() % allfields.size()]);
    if (round % 7 == 0) e["note"] = "kept out";
    std::vector<std::pair<std::string, Value>> kvs;
    for (const auto& kv : e) kvs.emplace_back(kv.key(), kv.value());
    const Record sorted = *parseJSONObject(encodeJSON(e));
    std::shuffle(kvs.begin(), kvs.end(), rng);
    Record shuffled;
    for (auto& [k, v] : kvs) shuffled[k] = v;
    const auto want = calculateEntry(e);
    // The cast gives both pointers one type, which the braced list needs.
    for (const Record* other : {&sorted, const_cast<const Record*>(&shuffled)}) {
      const auto got = calculateEntry(*other);
      ASSERT_EQ(got.has_value(), want.has_value()) << encodeJSON(*other);
      if (want) {
        // Key order is compared here, so the result must come out in one fixed order however the
        // input was arranged.
        EXPECT_TRUE(sameTree(Value(*got), Value(*want)));
      } else {
        EXPECT_EQ(got.error().message, want.error().message);
      }
      const auto n = normalize(*other), m = normalize(e);
      ASSERT_EQ(n.has_value(), m.has_value());
      EXPECT_TRUE(n ? sameTree(Value(*n), Value(*m)) : n.error().message == m.error().message);
    }
  }
}

TEST(SaveCache, ImagesTellEveryDifferenceThatShowsInTheFile) {
  // Equal for boost::json, yet written differently or read differently.
  const std::pair<Value, Value> pairs[] = {
      {Value(0.0), Value(-0.0)},
      {Value(std::int64_t(1)), Value(std::uint64_t(1))},
      {Value(1), Value(1.0)},
      {test::rec(R"({"a":1,"b":2})"), test::rec(R"({"b":2,"a":1})")},
      {Value("a"), Value("a ")},
      {Value(List{Value("x")}), Value(List{Value("x"), Value("x")})},
  };
  for (const auto& [a, b] : pairs) {
    std::string image;
    // appendImage adds to the end of the string, so each pair starts from an empty one.
    appendImage(image, a);
    EXPECT_TRUE(matchesImage(a, image)) << encodeJSON(a);
    // In the last pair the second list begins with the whole of the first, so a match on the
    // shared beginning alone must not count.
    EXPECT_FALSE(matchesImage(b, image)) << encodeJSON(a) << " vs " << encodeJSON(b);
  }
}

}  // namespace
}  // namespace ww
