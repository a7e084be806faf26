#pragma once
#include <windows.h>

namespace tessaline::platform::win32::shell {

// The DPI of the monitor the window is on (96 when the window is gone).
unsigned window_dpi(HWND window);

// THE conversion of the models' twips to the window's pixels: twips * dpi / 1440, rounded.
int twips_to_pixels(HWND window, float twips);

// The inverse, for the sizes the models are told of (the screen, the window's outer size).
float pixels_to_twips(HWND window, int pixels);

}  // namespace tessaline::platform::win32::shell
