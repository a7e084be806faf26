#pragma once
// The window's message loop, which also runs the work that waits for handles (the
// indexer's pipe) and the idle work between messages.
#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// Runs one slice of the next idle work, if there is any; false when none was left.
bool run_idle_slice(Shell& shell);

// Pumps messages until the window is closed; the window's shortcut keys first
// (translate_shortcut), then Tab and the arrow keys move between controls. Between them it
// does the awaited work whose handles are set or whose time has come, waiting on its
// handles and the messages at once (MsgWaitForMultipleObjectsEx), and, while no message
// waits, the idle work.
int run_message_loop(Shell& shell);

}  // namespace tessaline::platform::win32::shell
