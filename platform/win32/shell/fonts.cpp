#include "platform/win32/shell/fonts.h"

namespace tessaline::platform::win32::shell {
namespace {

// Size in hundredths of a point.
HFONT bold_ms_sans_serif(int centipoints, unsigned dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(centipoints, static_cast<int>(dpi), 7200);
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

HFONT message_font(unsigned dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    // Without the metrics the stock GUI font stands in; a copy, so that it can be deleted.
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    return CreateFontIndirectW(&font);
}

}  // namespace

Fonts make_fonts(unsigned dpi) {
    Fonts fonts;
    fonts.dialog = GdiObject<HFONT>(message_font(dpi));
    fonts.info = GdiObject<HFONT>(bold_ms_sans_serif(825, dpi));
    fonts.nolist = GdiObject<HFONT>(bold_ms_sans_serif(975, dpi));
    fonts.dpi = dpi;
    return fonts;
}

}  // namespace tessaline::platform::win32::shell
