#pragma once
// The window's controls, made from the models: each kind's window class and styles, in tab
// order, with the subclasses that turn their input into events.
#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// Makes every control of the model as a child of the shell's window and binds it (controls,
// lists, the tree), and loads the pictures; false when a control cannot be made.
bool make_controls(Shell& shell);

}  // namespace tessaline::platform::win32::shell
