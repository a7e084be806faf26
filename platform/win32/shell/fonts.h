#pragma once
#include <windows.h>

#include <vector>

#include "platform/text.h"
#include "platform/win32/unique_resource.h"
#include "ui/caption_font.h"

namespace tessaline::platform::win32::shell {

// The window's three fonts at one DPI, all of one face.
struct Fonts {
    GdiObject<HFONT> dialog;  // 8.25 pt as designed: every control not named below
    GdiObject<HFONT> info;    // label_info: bold, the dialog font's size
    GdiObject<HFONT> nolist;  // label_nolist: bold, 9.75 pt as designed
    unsigned dpi = 0;
};

enum class FontRole { dialog, info, nolist };

// A caption that never changes once the window is loaded, and the pixels its control leaves
// it (its width, less a button's box or edges).
struct FixedCaption {
    Text text;
    FontRole font = FontRole::dialog;
    int room = 0;
};

// The dialog font's size in the design: 8.25 pt.
inline constexpr float design_font_twips = 165;

// The faces of the font list that are installed, in its order, then the stock dialog face.
std::vector<Text> font_faces();

// Of those faces, the first at the largest size up to the design's in which every caption
// fits its room at that DPI.
ui::CaptionFont choose_font(const std::vector<Text>& faces, const std::vector<FixedCaption>& captions,
                            unsigned dpi);

Fonts make_fonts(const ui::CaptionFont& font, unsigned dpi);

}  // namespace tessaline::platform::win32::shell
