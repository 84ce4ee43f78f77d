// What files/ hands to the two file dialogs and reads back: the file selection request and
// the read/save options dialog's model. The front ends show them (UiServices).
#pragma once

#include <string>
#include <vector>

namespace kaldor {

// The shared request and result variables of the file selection dialog.
struct FileDialogRequest {
  std::string DialogTitle;
  std::string DialogDrive;        // first two characters of the default folder
  std::string DialogStartFolder;  // folder shown first
  std::string DialogFileName;     // in: default name; out: chosen name, "" after Cancel
  std::string DialogFolder;       // out: folder shown when the dialog closed
  std::vector<std::string> FilterPatterns;
  std::vector<std::string> FilterNames;
  int FilterIndex = 1;
  int AttributeMask = 0;  // bits 2 or 4 enable the hidden-files box
  bool HelpEnabled = false;
  bool MakeFolderEnabled = true;
  int InterfaceLanguage = 0;
};

// The read and save options dialog. Its check boxes keep their state for the whole run (the
// window is only hidden between uses); the option buttons are set anew at every showing.
class OptionsDialogModel {
 public:
  std::string Tag;  // "uni" or "alt" when shown; "" after Cancel

  // Shared answers.
  int FileOptions = 0;
  bool UseSignature = false;

  // Controls.
  bool Signature = false;         // Unicode: write the signature
  bool Utf8 = false;              // Unicode: UTF-8 rather than UTF-16LE
  bool Recode = false;            // recode from or to Win1251
  bool ParagraphPerLine = false;  // each file line one paragraph
  int TabChoice = 0;              // 0 standard tabs, 1 current tab step
  bool TabChoiceEnabled = true;   // the tab choice is greyed out in paragraph mode
  bool ShowsUnicode() const { return Tag == "uni"; }

  // Showing: sets the controls from FileOptions and resets FileOptions.
  void Activate();
  void ParagraphPerLineClicked(bool checked);
  void Accept();
  void Cancel();
};

}  // namespace kaldor
