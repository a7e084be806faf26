#pragma once
// Where the window stands: placed at start or at a kept corner, and kept whole on the work
// area of its monitor as the monitor, its DPI or the taskbar change.
#include <windows.h>

#include <optional>

#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// Fits the window to the work area of its monitor (fit), then places it by place_window
// with its outer size and the screen's, in twips, and keeps it on that work area.
void place(Shell& shell);
// The same on the work area given (in pixels).
void place(Shell& shell, const RECT& work_area);

// Places the window at a kept top left corner (in pixels), fitted to the work area of the
// monitor there, where the whole window then lies on that work area; false, the window
// not moved, where no monitor is there now or it would reach over an edge.
bool place_at(Shell& shell, POINT top_left);

// Draws the layout, fonts included, at the highest pixels per inch up to the monitor's DPI
// at which the whole window fits that work area (in pixels), and renders it.
void fit(Shell& shell, const RECT& work_area);

// The window moved to a monitor of another DPI (or its DPI changed): drawn for it, at the
// place Windows suggests (WM_DPICHANGED's), within that monitor's work area.
LRESULT on_dpi_changed(Shell& shell, unsigned dpi, const RECT& suggested);

// The screen's resolution or the taskbar changed: the window still fits, and stays on it.
void on_work_area_changed(Shell& shell);

// The window's top left corner (in workspace coordinates), where it was before being
// minimised; nothing where it cannot be read.
std::optional<POINT> top_left_of(HWND window);

}  // namespace tessaline::platform::win32::shell
