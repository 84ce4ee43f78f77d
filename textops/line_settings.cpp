/*
 * Prompts with the current line length or tab step, reads the leading number of the answer and
 * applies it only when it falls in the fixed range. DecideLineLength and AcceptTabStep hold the
 * range checks, so the commands only parse, check and store.
 */
#include "textops/line_settings.h"

#include <string>

#include "core/editor.h"
#include "core/number_format.h"
#include "core/number_reader.h"
#include "files/files_state.h"

namespace kaldor::textops {

LineLengthChange DecideLineLength(long long answer, int current) {
  LineLengthChange change;
  if (answer < kMinLineLen || answer > kMaxLineLen) return change;
  change.accepted = true;
  // An answer equal to the current length does not count as shorter: with current 80, answer 60
  // warns and answer 80 does not.
  change.shorter = answer < current;
  return change;
}

bool AcceptTabStep(long long answer) { return answer >= kMinTabStep && answer <= kMaxTabStep; }

void ChangeLineLength(Editor& e) {
  std::string answer = e.ui().InputBox(e.messages.Text(MessageId::EnterLineLength),
                                       e.messages.Text(MessageId::LineLengthTitle),
                                       PromptNumber(e.settings.MaxLineLen));
  if (answer.empty()) return;
  LeadingNumber n = ReadLeadingNumber(answer);
  if (!n.ok()) return;
  LineLengthChange change = DecideLineLength(n.value, e.settings.MaxLineLen);
  if (!change.accepted) return;
  // The warning does not block the change, since the new length is stored right after it.
  if (change.shorter) e.ShowMessage(MessageId::LineShorterNeedsFormat, MsgIcon::Error, MsgButtons::Ok);
  e.settings.MaxLineLen = n.value;
  files::State(e).SettingsLineLen = 0;  // the length chosen is the settings' own, not a load's
  e.state.RedrawNeeded = true;
}

void ChangeTabStep(Editor& e) {
  std::string answer = e.ui().InputBox(e.messages.Text(MessageId::EnterTabStep),
                                       e.messages.Text(MessageId::TabStepTitle), PromptNumber(e.settings.TabStep));
  if (answer.empty()) return;
  LeadingNumber n = ReadLeadingNumber(answer);
  if (!n.ok() || !AcceptTabStep(n.value)) return;
  e.settings.TabStep = n.value;
  e.state.RedrawNeeded = true;
}

}  // namespace kaldor::textops
