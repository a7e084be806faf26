#pragma once
// The layout drawn at a number of pixels per inch and in a font: every control's font, the
// columns' widths and the tooltips' width follow them.
#include <vector>

#include "platform/text.h"
#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// Draws the window in the first of those faces, at the largest size up to the design's, in
// which every caption that never changes fits its control (choose_font).
void use_font(Shell& shell, const std::vector<Text>& faces);

// Draws the layout at other pixels per inch (a new DPI, or a work area it must fit), and
// renders it.
void rescale(Shell& shell, unsigned dpi);

// Gives the tooltips their width at the layout's DPI.
void set_tip_width(const Shell& shell);

}  // namespace tessaline::platform::win32::shell
