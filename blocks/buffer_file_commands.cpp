#include "blocks/buffer_file_commands.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "blocks/blocks_state.h"
#include "blocks/buffer_files.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/codepages.h"

namespace kaldor::blocks {

namespace {

// The name typed into the prompt; it is remembered also when empty (the prompt cancelled).
std::string AskBufferFileName(Editor& e) {
  State(e).BufferFilePath = e.ui().InputBox(e.messages.Text(MessageId::EnterFileName), "KALDOR", State(e).BufferFilePath);
  return State(e).BufferFilePath;
}

}  // namespace

void ReadBufferFromFile(Editor& e) {
  if (!e.settings.UseOwnBuffer) return;
  BlinkPause pause(e, BlinkPause::Resume::IfRunning);
  const std::string path = AskBufferFileName(e);
  if (path.empty()) return;
  // The file is read once; the question below cannot see a different file.
  BufferFileContent content;
  if (!ReadBufferFile(path, static_cast<size_t>(std::max(e.Lines.MaxLines(), 1)), content)) {
    e.ShowMessage(MessageId::NoFileOrAccess, MsgIcon::Warning, MsgButtons::Ok);
    return;
  }
  if (content.lines.empty()) return;
  const MsgAnswer answer = e.ShowMessage(MessageId::RecodeFromWin1251, MsgIcon::Question, MsgButtons::YesNoCancel);
  if (answer == MsgAnswer::Cancel) return;
  if (answer == MsgAnswer::Yes) {
    for (std::string& line : content.lines) WinToDosString(line);
  }
  e.buffer.BufferLines = std::move(content.lines);
  e.buffer.BufferWidth = static_cast<int>(std::min<size_t>(content.width, INT_MAX));
  // More lines than the text can hold: the buffer keeps the first ones and says so.
  if (content.truncated) e.ShowMessage(MessageId::FileTruncated, MsgIcon::Warning, MsgButtons::Ok);
}

void WriteBufferToFile(Editor& e) {
  if (!e.settings.UseOwnBuffer || e.buffer.BufferLineCount() < 1) return;
  BlinkPause pause(e, BlinkPause::Resume::IfRunning);
  const std::string path = AskBufferFileName(e);
  if (path.empty()) return;
  if (!BufferFileTargetAllowed(path)) {
    e.ShowMessage(MessageId::BadFileAttributes, MsgIcon::Warning, MsgButtons::Ok);
    return;
  }
  const MsgAnswer answer = e.ShowMessage(MessageId::RecodeToWin1251, MsgIcon::Question, MsgButtons::YesNoCancel);
  if (answer == MsgAnswer::Cancel) return;
  const std::string bytes =
      BufferFileBytes(e.buffer.BufferLines, answer == MsgAnswer::Yes ? BuildCodeMap(kDosToWin).data() : nullptr);
  if (!AppendBufferFile(path, bytes)) e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace kaldor::blocks
