#pragma once
// The boundary between window messages and the ui handlers: each message becomes one
// plain event (a node id, a row index, a key code) and one handler call.
#include <windows.h>

#include <exception>
#include <utility>

#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// The models as they were before a handler, put back when the handler fails: a failed
// handler changes nothing the user sees.
class ModelsKept {
public:
    explicit ModelsKept(ui::MainWindow& model)
        : model_(model), saved_(model), failures_(std::uncaught_exceptions()) {}
    ModelsKept(const ModelsKept&) = delete;
    ModelsKept& operator=(const ModelsKept&) = delete;
    ~ModelsKept() {
        if (std::uncaught_exceptions() > failures_) model_ = std::move(saved_);
    }

private:
    ui::MainWindow& model_;
    ui::MainWindow saved_;
    int failures_;
};

// Copies what the user changed in the text box into its model, runs the handler, renders
// its outcome and moves the focus where it asked. A failure passes on to the message
// boundary with the models as they were.
template <typename Handler>
void run_handler(Shell& shell, Handler&& handler);

void copy_user_text(Shell& shell);
void after_handler(Shell& shell);

template <typename Handler>
void run_handler(Shell& shell, Handler&& handler) {
    copy_user_text(shell);
    {
        const ModelsKept kept(shell.model);
        handler(shell.model);
    }
    after_handler(shell);
}

// The message boundary: a C++ exception must not unwind through user32's frames, so
// whatever the handling of one message throws ends here, and the message is answered with
// `otherwise`. The window goes on with the next message.
template <typename Handling>
LRESULT at_message_boundary(Handling&& handling, LRESULT otherwise) noexcept {
    try {
        return handling();
    } catch (...) {
        return otherwise;
    }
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
