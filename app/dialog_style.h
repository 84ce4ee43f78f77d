// The look every secondary window of the editor shares: a fixed-size modal dialog on light grey
// with a compact letter, and greyed-out controls that stay readable.
#pragma once

#include <QDialog>

namespace kaldor::app {

// Names the dialog, fixes its size (in twips) and gives it the editor's grey look.
void SetUpFixedDialog(QDialog& dialog, const char* objectName, int widthTwips, int heightTwips);

// Centres the dialog over the window that owns it (call from showEvent).
void CentreOnOwner(QDialog& dialog);

}  // namespace kaldor::app
