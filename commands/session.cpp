#include "commands/session.h"

#include <filesystem>
#include <system_error>

#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/files.h"
#include "files/paths.h"
#include "files/strong_text.h"
#include "lists/lists.h"
#include "settings/settings_commands.h"
#include "spelling/spelling.h"
#include "texts/latin_texts.h"
#include "texts/menu_table.h"

namespace kaldor {

namespace {

// The command line as the file to open: a leading double quote is dropped, and the name ends
// at the next double quote.
std::string DocumentPathFromCommandLine(const std::string& commandLine) {
  std::string path = commandLine;
  if (!path.empty() && path.front() == '"') {
    path.erase(0, 1);
    size_t quote = path.find('"');
    if (quote != std::string::npos) path.resize(quote);
  }
  return path;
}

// The kind a file named on the command line opens as: by its extension.
files::FileKind KindByExtension(const std::string& path) {
  const std::string extension = path.size() >= 4 ? LowerAscii(path.substr(path.size() - 4)) : "";
  if (extension == ".kd!") return files::FileKind::Encrypted;
  if (extension == ".kdx") return files::FileKind::Strong;
  return files::FileKind::AsIs;
}

}  // namespace

void StartSession(Editor& e, const std::string& commandLine) {
  files::StartFileSession(e);
  e.InterfaceLanguage = kCyrillic;
  settings::FillLanguageTables(e);
  // Without a settings file this is a first start: a note tells the habit keys apart.
  std::error_code noFile;
  const bool firstStart = !std::filesystem::exists(e.SettingsFile(), noFile);
  lists::LoadRecentList(e);
  lists::LoadGroupList(e);
  const bool settingsDamaged = settings::ReadAtStart(e);
  e.PrepareSession();
  settings::ApplySettings(e, e.settings.MaxLines);
  if (settingsDamaged) settings::ReportDamage(e);
  lists::ClearBookmarks(e);
  lists::State(e).GroupIndex = 0;
  e.state.FormReady = true;
  lists::RefreshRecentMenu(e);
  spelling::StartSpelling(e);

  e.state.DocumentPath = DocumentPathFromCommandLine(commandLine);
  // Temporary files of saves killed midway go from the folders this start works in.
  files::RemoveLeftoverTemporaries(".");
  if (!e.state.DocumentPath.empty()) files::RemoveLeftoverTemporaries(SplitPath(e.state.DocumentPath).Folder);
  bool loaded = false;
  if (!e.state.DocumentPath.empty()) {
    loaded = files::LoadText(e, KindByExtension(e.state.DocumentPath), e.state.DocumentPath);
    if (loaded) {
      e.RedrawText();
    } else {
      e.state.DocumentPath.clear();
    }
  }
  if (!loaded) {
    e.state.TitleName = e.messages.Text(MessageId::NewFile);
    e.SetTitle();
  }
  if (firstStart && e.screen.Status.Note.empty())
    e.screen.Status.Note = std::string(UiTextFor(UiText::FirstStartNote, e.InterfaceLanguage));
  // A plain closing sequence draws the window.
  e.Settle();
  e.ui().FocusTextArea();
}

bool QueryEndSession(Editor& e) {
  if (!e.state.Modified) return true;
  BlinkPause pause(e);
  return files::AskSaveChanges(e);
}

void EndSession(Editor& e) { lists::SaveLists(e); }

void MenuClick(Editor& e, const std::string& name) {
  const MenuEntry* entry = FindMenuEntry(name);
  if (entry == nullptr || entry->topLevel || entry->submenu || entry->separator()) return;
  // A command ends the status bar's passing note and the highlight of a search's find.
  e.screen.Status.Note.clear();
  if (e.screen.Found.length > 0) {
    e.screen.Found = {};
    e.state.RedrawNeeded = true;
  }
  if (entry->code != Cmd::None) {
    BlinkPause pause(e);
    e.RunMenuCode(entry->code, entry->kind);
    // Minimise leaves the timer to the window-state handling.
    if (entry->code == Cmd::MinimizeWindow) pause.KeepStopped();
    return;
  }
  const MenuAction* action = e.commands().FindMenuAction(name);
  if (action != nullptr && action->handler != nullptr && action->use == TextUse::Changes && e.state.ReadOnly) {
    e.RefuseChange();
    e.Settle();
    return;
  }
  if (action != nullptr && !action->pausesBlink) {
    if (action->handler != nullptr) action->handler(e);
    return;
  }
  BlinkPause pause(e);
  if (action != nullptr && action->handler != nullptr) {
    action->handler(e);
  } else {
    e.Beep();  // a command that arrives with a later feature
  }
}

}  // namespace kaldor
