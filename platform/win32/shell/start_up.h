#pragma once
// The window's start: Form_Load, the registry read between messages, and the handlers that
// wait for it (what is kept, what the command line names, a dropped file).
#include <windows.h>

#include <shellapi.h>

#include <functional>

#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// Runs Form_Load up to the registry scan and renders its outcome; the scan is left to
// idle_work, which reads it in slices and then fills the tree.
void load(Shell& shell);

// Runs a handler once the scan is read and the tree built (at once where they are, and
// nothing else waits for them), in the order asked: what is kept from the last run, what the
// command line names, a dropped file.
void when_loaded(Shell& shell, std::function<void(ui::MainWindow&)> handler);

// Opens each library file of a drop (WM_DROPFILES), the first one dropped at the top.
void open_dropped_files(Shell& shell, HDROP drop);

}  // namespace tessaline::platform::win32::shell
