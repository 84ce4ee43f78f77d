// The look every secondary window of the editor shares: a fixed-size modal dialog on light grey
// with a compact letter, and greyed-out controls that stay readable.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <string>

namespace kaldor::app {

// Names the dialog, fixes its size (in twips) and gives it the editor's grey look.
void SetUpFixedDialog(QDialog& dialog, const char* objectName, int widthTwips, int heightTwips);

// Centres the dialog over the window that owns it (call from showEvent); the dialog is widened
// first where its title would not fit.
void CentreOnOwner(QDialog& dialog);

// Makes the dialog at least as wide as its title needs, with room for the title bar's buttons
// (call once the title is set).
void KeepTitleVisible(QDialog& dialog);

// Return (and Enter) on the button presses it, as Space does, without making it the dialog's
// default button (Return in the dialog's fields keeps its own meaning).
void PressOnReturn(QPushButton& button);

// An interface text in the language: the Cyrillic text itself, or its Latin form by the
// interface's transliteration rule.
std::string InLanguage(const std::string& cyrillic, int language);

}  // namespace kaldor::app
