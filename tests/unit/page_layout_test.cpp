#include "print/page_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace kaldor::print {
namespace {

const LetterShape kShape{0.6, 1.2};

struct LayoutCase {
  double width, height;
  int longest;
  double letter;
  int columns, rows;
  bool continues;
};

class ChooseLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChooseLayoutTest, LetterColumnsAndRows) {
  const LayoutCase c = GetParam();
  const PageLayout layout = ChooseLayout(c.width, c.height, c.longest, kShape);
  EXPECT_NEAR(layout.letterSize, c.letter, 1e-9);
  EXPECT_EQ(layout.columns, c.columns);
  EXPECT_EQ(layout.rowsPerPage, c.rows);
  EXPECT_EQ(layout.continues, c.continues);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseLayoutTest,
    ::testing::Values(
        // Short lines keep the largest letter: 600 / 6 = 100 columns, 720 / 12 = 60 rows.
        LayoutCase{600, 720, 40, 10, 100, 60, false},
        // A line that just fits at the largest letter.
        LayoutCase{600, 720, 100, 10, 100, 60, false},
        // Longer lines make the letter smaller until the longest fits exactly.
        LayoutCase{600, 720, 125, 8, 125, 75, false},
        // Not below the smallest letter: longer lines continue on the next rows.
        LayoutCase{600, 720, 300, 7, 142, 85, true},
        // An empty text.
        LayoutCase{600, 720, 0, 10, 100, 60, false}));

// Pages as the walker gives them: (line, piece) per row.
std::vector<std::vector<PageRow>> AllPages(const std::vector<int>& lengths, const PageLayout& layout) {
  PageWalker walker(static_cast<int>(lengths.size()), [&](int i) { return lengths[static_cast<size_t>(i)]; }, layout);
  std::vector<std::vector<PageRow>> pages;
  for (int i = 0; i < walker.PageCount(); ++i) pages.push_back(walker.NextPage());
  EXPECT_TRUE(walker.NextPage().empty());
  return pages;
}

TEST(PageWalkerTest, LinesFillPagesInOrder) {
  PageLayout layout;
  layout.columns = 10;
  layout.rowsPerPage = 3;
  const auto pages = AllPages({5, 0, 10, 3, 7, 1, 2}, layout);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 3u);
  EXPECT_EQ(pages[2].size(), 1u);
  EXPECT_EQ(pages[2][0].line, 6);
}

TEST(PageWalkerTest, LongLinesContinueAcrossRowsAndPages) {
  PageLayout layout;
  layout.columns = 10;
  layout.rowsPerPage = 2;
  // Line 1 takes three rows (25 characters): its third piece opens the second page.
  const auto pages = AllPages({4, 25, 10}, layout);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0][1].line, 1);
  EXPECT_EQ(pages[0][1].piece, 0);
  EXPECT_EQ(pages[1][0].line, 1);
  EXPECT_EQ(pages[1][0].piece, 1);
  EXPECT_EQ(pages[1][1].piece, 2);
  EXPECT_EQ(pages[2][0].line, 2);
  EXPECT_EQ(pages[2][0].piece, 0);
}

TEST(PageWalkerTest, AnEmptyTextHasOneEmptyPage) {
  PageLayout layout;
  PageWalker walker(0, [](int) { return 0; }, layout);
  EXPECT_EQ(walker.PageCount(), 1);
  EXPECT_TRUE(walker.NextPage().empty());
}

TEST(PageWalkerTest, ThePageCountOfTheLongestText) {
  PageLayout layout;
  layout.columns = 80;
  layout.rowsPerPage = 66;
  PageWalker walker(32760, [](int) { return 60; }, layout);
  EXPECT_EQ(walker.PageCount(), (32760 + 65) / 66);
}

}  // namespace
}  // namespace kaldor::print
