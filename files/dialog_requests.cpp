/*
 * Carries the read/save options between the packed FileOptions number and the dialog's controls:
 * Activate unpacks the number when the dialog shows, Accept packs the controls back, and Cancel
 * empties Tag.
 */
#include "files/dialog_requests.h"

namespace kaldor {

void OptionsDialogModel::Activate() {
  UseSignature = false;
  if (Tag == "alt") {
    TabChoice = (FileOptions & 1) ? 1 : 0;
    // Bits 2 and 4 only ever set their boxes, so a box left checked stays checked.
    if (FileOptions & 2) Recode = true;
    if (FileOptions & 4) ParagraphPerLine = true;
    TabChoiceEnabled = !ParagraphPerLine;
    FileOptions = 0;
  } else if (Tag == "uni") {
    if (FileOptions == -2) Utf8 = true;
    FileOptions = -1;
  }
}

void OptionsDialogModel::ParagraphPerLineClicked(bool checked) {
  ParagraphPerLine = checked;
  TabChoiceEnabled = !checked;
}

void OptionsDialogModel::Accept() {
  if (Tag == "alt") {
    FileOptions = (TabChoice == 1 ? 1 : 0) | (Recode ? 2 : 0) | (ParagraphPerLine ? 4 : 0);
  } else if (Tag == "uni") {
    if (Utf8) FileOptions = -2;
    UseSignature = Signature;
  }
}

void OptionsDialogModel::Cancel() { Tag.clear(); }

}  // namespace kaldor
