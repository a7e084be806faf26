#pragma once
#include <windows.h>

#include "ui/window_fit.h"

namespace tessaline::platform::win32::shell {

// Makes the process per-monitor DPI aware where Windows can (10, 1703 and later), else
// system aware. The manifest asks for the same; this covers a manifest that is not read.
void become_dpi_aware();

// The DPI of the monitor the window is on; the system DPI where Windows cannot tell it per
// window (before Windows 10, 1607); 96 when the window is gone. The shell reads it once,
// then follows WM_DPICHANGED (Shell::dpi).
unsigned window_dpi(HWND window);

// The outer rectangle of a window with that client rectangle, styles and DPI.
void adjust_window_rect(RECT& rect, DWORD style, DWORD ex_style, unsigned dpi);

// THE conversion of the models' twips to the window's pixels, at the pixels per inch of the
// layout (Shell::dpi): the one of ui/, so that the window's fit is computed as it is drawn.
using ui::twips_per_inch;
using ui::twips_to_pixels;

// The inverse, for the sizes the models are told of (the screen, the window's outer size).
float pixels_to_twips(unsigned dpi, int pixels);

}  // namespace tessaline::platform::win32::shell
