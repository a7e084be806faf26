#pragma once
// The window on a small or crowded screen: the pixels per inch at which its layout, fonts
// included, is drawn so that the whole window lies on the work area of its monitor.
#include "platform/controls.h"

namespace tessaline::ui {

// A twip is a twentieth of a point: 1440 to the inch, whatever the screen.
inline constexpr int twips_per_inch = 1440;

// THE conversion of the models' twips to pixels: twips * pixels_per_inch / 1440, the twips
// rounded to whole ones first and the result to the nearest pixel, halves away from zero.
int twips_to_pixels(unsigned pixels_per_inch, float twips);

struct PixelSize {
    int width = 0, height = 0;
};

// The pixels per inch of the layout: the monitor's DPI where the client area of that size
// in twips, with the window's frame (in pixels at that DPI, which the frame keeps), fits
// the work area; else the largest lower one at which it fits; 1 where none does.
unsigned layout_dpi(unsigned dpi, const platform::Geometry& client, PixelSize frame,
                    PixelSize work_area);

}  // namespace tessaline::ui
