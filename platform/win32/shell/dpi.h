#pragma once
#include <windows.h>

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

// A twip is a twentieth of a point: 1440 to the inch, whatever the screen.
inline constexpr int twips_per_inch = 1440;

// THE conversion of the models' twips to the window's pixels: twips * dpi / 1440, rounded.
int twips_to_pixels(unsigned dpi, float twips);

// The inverse, for the sizes the models are told of (the screen, the window's outer size).
float pixels_to_twips(unsigned dpi, int pixels);

}  // namespace tessaline::platform::win32::shell
