/*
 * Moves FileOptions to and from the options dialog's controls, keyed by Tag: for "alt", bits 1, 2
 * and 4 set the save choice and two checkboxes (6 checks both and disables Frame1); for "uni", -2
 * checks chkUTF.
 */
#include "core/dialog_types.h"

namespace kaldor {

void OptionsDialogModel::Activate() {
  UseSignature = false;
  if (Tag == "alt") {
    optSAVE = (FileOptions & 1) ? 1 : 0;
    if (FileOptions & 2) chkKODIR = true;
    if (FileOptions & 4) chkABZAC = true;
    Frame1Enabled = !chkABZAC;
    FileOptions = 0;
  } else if (Tag == "uni") {
    if (FileOptions == -2) chkUTF = true;
    // Unless Accept sees chkUTF, a "uni" result stays -1; Cancel empties Tag, so a later Accept
    // leaves FileOptions alone.
    FileOptions = -1;
  }
}

void OptionsDialogModel::AbzacClicked(bool checked) {
  chkABZAC = checked;
  Frame1Enabled = !checked;
}

void OptionsDialogModel::Accept() {
  if (Tag == "alt") {
    FileOptions = (optSAVE == 1 ? 1 : 0) | (chkKODIR ? 2 : 0) | (chkABZAC ? 4 : 0);
  } else if (Tag == "uni") {
    if (chkUTF) FileOptions = -2;
    UseSignature = chkSIG;
  }
}

void OptionsDialogModel::Cancel() { Tag.clear(); }

}  // namespace kaldor
