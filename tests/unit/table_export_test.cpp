// Box tables read as grids and written as CSV, TSV, Markdown and HTML; malformed drawings and
// their messages; CSV drawn as a box table and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dos866.h"
#include "tables/csv_import.h"
#include "tables/grid.h"
#include "tables/table_formats.h"

namespace kaldor::tables {
namespace {

// Text lines written in UTF-8, held as Dos866.
struct Text {
  // Each line is held as Dos866 bytes, one byte per column, so the column numbers the table code
  // reports match the string offsets here.
  std::vector<std::string> lines;
  // Converts each UTF-8 line once, up front, so the tables below can be written readably while the
  // finder sees the same bytes the editor would hold.
  explicit Text(const std::vector<std::string>& utf8) {
    for (const std::string& l : utf8) lines.push_back(DisplayUtf8ToDos(l));
  }
  // Line numbers are 1-based, so line n reads lines[n - 1]; the lambda holds this, so the Text
  // must outlive every LineSource taken from it.
  LineSource Source() const {
    return [this](int n) -> std::string_view { return lines[static_cast<size_t>(n - 1)]; };
  }
  // The number of the last line equals the line count because numbering starts at 1; the finder is
  // given it to know where the text ends.
  int Last() const { return static_cast<int>(lines.size()); }
};

// One well-formed drawing together with the text each writer must give for it, so a single case
// checks the grid reading and all three formats at once.
struct DrawnCase {
  const char* name;
  std::vector<std::string> lines;
  // A 1-based line and column that fall inside the table; it may be any cell or the frame, since
  // the whole table is found from there.
  int line, col;  // a place inside the table
  // EachLine turns every text line between frame lines into its own row; MergeBetweenRules joins
  // all lines between two rules into one row, keeping the line breaks in its cells.
  RowMode mode;
  // CSV ends every record with \r\n and quotes a value holding a comma, a quote or a line break,
  // doubling any quote inside it: "q" is written as """q""".
  const char* csv;
  // Markdown always takes the first row as its head, joins a cell's lines with a space and escapes
  // a pipe as \|; it has no spans, so a spanned cell's place is left empty.
  const char* markdown;
  // HTML escapes & < > and the double quote, writes a cell's line breaks as <br>, and carries
  // spans as colspan and rowspan attributes; a table with no body rows gets no tbody.
  const char* html;
};

// Each case is run once by the parameterised DrawnTable test; the name is only used in failure
// messages.
const DrawnCase kDrawn[] = {
    {"single lines, one header rule, text beside",
     {"Итоги ┌────┬─────┐ за год",
      "      │Имя │Кол. │",
      "      ├────┼─────┤ примечание",
      "      │a,b │1    │",
      "      │\"q\" │     │",
      "      └────┴─────┘"},
     4, 9, RowMode::EachLine,
     "Имя,Кол.\r\n\"a,b\",1\r\n\"\"\"q\"\"\",\r\n",
     "| Имя | Кол. |\n| --- | --- |\n| a,b | 1 |\n| \"q\" |  |\n",
     "<table>\n<thead>\n<tr><th>Имя</th><th>Кол.</th></tr>\n</thead>\n<tbody>\n"
     "<tr><td>a,b</td><td>1</td></tr>\n<tr><td>&quot;q&quot;</td><td></td></tr>\n</tbody>\n</table>\n"},
    {"double lines with a single header rule and rules between all rows",
     {"╔═══╦═══╗",
      "║ A ║ B ║",
      "╟───╫───╢",
      "║ 1 ║ 2 ║",
      "╠═══╬═══╣",
      "║ 3 ║a|b║",
      "╚═══╩═══╝"},
     2, 2, RowMode::EachLine,
     "A,B\r\n1,2\r\n3,a|b\r\n",
     "| A | B |\n| --- | --- |\n| 1 | 2 |\n| 3 | a\\|b |\n",
     "<table>\n<thead>\n<tr><th>A</th><th>B</th></tr>\n</thead>\n<tbody>\n"
     "<tr><td>1</td><td>2</td></tr>\n<tr><td>3</td><td>a|b</td></tr>\n</tbody>\n</table>\n"},
    {"mixed: single frame, double header rule ╞═╪═╡, a colspan across a missing column line",
     {"╒══════╤═══╤═══╕",
      "│ Year │ Q1│ Q2│",
      "╞══════╪═══╪═══╡",
      "│ 1995 │ 10│ 20│",
      "├──────┴───┴───┤",
      "│ <all> & more │",
      "└──────────────┘"},
     6, 5, RowMode::EachLine,
     "Year,Q1,Q2\r\n1995,10,20\r\n<all> & more,,\r\n",
     "| Year | Q1 | Q2 |\n| --- | --- | --- |\n| 1995 | 10 | 20 |\n| <all> & more |  |  |\n",
     "<table>\n<thead>\n<tr><th>Year</th><th>Q1</th><th>Q2</th></tr>\n</thead>\n<tbody>\n"
     "<tr><td>1995</td><td>10</td><td>20</td></tr>\n<tr><td colspan=\"3\">&lt;all&gt; &amp; more</td></tr>\n"
     "</tbody>\n</table>\n"},
    {"╓─╥─╖ frame, no header rule: the first row is the header; empty cells",
     {"╓───╥───╖",
      "║ x ║   ║",
      "║   ║ y ║",
      "╙───╨───╜"},
     3, 3, RowMode::EachLine,
     "x,\r\n,y\r\n",
     "| x |  |\n| --- | --- |\n|  | y |\n",
     "<table>\n<thead>\n<tr><th>x</th><th></th></tr>\n</thead>\n<tbody>\n<tr><td></td><td>y</td></tr>\n"
     "</tbody>\n</table>\n"},
    {"cells of several lines, merged between rules; a header of two lines",
     {"┌──────┬───────┐",
      "│Name  │Amount │",
      "│      │in RUB │",
      "╞══════╪═══════╡",
      "│Ivanov│100    │",
      "│Ivan  │       │",
      "├──────┼───────┤",
      "│Petrov│200    │",
      "└──────┴───────┘"},
     5, 3, RowMode::MergeBetweenRules,
     "Name,\"Amount\r\nin RUB\"\r\n\"Ivanov\r\nIvan\",100\r\nPetrov,200\r\n",
     "| Name | Amount in RUB |\n| --- | --- |\n| Ivanov Ivan | 100 |\n| Petrov | 200 |\n",
     "<table>\n<thead>\n<tr><th>Name</th><th>Amount<br>in RUB</th></tr>\n</thead>\n<tbody>\n"
     "<tr><td>Ivanov<br>Ivan</td><td>100</td></tr>\n<tr><td>Petrov</td><td>200</td></tr>\n</tbody>\n</table>\n"},
    {"the same table line by line: the header's two lines join in Markdown",
     {"┌──────┬───────┐",
      "│Name  │Amount │",
      "│      │in RUB │",
      "╞══════╪═══════╡",
      "│Petrov│200    │",
      "└──────┴───────┘"},
     2, 3, RowMode::EachLine,
     "Name,Amount\r\n,in RUB\r\nPetrov,200\r\n",
     "| Name | Amount in RUB |\n| --- | --- |\n| Petrov | 200 |\n",
     "<table>\n<thead>\n<tr><th>Name</th><th>Amount</th></tr>\n<tr><th></th><th>in RUB</th></tr>\n</thead>\n"
     "<tbody>\n<tr><td>Petrov</td><td>200</td></tr>\n</tbody>\n</table>\n"},
    {"one cell",
     {"┌┐", "││", "└┘"},
     2, 1, RowMode::EachLine,
     "\"\"\r\n",
     "|  |\n| --- |\n",
     "<table>\n<thead>\n<tr><th></th></tr>\n</thead>\n</table>\n"},
    // A rule drawn across only some of the columns: the cell whose part of it is missing spans
    // the rows on both sides, its value in the first of them.
    {"a rule across two of three columns: a rowspan",
     {"┌────┬─────┬────┐",
      "│ A  │ B   │ C  │",
      "├────┼─────┼────┤",
      "│ x  │ 1   │ 2  │",
      "│    ├─────┼────┤",
      "│    │ 3   │ 4  │",
      "└────┴─────┴────┘"},
     4, 3, RowMode::EachLine,
     "A,B,C\r\nx,1,2\r\n,3,4\r\n",
     "| A | B | C |\n| --- | --- | --- |\n| x | 1 | 2 |\n|  | 3 | 4 |\n",
     "<table>\n<thead>\n<tr><th>A</th><th>B</th><th>C</th></tr>\n</thead>\n<tbody>\n"
     "<tr><td rowspan=\"2\">x</td><td>1</td><td>2</td></tr>\n<tr><td>3</td><td>4</td></tr>\n</tbody>\n</table>\n"},
    {"rows merged between rules: the spanning cell holds its lines on both sides of the rule",
     {"┌────┬─────┬────┐",
      "│ A  │ B   │ C  │",
      "├────┼─────┼────┤",
      "│ x  │ 1   │ 2  │",
      "│ y  │ 1b  │    │",
      "│ z  ├─────┼────┤",
      "│    │ 3   │ 4  │",
      "└────┴─────┴────┘"},
     4, 3, RowMode::MergeBetweenRules,
     "A,B,C\r\n\"x\r\ny\r\nz\",\"1\r\n1b\",2\r\n,3,4\r\n",
     "| A | B | C |\n| --- | --- | --- |\n| x y z | 1 1b | 2 |\n|  | 3 | 4 |\n",
     "<table>\n<thead>\n<tr><th>A</th><th>B</th><th>C</th></tr>\n</thead>\n<tbody>\n"
     "<tr><td rowspan=\"2\">x<br>y<br>z</td><td>1<br>1b</td><td>2</td></tr>\n<tr><td>3</td><td>4</td></tr>\n"
     "</tbody>\n</table>\n"},
    {"the same table line by line: each line a row, the spanning cell over the rows beside the rule",
     {"┌────┬─────┬────┐",
      "│ A  │ B   │ C  │",
      "├────┼─────┼────┤",
      "│ x  │ 1   │ 2  │",
      "│ y  │ 1b  │    │",
      "│ z  ├─────┼────┤",
      "│    │ 3   │ 4  │",
      "└────┴─────┴────┘"},
     4, 3, RowMode::EachLine,
     "A,B,C\r\nx,1,2\r\n\"y\r\nz\",1b,\r\n,3,4\r\n",
     "| A | B | C |\n| --- | --- | --- |\n| x | 1 | 2 |\n| y z | 1b |  |\n|  | 3 | 4 |\n",
     "<table>\n<thead>\n<tr><th>A</th><th>B</th><th>C</th></tr>\n</thead>\n<tbody>\n"
     "<tr><td>x</td><td>1</td><td>2</td></tr>\n<tr><td rowspan=\"2\">y<br>z</td><td>1b</td><td></td></tr>\n"
     "<tr><td>3</td><td>4</td></tr>\n</tbody>\n</table>\n"},
    {"double lines, the rule missing under the right cell; no header rule: the head holds the "
     "rows the first row's cells span",
     {"╔═══╦═══╗",
      "║ a ║ b ║",
      "╠═══╣   ║",
      "║ c ║   ║",
      "╚═══╩═══╝"},
     2, 2, RowMode::EachLine,
     "a,b\r\nc,\r\n",
     "| a | b |\n| --- | --- |\n| c |  |\n",
     "<table>\n<thead>\n<tr><th>a</th><th rowspan=\"2\">b</th></tr>\n<tr><th>c</th></tr>\n</thead>\n</table>\n"},
    {"mixed lines: a header with a rowspan and a colspan, a body cell spanning rows beside a colspan",
     {"╒══════╤═════════╕",
      "│ Name │ Amount  │",
      "│      ├────┬────┤",
      "│      │ RUB│ USD│",
      "╞══════╪════╪════╡",
      "│ Ivan │ 10 │ 2  │",
      "├──────┼────┴────┤",
      "│ Petr │ none    │",
      "│      ├────┬────┤",
      "│      │ 5  │ 1  │",
      "╘══════╧════╧════╛"},
     6, 3, RowMode::EachLine,
     "Name,Amount,\r\n,RUB,USD\r\nIvan,10,2\r\nPetr,none,\r\n,5,1\r\n",
     "| Name | RUB | USD |\n| --- | --- | --- |\n| Ivan | 10 | 2 |\n| Petr | none |  |\n|  | 5 | 1 |\n",
     "<table>\n<thead>\n<tr><th rowspan=\"2\">Name</th><th colspan=\"2\">Amount</th></tr>\n"
     "<tr><th>RUB</th><th>USD</th></tr>\n</thead>\n<tbody>\n<tr><td>Ivan</td><td>10</td><td>2</td></tr>\n"
     "<tr><td rowspan=\"2\">Petr</td><td colspan=\"2\">none</td></tr>\n<tr><td>5</td><td>1</td></tr>\n"
     "</tbody>\n</table>\n"},
    {"one cell spanning two columns and two rows",
     {"┌───┬───┬───┐",
      "│ a │ b │ c │",
      "├───┴───┼───┤",
      "│ big   │ 1 │",
      "│       ├───┤",
      "│       │ 2 │",
      "└───────┴───┘"},
     4, 2, RowMode::MergeBetweenRules,
     "a,b,c\r\nbig,,1\r\n,,2\r\n",
     "| a | b | c |\n| --- | --- | --- |\n| big |  | 1 |\n|  |  | 2 |\n",
     "<table>\n<thead>\n<tr><th>a</th><th>b</th><th>c</th></tr>\n</thead>\n<tbody>\n"
     "<tr><td colspan=\"2\" rowspan=\"2\">big</td><td>1</td></tr>\n<tr><td>2</td></tr>\n</tbody>\n</table>\n"},
};

// The fixture carries no state of its own; each run gets one DrawnCase through GetParam.
class DrawnTable : public ::testing::TestWithParam<DrawnCase> {};

// Reads the table around the case's place, then writes the same grid three times, so any
// difference between formats lies in the writers, not in the reading.
TEST_P(DrawnTable, ExportsEveryFormat) {
  const DrawnCase& c = GetParam();
  const Text text(c.lines);
  // The arguments are the line source, the last line number, the 1-based place and the row mode;
  // the result holds either a table or an error.
  const GridResult found = FindTableAt(text.Source(), text.Last(), c.line, c.col, c.mode);
  // On failure the error is turned into its message text, so a broken case names the line and
  // column where reading stopped.
  ASSERT_TRUE(found.table) << GridErrorText(found.error);
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Csv), c.csv);
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Markdown), c.markdown);
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Html), c.html);
}

// Builds one test per kDrawn entry under the Tables prefix.
INSTANTIATE_TEST_SUITE_P(Tables, DrawnTable, ::testing::ValuesIn(kDrawn));

// In MergeBetweenRules the first row's cells hold two lines each; TSV puts a space where CSV would
// keep the line break.
TEST(TableExport, TsvSeparatesByTabsAndFlattensLineBreaks) {
  const Text text({"┌───┬───┐", "│a  │b c│", "│d  │   │", "├───┼───┤", "│e  │f  │", "└───┴───┘"});
  const GridResult found = FindTableAt(text.Source(), text.Last(), 2, 2, RowMode::MergeBetweenRules);
  ASSERT_TRUE(found.table);
  // Worked through: the left cell's lines "a" and "d" become "a d"; the right cell's lines "b c"
  // and a blank one give just "b c", with no trailing space; the rows end in \r\n.
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Tsv), "a d\tb c\r\ne\tf\r\n");
}

// A place on the frame itself counts as inside the table; a place in the text beside the table
// does not.
TEST(TableExport, TheCursorOnTheFrameOrOutsideIt) {
  const Text text({"     ┌─┬─┐", "text │1│2│", "     └─┴─┘"});
  EXPECT_TRUE(FindTableAt(text.Source(), text.Last(), 1, 6, RowMode::EachLine).table);   // the corner
  EXPECT_TRUE(FindTableAt(text.Source(), text.Last(), 3, 10, RowMode::EachLine).table);  // the last corner
  const GridResult outside = FindTableAt(text.Source(), text.Last(), 2, 2, RowMode::EachLine);
  EXPECT_FALSE(outside.table);
  EXPECT_EQ(outside.error.problem, GridProblem::NoTable);
  // The message for NoTable names no line or column, unlike the errors of a broken drawing.
  EXPECT_EQ(GridErrorText(outside.error), "Курсор не в таблице");
}

// The first line's lone ┌ starts no frame and produces no entry, not even an error; the tables
// come back ordered by their top line, then left to right.
TEST(TableExport, FindsEveryTableInOrderAndSkipsLoneCorners) {
  const Text text({"┌ a corner alone", "┌─┐  ╔═╗", "│1│  ║2║", "└─┘  ╚═╝", "", "  ┌──┐", "  │34│", "  └──┘"});
  const std::vector<GridResult> all = FindAllTables(text.Source(), text.Last(), RowMode::EachLine);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(WriteTable(*all[0].table, TableFormat::Csv), "1\r\n");
  EXPECT_EQ(WriteTable(*all[1].table, TableFormat::Csv), "2\r\n");
  EXPECT_EQ(WriteTable(*all[2].table, TableFormat::Csv), "34\r\n");
}

// One malformed drawing with the problem expected, the place it is reported at, and the full
// message text.
struct BrokenCase {
  const char* name;
  std::vector<std::string> lines;
  RowMode mode;
  GridProblem problem;
  // The 1-based line and column where the fault is reported, which is the same pair the message
  // repeats.
  int line, col;
  const char* message;
};

const BrokenCase kBroken[] = {
    {"a gap in the bottom border",
     {"┌───┐", "│ a │", "└─ ─┘"}, RowMode::EachLine, GridProblem::BrokenFrame, 3, 3,
     "Таблица нарушена в строке 3, колонке 3: рамка не замкнута"},
    {"the right border missing on a row",
     {"┌───┐", "│ a  ", "└───┘"}, RowMode::EachLine, GridProblem::BrokenFrame, 2, 5,
     "Таблица нарушена в строке 2, колонке 5: рамка не замкнута"},
    {"a rule that stops short of the right border",
     {"┌───┐", "│ a │", "├── │", "│ b │", "└───┘"}, RowMode::EachLine, GridProblem::BrokenRule, 3, 4,
     "Таблица нарушена в строке 3, колонке 4: линия между строками оборвана"},
    {"a column line that stops inside the table, with no rule under it",
     {"┌──┬──┐", "│ a│b │", "│ c  d│", "└──┴──┘"}, RowMode::EachLine, GridProblem::BrokenColumn, 3, 4,
     "Таблица нарушена в строке 3, колонке 4: линия столбца оборвана"},
    {"a junction joined to nothing inside a row of text",
     {"┌───┬───┐", "│ a │ b │", "│   ├   │", "│   │ c │", "└───┴───┘"}, RowMode::EachLine,
     GridProblem::StrayBoxChar, 3, 5, "Таблица нарушена в строке 3, колонке 5: лишний знак рамки внутри строки"},
    {"a rule across some of the columns that stops inside a cell",
     {"┌───┬───┐", "│ a │ b │", "│   ├── │", "│   │ c │", "└───┴───┘"}, RowMode::EachLine,
     GridProblem::BrokenRule, 3, 8, "Таблица нарушена в строке 3, колонке 8: линия между строками оборвана"},
    {"a piece of rule left of a junction, stopping inside the cell",
     {"┌──┬──┐", "│ab│cd│", "│ ─┼──┤", "│  │34│", "└──┴──┘"}, RowMode::EachLine,
     GridProblem::BrokenRule, 3, 2, "Таблица нарушена в строке 3, колонке 2: линия между строками оборвана"},
    {"the left frame turning into a rule that is not there",
     {"┌──┬──┐", "│ab│cd│", "├ a│  │", "│12│34│", "└──┴──┘"}, RowMode::EachLine,
     GridProblem::BrokenRule, 3, 2, "Таблица нарушена в строке 3, колонке 2: линия между строками оборвана"},
    {"a rule that starts inside a cell",
     {"┌───┬───┐", "│ a │ b │", "│   │ ──┤", "│   │ c │", "└───┴───┘"}, RowMode::MergeBetweenRules,
     GridProblem::BrokenRule, 3, 6, "Таблица нарушена в строке 3, колонке 6: линия между строками оборвана"},
    {"a partial rule whose column line does not go on below it",
     {"┌───┬───┐", "│ a │ b │", "│   ├───┤", "│   c   │", "└───────┘"}, RowMode::EachLine,
     GridProblem::BrokenColumn, 4, 5, "Таблица нарушена в строке 4, колонке 5: линия столбца оборвана"},
    {"a partial rule whose column line does not go on above it",
     {"┌───────┐", "│ a   b │", "│   ├───┤", "│   │ c │", "└───┴───┘"}, RowMode::MergeBetweenRules,
     GridProblem::BrokenColumn, 2, 5, "Таблица нарушена в строке 2, колонке 5: линия столбца оборвана"},
    {"a partial rule whose junction is beside the column line",
     {"┌───┬───┐", "│ a │ b │", "│  ├────┤", "│   │ c │", "└───┴───┘"}, RowMode::EachLine,
     GridProblem::BrokenColumn, 2, 4, "Таблица нарушена в строке 2, колонке 4: линия столбца оборвана"},
    {"a rule under the left cell only, the column line stopping there: a cell that is no rectangle",
     {"┌───┬───┐", "│ a │ b │", "├───┤   │", "│ c   d │", "└───────┘"}, RowMode::MergeBetweenRules,
     GridProblem::BrokenColumn, 4, 5, "Таблица нарушена в строке 4, колонке 5: линия столбца оборвана"},
    {"a corner inside a cell",
     {"┌─────┐", "│ a┌b │", "└─────┘"}, RowMode::EachLine, GridProblem::StrayBoxChar, 2, 4,
     "Таблица нарушена в строке 2, колонке 4: лишний знак рамки внутри строки"},
    {"lines of one row between rules whose column lines differ",
     {"┌───┬───┐", "│ a │ b │", "│ c   d │", "└───┴───┘"}, RowMode::MergeBetweenRules, GridProblem::BrokenColumn, 3, 5,
     "Таблица нарушена в строке 3, колонке 5: линия столбца оборвана"},
};

// The fixture carries no state; each run gets one BrokenCase.
class BrokenGrid : public ::testing::TestWithParam<BrokenCase> {};

// Checks that the error is reported both when the cursor names the table and when the whole text
// is scanned.
TEST_P(BrokenGrid, NamesTheLineAndColumn) {
  const BrokenCase& c = GetParam();
  const Text text(c.lines);
  // The fixed place 2, 2 is just inside the top-left corner in every case, so only the drawing
  // decides the outcome.
  const GridResult found = FindTableAt(text.Source(), text.Last(), 2, 2, c.mode);
  ASSERT_FALSE(found.table) << c.name;
  EXPECT_EQ(found.error.problem, c.problem) << c.name;
  EXPECT_EQ(found.error.line, c.line) << c.name;
  EXPECT_EQ(found.error.col, c.col) << c.name;
  EXPECT_EQ(GridErrorText(found.error), c.message) << c.name;
  // The whole text: the broken table is given with its error, never in part.
  const std::vector<GridResult> all = FindAllTables(text.Source(), text.Last(), c.mode);
  // A broken table still yields exactly one entry, so a caller scanning the whole text learns of
  // it rather than missing it.
  ASSERT_EQ(all.size(), 1u) << c.name;
  // The entry holds no table, only the error; half of a broken table is never exported.
  EXPECT_FALSE(all.front().table) << c.name;
}

// Builds one test per kBroken entry under the Tables prefix.
INSTANTIATE_TEST_SUITE_P(Tables, BrokenGrid, ::testing::ValuesIn(kBroken));

// The rule ├───┴───┤ closes the column line, so the rows below have a single cell spanning both
// columns.
TEST(TableExport, MergedRowsKeepTheirColspan) {
  const Text text({"┌───┬───┐", "│ a │ b │", "├───┴───┤", "│ c   d │", "│ e   f │", "└───────┘"});
  const GridResult found = FindTableAt(text.Source(), text.Last(), 2, 2, RowMode::MergeBetweenRules);
  ASSERT_TRUE(found.table);
  // The spanning cell's value goes in the first column and the spanned column is left empty; the
  // inner spaces of "c   d" are kept, and its two lines make one quoted value.
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Csv), "a,b\r\n\"c   d\r\ne   f\",\r\n");
  // The row above the table's only rule counts as the header.
  EXPECT_EQ(found.table->headerRows, 1);
}

TEST(TableExport, AColumnLineMeetsABorderOrRuleWithoutAJunction) {
  // Drawn down from a border in the window's top row, a line gets no ┬ (the drawing keys look
  // only at visible neighbours); it still meets the border and the rule.
  const Text text({"┌─────┐", "│ a│b │", "├─────┤", "│ c│d │", "└─────┘"});
  // The column line under ┌─────┐ starts with a plain │ right below the border, and it meets
  // ├─────┤ with no ┼ either.
  const GridResult found = FindTableAt(text.Source(), text.Last(), 2, 2, RowMode::EachLine);
  ASSERT_TRUE(found.table) << GridErrorText(found.error);
  // Both rows split into two cells, so the missing junctions do not merge them.
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Csv), "a,b\r\nc,d\r\n");
}

// Each case is a pair of rules on neighbouring text lines, once as a partial then a full rule,
// once as two partial rules, and once with a cell between them.
TEST(TableExport, TwoRulesOnNeighbouringLinesMakeNoRowUnlessACellLiesBetweenThem) {
  struct Case {
    std::vector<std::string> lines;
    const char* csv;
  };
  const Case cases[] = {
      // A partial rule, then a full one: the spanning cell ends at the full rule, no empty row.
      {{"┌───┬───┐", "│ a │ b │", "│   ├───┤", "├───┼───┤", "│ c │ d │", "└───┴───┘"}, "a,b\r\nc,d\r\n"},
      {{"┌───┬───┐", "│ a │ b │", "├───┤   │", "├───┼───┤", "│ c │ d │", "└───┴───┘"}, "a,b\r\nc,d\r\n"},
      // Two partial rules side by side, one line apart: the cells overlap by a band of rows.
      {{"┌───┬───┐", "│ a │ b │", "├───┤   │", "│   ├───┤", "│ c │ d │", "└───┴───┘"}, "a,b\r\nc,\r\n,d\r\n"},
      // A cell that lies only between two rules on neighbouring lines: its own row, the columns
      // ruled on both lines empty beside it.
      {{"┌───┬───┬───┐", "│ a │ b │ e │", "├───┼───┤   │", "├───┤ q ├───┤", "├───┼───┼───┤", "│ c │ d │ f │",
        "└───┴───┴───┘"},
       "a,b,e\r\n,q,\r\nc,d,f\r\n"},
  };
  // The row mode must not matter here: every row holds one text line, so both modes must give the
  // same CSV.
  for (const Case& c : cases) {
    // The Text is rebuilt inside the loop; its LineSource is only used within the same iteration.
    for (RowMode mode : {RowMode::EachLine, RowMode::MergeBetweenRules}) {
      const Text text(c.lines);
      const GridResult found = FindTableAt(text.Source(), text.Last(), 2, 2, mode);
      ASSERT_TRUE(found.table) << GridErrorText(found.error);
      // The two rule lines are printed on failure so the failing case can be told apart.
      EXPECT_EQ(WriteTable(*found.table, TableFormat::Csv), c.csv) << c.lines[2] << c.lines[3];
    }
  }
}

TEST(TableExport, ARuleDrawnFromAColumnLineStartsWithACross) {
  // Drawn from a column line, a rule turns it into ┼, whose stroke into the cell beside it
  // stands alone; drawn from the frame, the frame's stroke points out of the table.
  const Text inward({"┌──┬──┐", "│ab│cd│", "│  ┼──┤", "│  │34│", "└──┴──┘"});
  // Inward case: ┼ sits where a column line was, and its stroke to the left ends in the left cell
  // without making a rule there.
  GridResult found = FindTableAt(inward.Source(), inward.Last(), 2, 2, RowMode::EachLine);
  ASSERT_TRUE(found.table) << GridErrorText(found.error);
  // The left cell spans both rows with "ab" as its value, so the second row's left column is
  // empty: ",34".
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Csv), "ab,cd\r\n,34\r\n");
  // Outward case: ┼ replaces the left frame's │, and its left stroke points outside the table.
  const Text outward({"┌──┬──┐", "│ab│cd│", "┼──┤  │", "│12│34│", "└──┴──┘"});
  // The row mode is MergeBetweenRules here, so the right cell's lines above and below the partial
  // rule join.
  found = FindTableAt(outward.Source(), outward.Last(), 2, 2, RowMode::MergeBetweenRules);
  ASSERT_TRUE(found.table) << GridErrorText(found.error);
  // The right cell spans both rows; its lines "cd", the blank line beside the rule and "34" become
  // one quoted value, and the lower row gives "12" and an empty covered column.
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Csv), "ab,\"cd\r\n\r\n34\"\r\n12,\r\n");
  // rows[0].cells[1] is that right cell; a rowspan of 2 covers both bands of rows.
  EXPECT_EQ(found.table->rows[0].cells[1].rowspan, 2);
}

// The partial rule ╟───╢ splits only the right column; the full ╠═══╬═══╣ below it is the header
// rule.
TEST(TableExport, ARowspanInTsvAndAFullRuleUnderItAsTheHeaderRule) {
  const Text text({"╓───╥───╖", "║ a ║ b ║", "║   ╟───╢", "║   ║ c ║", "╠═══╬═══╣", "║ d ║ e ║", "╙───╨───╜"});
  const GridResult found = FindTableAt(text.Source(), text.Last(), 2, 2, RowMode::EachLine);
  ASSERT_TRUE(found.table) << GridErrorText(found.error);
  EXPECT_EQ(found.table->headerRows, 2);  // the partial rule is no header rule
  // Three rows: a with b, the band holding c, and d with e.
  ASSERT_EQ(found.table->rows.size(), 3u);
  // Cell a spans the band of b and that of c.
  EXPECT_EQ(found.table->rows[0].cells[0].rowspan, 2);
  // TSV leaves the place covered by a's rowspan empty, which is the leading tab before c.
  EXPECT_EQ(WriteTable(*found.table, TableFormat::Tsv), "a\tb\r\n\tc\r\nd\te\r\n");
}

TEST(TableExport, TheHeaderRuleIsTheRarerKindOfRule) {
  // A ╒═╤═╕ frame whose header rule ╞═╪═╡ has the frame's line, among ├─┼─┤ rules.
  const Text text({"╒═╤═╕", "│a│b│", "╞═╪═╡", "│1│2│", "├─┼─┤", "│3│4│", "├─┼─┤", "│5│6│", "╘═╧═╛"});
  // One ╞═╪═╡ among two ├─┼─┤ rules: the rare kind marks the header.
  const GridResult found = FindTableAt(text.Source(), text.Last(), 2, 2, RowMode::EachLine);
  ASSERT_TRUE(found.table);
  // Only the row above the double rule is header.
  EXPECT_EQ(found.table->headerRows, 1);
  // Rules all of one kind mark no header.
  const Text plain({"┌─┬─┐", "│a│b│", "├─┼─┤", "│1│2│", "├─┼─┤", "│3│4│", "└─┴─┘"});
  // Three rules all alike mark no header, so headerRows is 0.
  EXPECT_EQ(FindTableAt(plain.Source(), plain.Last(), 2, 2, RowMode::EachLine).table->headerRows, 0);
}

// --- CSV in ------------------------------------------------------------------------------

TEST(CsvImport, ParsesQuotesLineBreaksAndEmptyValues) {
  // Quoted values keep commas and doubled quotes (d ""e"" gives d "e"); a quoted \r\n comes back
  // as \n, so "x\r\ny" gives x\ny; the lone "" is one empty value.
  const std::vector<CsvRecord> records = ParseCsv("a,\"b,c\",\"d \"\"e\"\"\"\r\n,,\r\n\"x\r\ny\",z\n\"\"\r\n", ',');
  // The record ",," has three empty values: each comma starts a new one.
  const std::vector<CsvRecord> want = {{"a", "b,c", "d \"e\""}, {"", "", ""}, {"x\ny", "z"}, {""}};
  EXPECT_EQ(records, want);
  // A blank line in the middle is one record holding one empty value; blank lines at the end make
  // no records.
  EXPECT_EQ(ParseCsv("a\n\nb\n\n\n", ','), (std::vector<CsvRecord>{{"a"}, {""}, {"b"}}));
  // A last record with no line end is still taken.
  EXPECT_EQ(ParseCsv("last,no end", ','), (std::vector<CsvRecord>{{"last", "no end"}}));
  // Empty input gives no records at all, not one empty record.
  EXPECT_TRUE(ParseCsv("", ',').empty());
}

// The delimiter is guessed from the text alone, before parsing.
TEST(CsvImport, SniffsTheDelimiter) {
  EXPECT_EQ(SniffDelimiter("a,b,c\n1,2,3\n"), ',');
  // The semicolon wins even though commas appear as decimal separators in 1,5 and 2,5.
  EXPECT_EQ(SniffDelimiter("a;b;c\n1,5;2,5;3\n"), ';');
  // Commas inside quotes are not counted, so the tab wins.
  EXPECT_EQ(SniffDelimiter("a\tb\n\"1,2,3\"\t4\n"), '\t');
  // With no delimiter seen at all, the comma is the default.
  EXPECT_EQ(SniffDelimiter("one value\n"), ',');
}

TEST(CsvImport, DecodesTheCodePages) {
  // "Привет, мир" in UTF-8, Win1251 and CP866, with enough Russian text for the detector.
  const std::string utf8 = "Имя,Город\nПривет мир,Москва\nСтолица,Петербург\n";
  // Valid UTF-8 passes through unchanged.
  EXPECT_EQ(CsvBytesToUtf8(utf8), utf8);
  // A leading UTF-8 byte order mark is dropped.
  EXPECT_EQ(CsvBytesToUtf8("\xEF\xBB\xBF" + utf8), utf8);
  std::string dos = DisplayUtf8ToDos(utf8);
  // The same text in code page 866 is recognised and decoded back to the UTF-8 it came from.
  EXPECT_EQ(CsvBytesToUtf8(dos), utf8);
  // The Win1251 bytes are built from the 866 bytes by shifting the letter ranges; bytes outside
  // them, such as ASCII, are copied as they are.
  std::string win;
  for (unsigned char c : dos) {
    // Dos866 letters to Win1251: А..п at 128..175 -> 192..239, р..я at 224..239 -> 240..255.
    win += static_cast<char>(c >= 128 && c < 176 ? c + 64 : c >= 224 && c < 240 ? c + 16 : c);
  }
  // The Win1251 form must decode to the same UTF-8, so the detector tells the two code pages
  // apart.
  EXPECT_EQ(CsvBytesToUtf8(win), utf8);
}

TEST(CsvImport, DrawsSingleAndDoubleTablesWithAHeaderRule) {
  // The last record has one value; the table pads it with an empty cell.
  const std::vector<CsvRecord> records = {{"Имя", "N"}, {"Анна", "12"}, {"Ян"}};
  // With a header, a double ╞════╪══╡ rule follows the first row and the body rows get no rules
  // between them.
  const BoxTable single = DrawBoxTable(records, BoxLines::Single, true);
  std::vector<std::string> want;
  for (const char* l : {"┌────┬──┐", "│Имя │N │", "╞════╪══╡", "│Анна│12│", "│Ян  │  │", "└────┴──┘"})
    want.push_back(DisplayUtf8ToDos(l));
  EXPECT_EQ(single.lines, want);
  // Width in columns: the widest values are "Анна" (4) and "12" (2), plus three column lines, 4 +
  // 2 + 3 = 9.
  EXPECT_EQ(single.width, 9);
  // Without a header, a double ╠═╬═╣ rule separates the two rows here, and the value a\nb takes
  // two lines of its row.
  const BoxTable dbl = DrawBoxTable({{"a\nb", "c"}, {"d", ""}}, BoxLines::Double, false);
  want.clear();
  for (const char* l : {"╔═╦═╗", "║a║c║", "║b║ ║", "╠═╬═╣", "║d║ ║", "╚═╩═╝"}) want.push_back(DisplayUtf8ToDos(l));
  EXPECT_EQ(dbl.lines, want);
}

TEST(CsvImport, CountsCharactersCodePage866Lacks) {
  // One row of four values: a euro sign, a UTF-8 │, a tab and plain text.
  const BoxTable table = DrawBoxTable({{"€5", "a\xE2\x94\x82" "b", "x\ty", "ok"}}, BoxLines::Single, false);
  // Two characters are counted: the euro sign, which code page 866 lacks, and the │, which would
  // read as a column line; the tab is not counted.
  EXPECT_EQ(table.replaced, 2);  // the euro sign, and │ that would read as a column line
  // Both counted characters become ?, the tab becomes a space, and each column is as wide as its
  // longest value.
  EXPECT_EQ(table.lines[1], DisplayUtf8ToDos("│?5│a?b│x y│ok│"));
}

// CSV -> box table -> CSV gives the same values.
struct RoundTrip {
  // Shown on failure to tell the cases apart.
  const char* name;
  std::string csv;  // as RFC 4180 (and Python's csv module) writes it
  // Values with line breaks take several lines of their rows, so the export reads the lines
  // between two rules as one row.
  RowMode mode = RowMode::EachLine;
};

// Each case is drawn four ways by CsvRoundTrip: single and double lines, each with and without a
// header.
const RoundTrip kRoundTrips[] = {
    {"quotes", "\"say \"\"hi\"\"\",x\r\n\"\"\"\",\"a\"\"\"\r\n"},
    {"commas", "\"a,b\",\"1,5\"\r\n,\"x,\"\r\n"},
    {"empty cells", "a,,c\r\n,,\r\n,b,\r\n"},
    {"Russian text", "Фамилия,Имя\r\nЁлкин,Пётр\r\nщука,ЭЮЯ\r\n"},
    {"numbers", "1,-2.5,3e10,0001,\"1,000\"\r\n"},
    {"long values", std::string(300, 'x') + "," + std::string(500, 'y') + "\r\nshort,\r\n"},
    {"one column", "a\r\n\"\"\r\nc\r\n"},
    {"one row", "a,b,c,d,e,f,g\r\n"},
    {"line breaks inside values", "\"two\r\nlines\",x\r\ny,\"three\r\nlines\r\nhere\"\r\n", RowMode::MergeBetweenRules},
    {"line breaks and an empty row", "\"a\r\nb\",c\r\n,\r\nd,e\r\n", RowMode::MergeBetweenRules},
};

// The fixture carries no state; each run gets one RoundTrip.
class CsvRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// The whole path: bytes decoded, delimiter sniffed, values parsed, drawn as a box table, found
// again and written as CSV.
TEST_P(CsvRoundTrip, GivesTheSameValues) {
  const RoundTrip& c = GetParam();
  // Both line styles must read back the same, since the reader treats single and double frames
  // alike.
  for (BoxLines lines : {BoxLines::Single, BoxLines::Double}) {
    for (bool header : {false, true}) {
      // The delimiter is sniffed from the raw CSV bytes while the values are parsed from the
      // decoded text.
      const BoxTable box = DrawBoxTable(ParseCsv(CsvBytesToUtf8(c.csv), SniffDelimiter(c.csv)), lines, header);
      // No case holds a character code page 866 lacks, so every value survives drawing.
      EXPECT_EQ(box.replaced, 0);
      // The drawn lines serve as the text directly; the lambda holds box by reference, and box
      // stays alive for the iteration.
      const LineSource source = [&box](int n) -> std::string_view { return box.lines[static_cast<size_t>(n - 1)]; };
      const GridResult found =
          FindTableAt(source, static_cast<int>(box.lines.size()), 2, 2, c.mode);
      ASSERT_TRUE(found.table) << c.name << ": " << GridErrorText(found.error);
      // The output must equal the input byte for byte, so the writer's quoting and \r\n line ends
      // must match what the cases are written with.
      EXPECT_EQ(WriteTable(*found.table, TableFormat::Csv), c.csv) << c.name;
      // A one-row table is drawn in three lines (top, row, bottom) with no header rule, so
      // headerRows is 0; any taller drawing has the rule, so 1.
      if (header) EXPECT_EQ(found.table->headerRows, box.lines.size() > 3 ? 1 : 0) << c.name;
    }
  }
}

// Builds one test per kRoundTrips entry under the Tables prefix.
INSTANTIATE_TEST_SUITE_P(Tables, CsvRoundTrip, ::testing::ValuesIn(kRoundTrips));

}  // namespace
}  // namespace kaldor::tables
