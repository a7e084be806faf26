#pragma once
// The boundary between window messages and the ui handlers: each message becomes one
// plain event (a node id, a row index, a key code) and one handler call.
#include <windows.h>

#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// Copies what the user changed in the text box into its model, runs the handler, renders
// its outcome and moves the focus where it asked.
template <typename Handler>
void run_handler(Shell& shell, Handler&& handler);

void copy_user_text(Shell& shell);
void after_handler(Shell& shell);

template <typename Handler>
void run_handler(Shell& shell, Handler&& handler) {
    copy_user_text(shell);
    handler(shell.model);
    after_handler(shell);
}

// WM_COMMAND from a control.
void on_command(Shell& shell, HWND control, UINT code);
// WM_NOTIFY from a control; true when it answered with result.
bool on_notify(Shell& shell, const NMHDR& header, LRESULT& result);

// Subclass procedures: the text box (KeyPress of every character, Enter included) and the
// option buttons and check box (MouseUp).
LRESULT CALLBACK text_box_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                               DWORD_PTR shell);
LRESULT CALLBACK mouse_up_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                               DWORD_PTR shell);

}  // namespace tessaline::platform::win32::shell
