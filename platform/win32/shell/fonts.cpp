#include "platform/win32/shell/fonts.h"

#include <algorithm>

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

HFONT font_of(const Fonts& fonts, FontRole role) {
    switch (role) {
        case FontRole::info: return fonts.info.get();
        case FontRole::nolist: return fonts.nolist.get();
        default: return fonts.dialog.get();
    }
}

bool all_fit(const std::vector<FixedCaption>& captions, const Fonts& fonts) {
    const MemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) return true;  // nothing can be measured: the design's font
    for (const auto& caption : captions) {
        HGDIOBJ old = SelectObject(dc.get(), font_of(fonts, caption.font));
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), caption.text.c_str(), static_cast<int>(caption.text.size()), &size);
        SelectObject(dc.get(), old);
        if (size.cx > caption.room) return false;
    }
    return true;
}

// Captions may shrink to 6 pt, a pixel (at 96 DPI) at a time.
constexpr float smallest_font_twips = 120;
constexpr float font_step_twips = 15;

}  // namespace

// The window was designed with MS Sans Serif, whose captions fit their controls. Where a
// face is not installed the font mapper gives another of other metrics, so the faces are
// looked for: its TrueType twin first, which scales with the DPI, then the face itself
// (Wine ships a TrueType "MS Sans Serif"), then faces of like width on Windows and on the
// systems Wine runs on, and last the stock dialog face.
std::vector<Text> font_faces() {
    std::vector<Text> faces;
    for (const wchar_t* face : {L"Microsoft Sans Serif", L"MS Sans Serif", L"Tahoma", L"Segoe UI", L"Arial",
                                L"Liberation Sans", L"DejaVu Sans Condensed"})
        if (installed(face)) faces.emplace_back(face);
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    if (std::find(faces.begin(), faces.end(), Text(stock.lfFaceName)) == faces.end())
        faces.emplace_back(stock.lfFaceName);
    return faces;
}

ui::CaptionFont choose_font(const std::vector<Text>& faces, const std::vector<FixedCaption>& captions,
                            unsigned dpi) {
    return ui::choose_caption_font(faces, design_font_twips, font_step_twips, smallest_font_twips,
                                   [&](const ui::CaptionFont& font) {
                                       return all_fit(captions, make_fonts(font, dpi));
                                   });
}

Fonts make_fonts(const ui::CaptionFont& font, unsigned dpi) {
    constexpr float nolist_twips = 195;  // 9.75 pt to the dialog font's 8.25
    const wchar_t* face = font.face.c_str();
    Fonts fonts;
    fonts.dialog = GdiObject<HFONT>(make_font(face, font.twips, FW_NORMAL, dpi));
    fonts.info = GdiObject<HFONT>(make_font(face, font.twips, FW_BOLD, dpi));
    fonts.nolist = GdiObject<HFONT>(make_font(face, font.twips * nolist_twips / design_font_twips, FW_BOLD, dpi));
    fonts.dpi = dpi;
    return fonts;
}

}  // namespace tessaline::platform::win32::shell
