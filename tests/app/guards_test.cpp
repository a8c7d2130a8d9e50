/*
 * Checks the guards that stand between an edited form and the stored records. One group decides
 * whether the boxes differ from what was shown, another words the questions and title lines about
 * a record, and replaceQuestion with replaceTarget turns a changed name into a choice and then
 * into the index to save at. The rest covers the question before a worker is removed and the
 * shortening of long lists. Only the worker question needs a Store; the others work on plain form
 * values and text.
 */
#include "app/guards.h"

#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/json.h"
#include "store/store.h"

namespace ww {
namespace {

TEST(Guards, AChangeIsATrimmedDifferenceOfAnyBox) {
  struct Case {
    FormValues shown, now;
    bool changed;
  };
  // A box missing on either side counts as an empty one, which is why a new empty box is no change
  // while a vanished box that held "a" is.
  const Case cases[] = {
      {{{"name", "Harbor"}}, {{"name", "Harbor"}}, false},
      {{{"name", "Harbor"}}, {{"name", " Harbor  "}}, false},
      {{{"name", "Harbor"}}, {{"name", "Harbour"}}, true},
      {{{"name", ""}}, {{"name", "x"}}, true},
      {{}, {{"name", ""}}, false},                // a box the page did not show, empty
      {{{"name", "a"}}, {}, true},                // a box gone that held text
      {{{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "3"}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(formChanged(c.shown, c.now), c.changed);
}

TEST(Guards, QuestionsAndLinesNameTheRecord) {
  EXPECT_TRUE(saveChangesQuestion("Harbor Pump Station").starts_with("Save changes to Harbor Pump Station?\r\n"));
  // The flag for a new record wins over a name passed with it, as the new week below shows. A
  // stored record without a name falls back to "this" and its kind.
  EXPECT_EQ(changesSubject(FormKind::Project, true, ""), "the new project");
  EXPECT_EQ(changesSubject(FormKind::Official, false, ""), "this certifying official");
  EXPECT_EQ(changesSubject(FormKind::Employee, false, "Marco Ruiz"), "Marco Ruiz");
  EXPECT_EQ(changesSubject(FormKind::Week, true, "the week ending 2026-12-25"), "the new week");
  EXPECT_EQ(recordName(FormKind::Week, {{"ending", "2026-12-18"}}), "the week ending 2026-12-18");
  EXPECT_EQ(editingLine(FormKind::Project, true, ""), "New project");
  EXPECT_EQ(editingLine(FormKind::Employee, true, "x"), "New employee");
  // Here an empty name is enough to make the line say new, even though the flag says the record is
  // not.
  EXPECT_EQ(editingLine(FormKind::Rate, false, ""), "New wage rate");
  EXPECT_EQ(editingLine(FormKind::Project, false, "Harbor Pump Station"), "Editing: Harbor Pump Station");
  EXPECT_EQ(recordName(FormKind::Employee, {{"first_name", " Marco "}, {"last_name", "Ruiz"}}), "Marco Ruiz");
  EXPECT_EQ(recordName(FormKind::Rate, {{"rate_classification", "Laborer"}}), "Laborer");
}

TEST(Guards, ASaveOverAStoredRecordWithAnotherNameAsksReplaceOrNew) {
  const FormValues marco{{"first_name", "Marco"}, {"last_name", "Ruiz"}, {"st_rate", "30"}};
  FormValues tyler = marco;
  tyler["first_name"] = "Tyler";
  tyler["last_name"] = "Benally";
  const auto q = replaceQuestion(FormKind::Employee, marco, tyler);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->text,
            "Replace Marco Ruiz with Tyler Benally?\r\n\r\nYes replaces Marco Ruiz, No saves Tyler Benally as a "
            "new employee, Cancel goes back.");
  // The question hangs on the name alone, so a raise from 30 to 32 goes through without one.
  FormValues raised = marco;
  raised["st_rate"] = "32";
  EXPECT_FALSE(replaceQuestion(FormKind::Employee, marco, raised));  // same name: a plain edit
  FormValues emptied = marco;
  emptied["first_name"] = "";
  EXPECT_FALSE(replaceQuestion(FormKind::Employee, marco, emptied));  // the save refuses it itself
  EXPECT_FALSE(replaceQuestion(FormKind::Project, {}, {{"name", "Harbor"}}));  // a new record
  // A week ending typed as month/day/year is the date it stands for.
  EXPECT_FALSE(replaceQuestion(FormKind::Week, {{"ending", "2026-10-23"}}, {{"ending", "10/23/26"}}));
  // 10/23/26 equals the stored 2026-10-23 once read as a date, but 10/30/26 is another week and
  // has to ask.
  EXPECT_TRUE(replaceQuestion(FormKind::Week, {{"ending", "2026-10-23"}}, {{"ending", "10/30/26"}}));

  // The index 2 is kept for a replacement, and -1 stands for a new record. Cancel gives no value
  // at all, so a caller must test for that before using the result as an index.
  EXPECT_EQ(replaceTarget(ReplaceChoice::Replace, 2), 2);
  EXPECT_EQ(replaceTarget(ReplaceChoice::SaveNew, 2), -1);
  EXPECT_EQ(replaceTarget(ReplaceChoice::Cancel, 2), std::nullopt);
}

TEST(Guards, RemoveWorkerNamesTheRowAndItsHours) {
  Store store;
  auto data = parseJSONObject(embeddedAsset("sample.json"));
  ASSERT_TRUE(data);
  store.Data = std::move(*data);
  const std::string q = removeWorkerQuestion(store, 0, 0);
  EXPECT_TRUE(q.starts_with("Remove Alex Sample (Electrician) with ")) << q;
  EXPECT_NE(q.find(" hours from the week ending 2026-10-23?"), std::string::npos) << q;
  // A row or week index past the end gives an empty question instead of reading outside the lists.
  EXPECT_EQ(removeWorkerQuestion(store, 0, 9), "");
  EXPECT_EQ(removeWorkerQuestion(store, 5, 0), "");
}

TEST(Guards, LongListsEndInHowManyMore) {
  // Exactly three lines fit a limit of 3, and a closing newline does not count as a fourth. With
  // five lines and a limit of 2, two stay and the last line reports 5 - 2 = 3 more.
  EXPECT_EQ(capLines("a\nb\nc", 3, "R.txt"), "a\nb\nc");
  EXPECT_EQ(capLines("a\nb\nc\n", 3, "R.txt"), "a\nb\nc\n");
  EXPECT_EQ(capLines("a\nb\nc\nd\ne", 2, "R.txt"), "a\nb\nand 3 more; see R.txt");
}

}  // namespace
}  // namespace ww
