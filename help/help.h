// Help, About, the keyboard picture and date/time insertion: the editor side of these
// commands. The windows themselves belong to the front end (UiServices).
#pragma once

#include <ctime>
#include <string>

#include "core/editor.h"

namespace kaldor::help {

// What help/ keeps for one editor (core/editor_parts.h).
struct HelpState {
  bool KeyboardShown = false;  // the keyboard picture window is shown
};
inline HelpState& State(Editor& e) { return e.Part<HelpState>(); }
inline const HelpState& State(const Editor& e) { return e.Part<HelpState>(); }

// F1 and the history item: the modal help window on its page.
void ShortHelp(Editor& e);
void History(Editor& e);
// The About window with this program's version, release date and notice.
AboutInfo MakeAboutInfo(int interfaceLanguage);
void About(Editor& e);
// F6: shows or hides the keyboard picture.
void ToggleKeyboardPicture(Editor& e);

// The detailed help page: the configured address, or the local page beside the executable.
std::string OnlineHelpAddress(const std::string& exeFolder);
// Only fixed schemes are opened; a file:// address must name an existing regular file.
bool AddressAllowed(const std::string& url);
// Opens the detailed help page; on failure a message names the address.
void OnlineHelp(Editor& e);

}  // namespace kaldor::help
