#pragma once
#include <windows.h>

#include "platform/text.h"
#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32::shell {

// The window's three fonts at one DPI, all of the design face.
struct Fonts {
    GdiObject<HFONT> dialog;  // 8.25 pt: every control not named below
    GdiObject<HFONT> info;    // label_info: bold 8.25 pt
    GdiObject<HFONT> nolist;  // label_nolist: bold 9.75 pt
    unsigned dpi = 0;
};

// "Microsoft Sans Serif" or "MS Sans Serif", whichever is installed, else the dialog face.
Text design_face();

Fonts make_fonts(const Text& face, unsigned dpi);

}  // namespace tessaline::platform::win32::shell
