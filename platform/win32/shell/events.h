#pragma once
// The boundary between window messages and the ui handlers: each message becomes one
// plain event (a node id, a row index, a key code) and one handler call.
#include <windows.h>

#include <exception>
#include <optional>
#include <utility>

#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// The models as they were before a handler, put back when the handler fails: a failed
// handler changes nothing the user sees.
//
// Two parts are not copied, since a copy of them for every handler, a key typed or an
// arrow in the tree, cost more than the handlers (35 and 14 ms at 30,000 classes): the class
// table, which Form_Load fills once and nothing writes afterwards, so that it is copied only
// while it is still empty; and the tree's nodes, which only clear_nodes replaces, as a whole,
// handing the old ones to this keeper instead of destroying them.
class ModelsKept {
public:
    explicit ModelsKept(ui::MainWindow& model)
        : model_(model), table_was_empty_(model.table.records.empty()),
          failures_(std::uncaught_exceptions()) {
        catalogue::ClassTable table = std::move(model.table);
        // The index is only added to, by the indexing, never by a handler: kept out of the copy.
        ui::MemberIndex index = std::move(model.member_index);
        platform::TreeContent nodes = platform::take_content(model.TreeView);
        saved_.emplace(model);
        model.table = std::move(table);
        model.member_index = std::move(index);
        platform::put_content(model.TreeView, std::move(nodes));
        model.TreeView.keep_cleared = true;
    }
    ModelsKept(const ModelsKept&) = delete;
    ModelsKept& operator=(const ModelsKept&) = delete;
    ~ModelsKept() {
        auto& tree = model_.TreeView;
        if (std::uncaught_exceptions() > failures_) {
            catalogue::ClassTable table = table_was_empty_ ? catalogue::ClassTable{} : std::move(model_.table);
            ui::MemberIndex index = std::move(model_.member_index);
            platform::TreeContent nodes =
                tree.cleared ? std::move(*tree.cleared) : platform::take_content(tree);
            model_ = std::move(*saved_);
            model_.table = std::move(table);
            model_.member_index = std::move(index);
            platform::put_content(model_.TreeView, std::move(nodes));
        }
        model_.TreeView.keep_cleared = false;
        model_.TreeView.cleared.reset();
    }

private:
    ui::MainWindow& model_;
    std::optional<ui::MainWindow> saved_;  // all but the table, the index and the tree's nodes
    bool table_was_empty_;
    int failures_;
};

// Copies what the user changed in the text box into its model, runs the handler, renders
// its outcome and moves the focus where it asked. A failure passes on to the message
// boundary with the models as they were, and the controls rendered from them again: a
// button the user clicked shows what it showed before.
template <typename Handler>
void run_handler(Shell& shell, Handler&& handler);

void copy_user_text(Shell& shell);
void after_handler(Shell& shell);

template <typename Handler>
void run_handler(Shell& shell, Handler&& handler) {
    copy_user_text(shell);
    try {
        const ModelsKept kept(shell.model);
        handler(shell.model);
    } catch (...) {
        render(shell);
        throw;
    }
    after_handler(shell);
}

// The message boundary: a C++ exception must not unwind through user32's frames (64-bit
// Windows may swallow it there, or end the process), so whatever the handling of one
// message throws ends here, and the message is answered with `otherwise`. The window goes
// on with the next message.
// https://learn.microsoft.com/windows/win32/api/winuser/nc-winuser-wndproc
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
// The push button and the pictures: Enter clicks them.
LRESULT CALLBACK enter_clicks_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR shell);

// The window's shortcut keys, looked at before the dialog navigation: true when the message
// was one and is handled. Ctrl+C outside a text box copies the clip text; Ctrl+F anywhere
// moves the focus to the find box. Alt shows the access keys (and goes on).
// Alt+Left and Alt+Right, and the mouse's side buttons, go back and forward through the
// classes shown.
bool translate_shortcut(Shell& shell, const MSG& message);

// WM_APPCOMMAND: a keyboard's browser keys go back and forward; true when it was one.
bool on_app_command(Shell& shell, LPARAM lparam);

}  // namespace tessaline::platform::win32::shell
