#include "platform/win32/shell/dpi.h"

#include <cmath>

namespace tessaline::platform::win32::shell {

unsigned window_dpi(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int twips_to_pixels(HWND window, float twips) {
    return MulDiv(static_cast<int>(std::lround(twips)), static_cast<int>(window_dpi(window)), 1440);
}

float pixels_to_twips(HWND window, int pixels) {
    return static_cast<float>(pixels) * 1440.0f / static_cast<float>(window_dpi(window));
}

}  // namespace tessaline::platform::win32::shell
