// Typing a command's result (the sum of a block) through the typing path: in overwrite mode a
// table border widens by the whole result, as for a typed letter.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/command_table.h"
#include "core/editing_commands.h"
#include "core/editor.h"
#include "script/scripted_ui.h"
#include "tables/tables.h"
#include "tests/unit/tables_box_text.h"

namespace kaldor {
namespace {

using tables::testing::Dos;

class TypeTextTest : public ::testing::Test {
 protected:
  ScriptedUi ui;
  Editor e{ui, Commands()};
  void SetUp() override {
    const auto folder = std::filesystem::temp_directory_path() / "kaldor-tables-type-text";
    std::filesystem::create_directories(folder);
    StartHeadless(e, Settings{}, 80, 25, folder.string(), "");
    e.Lines.WriteLine(1, Dos("┌──┬──┐"));
    e.Lines.WriteLine(2, Dos("│ab│cd│"));
    e.Lines.WriteLine(3, Dos("└──┴──┘"));
    e.state.CursorRow = 2;
    e.state.CursorCol = 4;  // on the inner border
  }
};

TEST_F(TypeTextTest, OverwriteOntoABorderWidensByTheWholeText) {
  e.state.InsertMode = false;
  // Five characters widen the left cell by five: each border line gains five ─, and the cursor
  // ends at 4 + 5 = 9.
  editing::TypeText(e, "-12.5");
  EXPECT_EQ(e.Lines.Content(1), Dos("┌───────┬──┐"));
  EXPECT_EQ(e.Lines.Content(2), Dos("│ab-12.5│cd│"));
  EXPECT_EQ(e.Lines.Content(3), Dos("└───────┴──┘"));
  EXPECT_EQ(e.AbsCol(), 9);
  EXPECT_TRUE(e.state.Modified);
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(TypeTextTest, OverwriteAwayFromABorderOverwrites) {
  e.state.InsertMode = false;
  e.state.CursorCol = 2;
  // Column 2 is a letter, so xyz overwrites a, b and the inner │ without widening anything.
  editing::TypeText(e, "xyz");
  EXPECT_EQ(e.Lines.Content(2), Dos("│xyzcd│"));
  EXPECT_EQ(e.Lines.Content(1), Dos("┌──┬──┐"));
}

TEST_F(TypeTextTest, InsertModeInserts) {
  e.state.InsertMode = true;
  editing::TypeText(e, "42");
  EXPECT_EQ(e.Lines.Content(2), Dos("│ab42│cd│"));
  EXPECT_EQ(e.Lines.Content(1), Dos("┌──┬──┐"));
}

TEST_F(TypeTextTest, FlexibleTablesOffOverwritesTheBorder) {
  e.state.InsertMode = false;
  e.settings.FlexibleTables = false;
  // With flexible tables off, 7 replaces the border like any other character.
  editing::TypeText(e, "7");
  EXPECT_EQ(e.Lines.Content(2), Dos("│ab7cd│"));
}

}  // namespace
}  // namespace kaldor
