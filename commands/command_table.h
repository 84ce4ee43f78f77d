// THE command table: every code of the vocabulary with its kind, name and handler, and the
// menu items that run their own routine. It lives above every subsystem so that it can name
// their handlers; the core dispatches through it (Editor takes it at construction).
#pragma once

#include "core/command_codes.h"

namespace kaldor {

// The whole vocabulary, indexed for dispatch.
const CommandTable& Commands();

}  // namespace kaldor
