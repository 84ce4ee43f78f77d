// Line length (F11) and tab step (F12) as the user changes them for the run.
#pragma once

namespace kaldor {
class Editor;
}

namespace kaldor::textops {

inline constexpr int kMinLineLen = 32;
inline constexpr int kMaxLineLen = 1024;
inline constexpr int kMinTabStep = 4;
inline constexpr int kMaxTabStep = 32;

// What an answer to the line-length prompt does.
struct LineLengthChange {
  bool accepted = false;  // the value lies in 32..1024 and becomes the line length
  bool shorter = false;   // it is below the current length: lines may need formatting
};
LineLengthChange DecideLineLength(long long answer, int current);

// The answer lies in 4..32 and becomes the tab step.
bool AcceptTabStep(long long answer);

// The commands: a prompt proposing the current value; an answer outside the range changes
// nothing; a shorter line length warns that lines may need formatting.
void ChangeLineLength(Editor& e);
void ChangeTabStep(Editor& e);

}  // namespace kaldor::textops
