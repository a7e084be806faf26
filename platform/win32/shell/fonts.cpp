#include "platform/win32/shell/fonts.h"

namespace tessaline::platform::win32::shell {
namespace {

// Size in hundredths of a point.
HFONT make_font(const wchar_t* face, int centipoints, LONG weight, unsigned dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(centipoints, static_cast<int>(dpi), 7200);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace

// The dialog font is the stock GUI font's face at its 8 points, made anew for the DPI
// (the stock object itself is sized for the system's DPI).
Fonts make_fonts(unsigned dpi) {
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    Fonts fonts;
    fonts.dialog = GdiObject<HFONT>(make_font(stock.lfFaceName, 800, FW_NORMAL, dpi));
    fonts.info = GdiObject<HFONT>(make_font(L"MS Sans Serif", 825, FW_BOLD, dpi));
    fonts.nolist = GdiObject<HFONT>(make_font(L"MS Sans Serif", 975, FW_BOLD, dpi));
    fonts.dpi = dpi;
    return fonts;
}

}  // namespace tessaline::platform::win32::shell
