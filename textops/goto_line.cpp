/*
 * Asks for a line number and accepts it only within 1..LastLine. It then stores the cursor's
 * absolute line in the shared textops state as the return point, before JumpTo moves to column 1
 * of the chosen line.
 */
#include "textops/goto_line.h"

#include <string>

#include "core/editor.h"
#include "core/number_reader.h"
#include "core/object_names.h"
#include "textops/jump.h"
#include "textops/textops_state.h"

namespace kaldor::textops {

bool AcceptLineNumber(long long answer, int lastLine) { return answer >= 1 && answer <= lastLine; }

void GoToLine(Editor& e) {
  std::string answer = e.ui().InputBox(e.messages.Text(MessageId::EnterLineNumber),
                                       e.messages.Text(MessageId::GoToLineTitle), "");
  if (answer.empty()) return;
  LeadingNumber n = ReadLeadingNumber(answer);
  if (!n.ok() || !AcceptLineNumber(n.value, e.Lines.LastLine)) return;
  // This is saved only after validation, so a rejected answer leaves the earlier return point
  // intact.
  textops::State(e).ReturnLine = e.AbsLine();
  e.ui().SetMenuEnabled(object_names::menu::kGoBack, true);
  JumpTo(e, n.value, 1);
}

void GoBack(Editor& e) {
  if (textops::State(e).ReturnLine >= 1) JumpTo(e, textops::State(e).ReturnLine, 1);
}

}  // namespace kaldor::textops
