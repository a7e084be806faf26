#pragma once
#include <windows.h>

#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32::shell {

// The window's three fonts at one DPI.
struct Fonts {
    GdiObject<HFONT> dialog;  // the stock GUI font: every control not named below
    GdiObject<HFONT> info;    // label_info: bold MS Sans Serif 8.25 pt
    GdiObject<HFONT> nolist;  // label_nolist: bold MS Sans Serif 9.75 pt
    unsigned dpi = 0;
};

Fonts make_fonts(unsigned dpi);

}  // namespace tessaline::platform::win32::shell
