// What the read/save options dialog chose for a file, typed. The list files keep it as one
// code: -1 UTF-16 and -2 UTF-8 for Unicode files; for files with variants the bits 1 (tabs of
// the current tab step), 2 (recode Win1251) and 4 (paragraphs); 0 for none.
#pragma once

namespace kaldor {

enum class UnicodeForm { Utf16, Utf8 };

class FileOptionsValue {
 public:
  constexpr FileOptionsValue() = default;
  // From the list files' code (-2..7; the caller checks the range).
  static constexpr FileOptionsValue FromCode(int code) { return FileOptionsValue(code); }
  static constexpr FileOptionsValue Unicode(UnicodeForm form) {
    return FileOptionsValue(form == UnicodeForm::Utf8 ? kUtf8 : kUtf16);
  }
  static constexpr FileOptionsValue Variants(bool currentTabStep, bool recode, bool paragraphs) {
    return FileOptionsValue((currentTabStep ? kTabStep : 0) | (recode ? kRecode : 0) |
                            (paragraphs ? kParagraphs : 0));
  }
  constexpr int Code() const { return code_; }

  // Unicode files: UTF-8 only when chosen, UTF-16 otherwise (the dialog's default).
  constexpr UnicodeForm Form() const { return code_ == kUtf8 ? UnicodeForm::Utf8 : UnicodeForm::Utf16; }
  // Files with variants: tabs of the current tab step (else of width 5).
  constexpr bool CurrentTabStep() const { return code_ > 0 && (code_ & kTabStep) != 0; }
  // Files with variants: the text is recoded from (loading) or to (saving) Win1251.
  constexpr bool Recode() const { return code_ > 0 && (code_ & kRecode) != 0; }
  // Files with variants: one file line per paragraph.
  constexpr bool Paragraphs() const { return code_ > 0 && (code_ & kParagraphs) != 0; }

  constexpr bool operator==(const FileOptionsValue&) const = default;

 private:
  static constexpr int kUtf16 = -1, kUtf8 = -2, kTabStep = 1, kRecode = 2, kParagraphs = 4;
  constexpr explicit FileOptionsValue(int code) : code_(code) {}
  int code_ = 0;
};

}  // namespace kaldor
