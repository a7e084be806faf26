/*
 * Converts twips to pixels in whole numbers and uses that to step down from a monitor's DPI until
 * a client area and its frame fit the work area.
 */
#include "ui/window_fit.h"

#include <cmath>
#include <cstdint>

namespace tessaline::ui {

int twips_to_pixels(unsigned pixels_per_inch, float twips) {
    const auto product = static_cast<std::int64_t>(std::lround(twips)) * pixels_per_inch;
    const std::int64_t half = twips_per_inch / 2;
    // Division cuts toward zero, so a negative product is negated first: -8 twips at 96 give -1,
    // not 0.
    return static_cast<int>(product >= 0 ? (product + half) / twips_per_inch
                                         : -((-product + half) / twips_per_inch));
}

unsigned layout_dpi(unsigned dpi, const platform::Geometry& client, PixelSize frame,
                    PixelSize work_area) {
    const auto fits = [&](unsigned ppi) {
        return frame.width + twips_to_pixels(ppi, client.width) <= work_area.width &&
               frame.height + twips_to_pixels(ppi, client.height) <= work_area.height;
    };
    unsigned ppi = dpi;
    while (ppi > 1 && !fits(ppi)) --ppi;
    return ppi;
}

}  // namespace tessaline::ui
