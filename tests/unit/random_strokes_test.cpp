// Robustness: long runs of random key strokes, menu clicks and scroll-bar drags must keep the
// cursor, the window and the line store within their limits after every single command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "commands/command_table.h"
#include "commands/session.h"
#include "blocks/blocks.h"
#include "core/editor.h"
#include "files/files.h"
#include "lists/lists.h"
#include "core/keys.h"
#include "script/scripted_ui.h"
#include "texts/menu_table.h"

namespace kaldor {
namespace {

constexpr unsigned kSeed = 20240613;
constexpr int kStrokesPerRun = 100000;

// Items that would leave the editor: closing the window, settings that end the run, help
// windows and the browser, and the windows that wait for a person (the case-conversion window,
// the password entry of the encrypted format). Buffer files are left out so that no file is
// written into the working folder.
const std::set<std::string> kExcludedItems = {
    "mnuEXIT",     "mnuSETUP",    "mnuSAVEOPT",  "mnuHELPMAIN", "mnuHELPISTO",
    "mnuHELPOL",   "mnuABOUT",    "mnuPREOSTROK", "mnuLOADKD",  "mnuSAVEKD",
    "mnuEDITREAD", "mnuEDITSAVE", "mnuSAVEPCX"};

struct Action {
  std::string name;
  std::function<void()> run;
};

class RandomSession {
 public:
  RandomSession(int maxLines, int maxLineLen, int cols, int rows, std::mt19937& rng,
                const std::string& folder)
      : rng_(rng) {
    Settings s;
    s.MaxLines = maxLines;
    s.MaxLineLen = maxLineLen;
    editor_ = std::make_unique<Editor>(ui_, Commands());
    StartHeadless(*editor_, s, cols, rows, folder, "");
    BuildVocabulary();
  }

  // Runs n random actions; returns an empty string or the first broken invariant, with the
  // actions that led to it.
  std::string Run(int n) {
    for (int i = 0; i < n; ++i) {
      while (ui_.answers.size() < 4) ui_.answers.push_back(RandomAnswer());
      while (ui_.inputs.size() < 2) ui_.inputs.push_back(RandomInput());
      const Action& a = PickAction();
      history_.push_back(a.name);
      if (history_.size() > 25) history_.pop_front();
      a.run();
      std::string broken = CheckInvariants(i % 997 == 0);
      if (!broken.empty()) {
        std::ostringstream out;
        out << broken << " after action " << i << "; last actions:";
        for (const std::string& h : history_) out << " [" << h << "]";
        return out.str();
      }
    }
    return "";
  }

  int beeps() const { return ui_.beeps; }

 private:
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
  }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  MsgAnswer RandomAnswer() {
    static const MsgAnswer all[] = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel,
                                    MsgAnswer::Ok};
    return all[Uniform(0, 3)];
  }
  std::string RandomInput() {
    static const std::vector<std::string> inputs = {"",   "40", "32",  "1024", "7",  "0",
                                                    "-5", "abc", "a b", "[:]",  "99999"};
    return Pick(inputs);
  }

  void Stroke(KeyStroke k) { RouteKeyStroke(*editor_, ui_, k); }
  void Character(int ch) {
    editor_->KeyDown(0, 0);
    editor_->KeyPress(ch);
  }

  void BuildVocabulary() {
    auto key = [this](int vk, int shift) {
      return Action{KeyName({vk, shift}), [this, vk, shift] { Stroke({vk, shift}); }};
    };
    auto excluded = [](int vk, int shift) {
      const MenuEntry* m = FindMenuShortcut(vk, shift);
      return m != nullptr && kExcludedItems.count(m->name) > 0;
    };
    // Function keys with every modifier set (Alt+F4 closes the window and is left out).
    for (int vk = kVkF1; vk <= kVkF12; ++vk)
      for (int shift = 0; shift < 8; ++shift) {
        if (vk == kVkF4 && shift == kAlt) continue;
        if (vk == kVkF1 && shift == 0) continue;  // help window
        if (excluded(vk, shift)) continue;
        functionKeys_.push_back(key(vk, shift));
      }
    // Cursor and editing keys with the modifier sets they are used with.
    const int cursorKeys[] = {kVkPageUp, kVkPageDown, kVkEnd,    kVkHome,  kVkLeft,
                              kVkUp,     kVkRight,    kVkDown,   kVkInsert, kVkDelete};
    for (int vk : cursorKeys)
      for (int shift : {0, 1, 2, 4, 3}) cursorKeys_.push_back(key(vk, shift));
    for (int shift : {0, 1, 2, 4}) {
      editKeys_.push_back(key(kVkEnter, shift));
      editKeys_.push_back(key(kVkBackspace, shift));
    }
    editKeys_.push_back(key(kVkTab, 0));
    editKeys_.push_back(key(kVkTab, kShift));
    editKeys_.push_back(key(kVkEscape, 0));
    editKeys_.push_back(key('Y', kCtrl));
    // Ctrl+letters (table lines, recoding, sorting ...), Alt+digits, Ctrl+digits.
    for (int vk = kVkA; vk <= kVkZ; ++vk) {
      if (vk == 'B' || excluded(vk, kCtrl)) continue;  // 'B': the case-conversion window
      controlKeys_.push_back(key(vk, kCtrl));
    }
    for (int vk = kVk0; vk <= kVk9; ++vk) {
      controlKeys_.push_back(key(vk, kAlt));
      controlKeys_.push_back(key(vk, kCtrl));
      controlKeys_.push_back(key(vk, kCtrl | kShift));
    }
    // Block keys: marking, kind and visibility, copy, cut, paste, delete, remember line and
    // the clipboard, so that blocks are marked and used often enough to meet every command.
    for (KeyStroke k : {KeyStroke{kVkF12, kShift}, KeyStroke{kVkF12, kCtrl}, KeyStroke{kVkF12, kCtrl | kShift},
                        KeyStroke{kVkF4, kShift}, KeyStroke{kVkF4, kCtrl}, KeyStroke{kVkInsert, kCtrl},
                        KeyStroke{kVkInsert, kShift}, KeyStroke{kVkDelete, kShift},
                        KeyStroke{kVkF6, kCtrl | kShift}, KeyStroke{'Q', kCtrl}, KeyStroke{kVkF1, kCtrl},
                        KeyStroke{kVkF1, kShift}})
      blockKeys_.push_back(key(k.virtualKey, k.shift));
    for (const MenuEntry& m : MenuEntries()) {
      if (m.separator() || m.topLevel || kExcludedItems.count(m.name)) continue;
      std::string name = m.name;
      menuItems_.push_back(Action{name, [this, name] {
                                    if (!ui_.IsMenuDisabled(name)) MenuClick(*editor_, name);
                                  }});
    }
  }

  const Action& PickAction() {
    int r = Uniform(0, 999);
    if (r < 300) {
      int ch;
      int kind = Uniform(0, 9);
      if (kind < 6) ch = Uniform(32, 126);         // Latin and punctuation
      else if (kind < 9) ch = Uniform(192, 255);   // Cyrillic from a Russian system layout
      else ch = Uniform(128, 191);                 // the rest of Win1251
      scratch_ = Action{"char " + std::to_string(ch), [this, ch] { Character(ch); }};
      return scratch_;
    }
    if (r < 320) return Pick(blockKeys_);
    if (r < 330) return MouseAction();
    if (r < 560) return Pick(cursorKeys_);
    if (r < 730) return Pick(editKeys_);
    if (r < 830) return Pick(functionKeys_);
    if (r < 910) return Pick(controlKeys_);
    if (r < 980) return Pick(menuItems_);
    if (r < 990) {
      int v = Uniform(0, editor_->Lines.MaxLines() + 5);
      scratch_ = Action{"vscroll " + std::to_string(v), [this, v] { editor_->OnVScroll(v); }};
      return scratch_;
    }
    if (r < 996) {
      int v = Uniform(0, 1023);
      scratch_ = Action{"hscroll " + std::to_string(v), [this, v] { editor_->OnHScroll(v); }};
      return scratch_;
    }
    static const int sizes[][2] = {{80, 25}, {10, 4}, {20, 6}, {40, 10}, {1, 1}};
    int k = Uniform(0, 4);
    int c = sizes[k][0], w = sizes[k][1];
    scratch_ = Action{"size " + std::to_string(c) + "x" + std::to_string(w), [this, c, w] {
                        ResizeCells(*editor_, c, w);
                        // A resize is followed by the next command; the invariants are those
                        // of the end of a command.
                        editor_->Settle();
                      }};
    return scratch_;
  }

  // A mouse press, move or release anywhere, also far outside the text area (the button held
  // while the pointer leaves the widget), or new text on the clipboard.
  const Action& MouseAction() {
    const double w = editor_->state.Cols * editor_->state.CharWidth;
    const double h = editor_->state.Rows * editor_->state.CharHeight;
    const double x = Uniform(0, 9) == 0 ? Uniform(-100000, 100000) : Uniform(-20, static_cast<int>(w) + 20);
    const double y = Uniform(0, 9) == 0 ? Uniform(-100000, 100000) : Uniform(-20, static_cast<int>(h) + 20);
    const int kind = Uniform(0, 9);
    std::ostringstream name;
    name << "mouse " << kind << " " << x << " " << y;
    if (kind < 3) {
      const auto button = kind == 0 ? blocks::MouseButton::Right : blocks::MouseButton::Left;
      scratch_ = Action{name.str(), [this, button, x, y] { blocks::MouseDown(*editor_, button, x, y); }};
    } else if (kind < 7) {
      scratch_ = Action{name.str(), [this, x, y] { blocks::MouseMove(*editor_, true, x, y); }};
    } else if (kind < 9) {
      scratch_ = Action{name.str(), [this, x, y] { blocks::MouseUp(*editor_, blocks::MouseButton::Left, x, y); }};
    } else {
      static const std::u16string texts[] = {u"", u"x", u"a\r\nb\r\n", u"line\none\n\n", u"\t\u2500\u20AC",
                                             std::u16string(1500, u'w') + u"\n"};
      const std::u16string text = texts[Uniform(0, 5)];
      scratch_ = Action{"clipboard text", [this, text] { ui_.clipboard = text; }};
    }
    return scratch_;
  }

  std::string CheckInvariants(bool wholeStore) {
    const Editor& e = *editor_;
    const EditorState& state = e.state;
    const int maxLines = e.Lines.MaxLines();
    std::ostringstream out;
    out << "row " << state.CursorRow << "/" << state.Rows << " col " << state.CursorCol << "/" << state.Cols
        << " top " << state.TopOffset << " left " << state.ColOffset << " last " << e.Lines.LastLine;
    std::string where = out.str();
    // A window scrolled by the horizontal bar keeps the cursor's column until the next
    // command; the checks below are those every command leaves behind.
    if (state.CursorRow < 1 || state.CursorRow > state.Rows) return "CursorRow out of range: " + where;
    if (state.CursorCol < 1 || state.CursorCol > state.Cols) return "CursorCol out of range: " + where;
    if (state.ColOffset < 0) return "negative ColOffset: " + where;
    if (state.TopOffset < 0 || state.TopOffset > maxLines - state.Rows)
      return "TopOffset out of range: " + where;
    int line = e.AbsLine();
    if (line < 1 || line > maxLines) return "absolute line out of range: " + where;
    if (e.Lines.LastLine < 0 || e.Lines.LastLine > maxLines) return "LastLine out of range: " + where;
    if (maxLines != expectedMaxLines()) return "the store changed its size: " + where;
    if (!e.Lines.Content(0).empty()) return "slot 0 not blank";
    // Block corners and the mouse drag name places inside the store.
    for (const BlockCorner& c : {e.block.BlockStart, e.block.BlockEnd})
      if (c.Line < 0 || c.Line > maxLines || c.Column < 0 || c.Column > kSlotWidth)
        return "block corner outside the store: " + std::to_string(c.Line) + " " + std::to_string(c.Column);
    if (e.drag.DragStartLine < 0 || e.drag.DragStartLine > maxLines || e.drag.DragEndLine < 0 ||
        e.drag.DragEndLine > maxLines || e.drag.DragStartCol < 0 || e.drag.DragEndCol < 0 ||
        e.drag.DragStartCol > kSlotWidth || e.drag.DragEndCol > kSlotWidth)
      return "drag outside the store: " + where;
    for (const std::string& l : e.buffer.BufferLines)
      if (static_cast<int>(l.size()) > kSlotWidth) return "buffer line longer than a slot";
    for (int n : {line - 1, line, line + 1, e.Lines.LastLine})
      if (e.Lines.Length(n) > kSlotWidth) return "line " + std::to_string(n) + " longer than a slot";
    // LastLine covers every line that holds text.
    for (int n : {line - 1, line, line + 1})
      if (n > e.Lines.LastLine && e.Lines.Length(n) > 0)
        return "non-blank line " + std::to_string(n) + " below LastLine: " + where;
    if (wholeStore) {
      if (PadTo(e.Lines.Content(0), kSlotWidth) != std::string(kSlotWidth, ' ')) return "slot 0 not blank";
      for (int n = 1; n <= maxLines; ++n)
        if (e.Lines.Length(n) > kSlotWidth) return "line " + std::to_string(n) + " longer than a slot";
      for (int n = e.Lines.LastLine + 1; n <= maxLines; ++n)
        if (e.Lines.Length(n) > 0) return "non-blank line " + std::to_string(n) + " below LastLine: " + where;
    }
    return "";
  }
  int expectedMaxLines() const { return editor_->settings.MaxLines; }

  std::mt19937& rng_;
  ScriptedUi ui_;
  std::unique_ptr<Editor> editor_;
  std::vector<Action> functionKeys_, cursorKeys_, editKeys_, controlKeys_, menuItems_, blockKeys_;
  Action scratch_;
  std::deque<std::string> history_;
};

class RandomStrokes : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kaldor-random-" + std::to_string(GetParam()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
};

TEST_P(RandomStrokes, InvariantsHoldAfterEveryCommand) {
  const int maxLines = GetParam();
  std::mt19937 rng(kSeed + static_cast<unsigned>(maxLines));
  // Sessions with different line lengths and window sizes share the stroke budget.
  struct Config {
    int maxLineLen, cols, rows;
  };
  const Config configs[] = {{75, 80, 25}, {32, 10, 4}, {40, 20, 6}, {1024, 80, 25}, {32, 3, 2}};
  const int perSession = kStrokesPerRun / static_cast<int>(std::size(configs));
  int beeps = 0;
  for (const Config& c : configs) {
    RandomSession session(maxLines, c.maxLineLen, c.cols, c.rows, rng, folder_.string());
    std::string broken = session.Run(perSession);
    ASSERT_EQ(broken, "") << "seed " << kSeed + static_cast<unsigned>(maxLines) << ", MaxLines "
                          << maxLines << ", MaxLineLen " << c.maxLineLen << ", window "
                          << c.cols << "x" << c.rows;
    beeps += session.beeps();
  }
  // The runs did reach refusals (and so the limits), not only free movement.
  EXPECT_GT(beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(MaxLines, RandomStrokes, ::testing::Values(32760, 4096));

}  // namespace
}  // namespace kaldor
