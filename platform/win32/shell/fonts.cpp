#include "platform/win32/shell/fonts.h"

#include "platform/win32/shell/dpi.h"
#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32::shell {
namespace {

int CALLBACK note_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool installed(const wchar_t* face) {
    const BorrowedDc screen = window_dc(nullptr);
    if (!screen) return false;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(screen.get().dc, &query, note_found, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Size in twips (8.25 pt is 165), drawn at the layout's pixels per inch as every control.
HFONT make_font(const wchar_t* face, float twips, LONG weight, unsigned dpi) {
    LOGFONTW font{};
    font.lfHeight = -twips_to_pixels(dpi, twips);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace

// The window was designed with MS Sans Serif, whose captions fit their controls. Where a
// face is not installed the font mapper gives another of other metrics (Wine without its
// own fonts gives DejaVu Sans for every name, and the captions are cut), so the faces are
// looked for: its TrueType twin first, which scales with the DPI, then the face itself
// (Wine ships a TrueType "MS Sans Serif"), and only then the stock dialog face.
Text design_face() {
    for (const wchar_t* face : {L"Microsoft Sans Serif", L"MS Sans Serif"})
        if (installed(face)) return face;
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    return stock.lfFaceName;
}

Fonts make_fonts(const Text& face, unsigned dpi) {
    Fonts fonts;
    fonts.dialog = GdiObject<HFONT>(make_font(face.c_str(), 165, FW_NORMAL, dpi));
    fonts.info = GdiObject<HFONT>(make_font(face.c_str(), 165, FW_BOLD, dpi));
    fonts.nolist = GdiObject<HFONT>(make_font(face.c_str(), 195, FW_BOLD, dpi));
    fonts.dpi = dpi;
    return fonts;
}

}  // namespace tessaline::platform::win32::shell
