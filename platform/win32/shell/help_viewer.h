#pragma once
// The one place the window opens a help topic, so that a test can put a recorder here.
#include <windows.h>

#include "ui/member_help.h"

namespace tessaline::platform::win32::shell {

// Opens the request's file in its viewer at its context, owned by `owner`; false when the
// file is missing or the viewer cannot be had or refuses it.
using OpenHelp = bool (*)(HWND owner, const ui::HelpRequest& request);
extern OpenHelp open_help;

// HTML Help from hhctrl.ocx of the system folder, WinHelp from user32 where the system
// still has it, both looked up at run time: no start of anything else.
bool open_in_help_viewer(HWND owner, const ui::HelpRequest& request);

}  // namespace tessaline::platform::win32::shell
