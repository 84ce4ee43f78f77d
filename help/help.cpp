/*
 * Opens the help, history and About windows, shows or hides the keyboard picture, and opens the
 * detailed help page. Each window is shown under a BlinkPause, and focus then goes back to the
 * text area. The help page address is the build-time one when set, otherwise a local page beside
 * the program. AddressAllowed checks it before the front end opens it, and a refusal or failure
 * ends in a warning that shows the address.
 */
#include "help/help.h"

#include <cstdio>
#include <filesystem>

#include "core/edit_scope.h"
#include "core/messages.h"

#ifndef KALDOR_VERSION
#define KALDOR_VERSION "0"
#endif
#ifndef KALDOR_RELEASE_DATE
#define KALDOR_RELEASE_DATE ""
#endif
#ifndef KALDOR_HELP_URL
// An empty help address makes OnlineHelpAddress fall back to the local page.
#define KALDOR_HELP_URL ""
#endif
#ifndef KALDOR_WEBSITE
#define KALDOR_WEBSITE ""
#endif
#ifndef KALDOR_MAIL
#define KALDOR_MAIL ""
#endif

namespace kaldor::help {

namespace {

// rfind starting at position 0 can only match at index 0, so this tests the prefix without
// searching the rest of the string.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void ShortHelp(Editor& e) {
  BlinkPause pause(e);
  e.ui().ShowHelpWindow(HelpPage::Help);
  e.ui().FocusTextArea();
}

void History(Editor& e) {
  BlinkPause pause(e);
  e.ui().ShowHelpWindow(HelpPage::History);
  e.ui().FocusTextArea();
}

AboutInfo MakeAboutInfo(int interfaceLanguage) {
  AboutInfo info;
  // Only kLatin selects transliterated texts; any other language value keeps the Cyrillic
  // originals.
  info.latin = interfaceLanguage == kLatin;
  // The Latin interface writes the same texts by its transliteration rule.
  const auto inLanguage = [&](const std::string& cyrillic) {
    return info.latin ? TransliterateInterfaceText(cyrillic) : cyrillic;
  };
  info.version = inLanguage(", версия ") + KALDOR_VERSION;
  info.date = KALDOR_RELEASE_DATE;
  info.developers = inLanguage("Разработчики KALDOR");
  info.notice = inLanguage(
      "KALDOR предоставляется как есть, без каких-либо гарантий. "
      "Распространяется по лицензии MIT (файл LICENSE).");
  info.website = KALDOR_WEBSITE;
  info.mail = KALDOR_MAIL;
  return info;
}

void About(Editor& e) {
  BlinkPause pause(e);
  e.ui().ShowAboutWindow(MakeAboutInfo(e.InterfaceLanguage));
  e.ui().FocusTextArea();
}

void ToggleKeyboardPicture(Editor& e) {
  // The flag is flipped first and the window is then set from it, so the stored state and the
  // shown window stay in step.
  help::State(e).KeyboardShown = !help::State(e).KeyboardShown;
  e.ui().SetKeyboardPictureVisible(help::State(e).KeyboardShown);
}

std::string OnlineHelpAddress(const std::string& exeFolder) {
  const std::string configured = KALDOR_HELP_URL;
  if (!configured.empty()) return configured;
  std::string folder = exeFolder;
  // A trailing slash is added when missing, so a folder given with or without one yields a single
  // separator before the file name.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return "file://" + folder + "kaldor-help.html";
}

bool AddressAllowed(const std::string& url) {
  if (StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "mailto:")) {
    // Web and mail addresses pass only when they hold no blank, line end, quote or angle bracket.
    return url.find_first_of(" \t\r\n\"'<>") == std::string::npos;
  }
  if (StartsWith(url, "file://")) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(url.substr(7)), ec);
  }
  return false;
}

void OnlineHelp(Editor& e) {
  // The page is installed beside the program, which need not be where settings are kept.
  const std::string programFolder = e.ui().ProgramFolder();
  const std::string url = OnlineHelpAddress(programFolder.empty() ? e.ExeFolder() : programFolder);
  // The front end is asked only for an allowed address. When the address is refused or opening
  // fails, the message below shows it so the user can open it by hand.
  if (AddressAllowed(url) && e.ui().OpenAddress(url)) return;
  BlinkPause pause(e);
  const bool latin = e.InterfaceLanguage == kLatin;
  e.ui().MessageBox(std::string(latin ? "Cannot open the help page. Open it by hand:\n"
                                      : "Не удалось открыть страницу справки. Откройте её вручную:\n") +
                        url,
                    MsgIcon::Warning, MsgButtons::Ok);
}

}  // namespace kaldor::help
