/*
 * Checks the line store's basic rules. It holds slots 1 to MaxLines plus a slot 0 that stays
 * blank, each slot at most kSlotWidth characters, and LastLine tracks the text. Writes cut long
 * lines and drop trailing blanks, and out-of-range slots read blank. Writes to those slots are
 * ignored, or stop the program in a KALDOR_CHECK_SLOTS build. Deleting and inserting single lines
 * shift the lines below and adjust LastLine, and BlankAll clears everything.
 */
#include "core/line_store.h"

#include <gtest/gtest.h>

namespace kaldor {
namespace {

LineStore NumberedStore(int maxLines, int lastLine) {
  LineStore store;
  store.Allocate(maxLines);
  for (int n = 1; n <= lastLine; ++n) store.WriteLine(n, "line" + std::to_string(n));
  store.LastLine = lastLine;
  return store;
}

TEST(LineStore, NewStoreIsBlank) {
  LineStore store;
  store.Allocate(4096);
  EXPECT_EQ(store.MaxLines(), 4096);
  EXPECT_EQ(store.LastLine, 0);
  for (int n : {0, 1, 2048, 4096}) {
    // Content is padded before it is compared, so the check holds whether Content returns the bare
    // text or the full-width slot.
    EXPECT_EQ(PadTo(store.Content(n), kSlotWidth), std::string(kSlotWidth, ' ')) << n;
    EXPECT_EQ(store.Length(n), 0);
  }
}

TEST(LineStore, WriteCutsAndPads) {
  LineStore store;
  store.Allocate(10);
  store.WriteLine(1, std::string(3000, 'x'));
  EXPECT_EQ(store.Content(1), std::string(kSlotWidth, 'x'));
  store.WriteLine(2, "abc");
  EXPECT_EQ(PadTo(store.Content(2), kSlotWidth), "abc" + std::string(kSlotWidth - 3, ' '));
  store.WriteLine(3, "ab  ");
  EXPECT_EQ(store.Length(3), 2);
  // CharAt counts columns from 1. Column 3 of "abc" is 'c', and columns past the text or past the
  // slot read as a blank.
  EXPECT_EQ(store.CharAt(2, 3), 'c');
  EXPECT_EQ(store.CharAt(2, 4), ' ');
  EXPECT_EQ(store.CharAt(2, 5000), ' ');
}

TEST(LineStore, OutOfRangeSlotsReadBlankAndIgnoreWrites) {
  LineStore store;
  store.Allocate(10);
#ifdef KALDOR_CHECK_SLOTS
  // The sanitizer build stops on a write outside the store.
  EXPECT_DEATH(store.WriteLine(0, "guard"), "slot 0");
  EXPECT_DEATH(store.WriteLine(11, "beyond"), "slot 11");
  EXPECT_DEATH(store.TakeLine(-3, std::string("negative")), "slot -3");
#else
  // Without the slot check, the same writes outside the store are dropped without effect.
  store.WriteLine(0, "guard");
  store.WriteLine(11, "beyond");
  store.WriteLine(-3, "negative");
#endif
  EXPECT_EQ(store.Length(0), 0);
  EXPECT_EQ(store.Length(11), 0);
  EXPECT_EQ(store.Content(-3), "");
}

TEST(LineStore, DeleteLineMovesTheRestUp) {
  LineStore store = NumberedStore(20, 10);
  store.DeleteLine(5);
  EXPECT_EQ(store.LastLine, 9);
  EXPECT_EQ(store.Content(4), "line4");
  for (int n = 5; n <= 9; ++n) EXPECT_EQ(store.Content(n), "line" + std::to_string(n + 1));
  EXPECT_EQ(store.Content(10), "");
}

TEST(LineStore, DeleteBelowTheTextKeepsLastLine) {
  LineStore store = NumberedStore(20, 3);
  // Deleting a line below the text moves nothing that holds text, so LastLine stays 3.
  store.DeleteLine(7);
  EXPECT_EQ(store.LastLine, 3);
  EXPECT_EQ(store.Content(3), "line3");
}

TEST(LineStore, InsertBlankLineMovesTheRestDown) {
  LineStore store = NumberedStore(20, 10);
  store.InsertBlankLine(4);
  EXPECT_EQ(store.LastLine, 11);
  EXPECT_EQ(store.Content(4), "line4");
  EXPECT_EQ(store.Content(5), "");
  for (int n = 6; n <= 11; ++n) EXPECT_EQ(store.Content(n), "line" + std::to_string(n - 1));
}

TEST(LineStore, InsertIntoAFullStoreDropsTheLastLine) {
  LineStore store = NumberedStore(8, 8);
  store.InsertBlankLine(0);
  EXPECT_EQ(store.LastLine, 8);
  EXPECT_EQ(store.Content(1), "");
  EXPECT_EQ(store.Content(8), "line7");
}

TEST(LineStore, BlankAllEmptiesEverySlot) {
  LineStore store = NumberedStore(8, 8);
  store.BlankAll();
  EXPECT_EQ(store.LastLine, 0);
  for (int n = 0; n <= 8; ++n) EXPECT_EQ(store.Length(n), 0);
}

TEST(StringHelpers, RTrimAndPadTo) {
  EXPECT_EQ(RTrim("ab  "), "ab");
  EXPECT_EQ(RTrim("   "), "");
  EXPECT_EQ(RTrim(" a"), " a");
  EXPECT_EQ(PadTo("abc", 5), "abc  ");
  EXPECT_EQ(PadTo("abcdef", 2), "ab");
  // A negative width gives the empty string, not an error.
  EXPECT_EQ(PadTo("abc", -1), "");
}

}  // namespace
}  // namespace kaldor
