/*
 * Sizes the window to its monitor's work area by choosing the DPI its layout is drawn at, then
 * settles its corner there. Each placing path first gets a work area in pixels, then fits the
 * layout through fitting_dpi and rescale, and only then reads or corrects the outer rectangle,
 * because a new layout DPI changes the window's size. The model holds positions in twips and the
 * window in pixels, so conversions use shell.dpi as it stands after the fit.
 */
#include "platform/win32/shell/placement.h"

#include "platform/win32/shell/dpi.h"
#include "platform/win32/shell/scaling.h"
#include "ui/settings.h"
#include "ui/start_up.h"

namespace tessaline::platform::win32::shell {
namespace {

// Adjusting an empty rectangle leaves just the borders and title bar, so their size can be passed
// apart from the layout's. The frame is measured at the monitor's DPI, even where the layout is
// drawn at a lower one.
unsigned fitting_dpi(const Shell& shell, const RECT& work_area) {
    RECT frame{};
    adjust_window_rect(frame, window_style, window_ex_style, shell.monitor_dpi);
    return ui::layout_dpi(shell.monitor_dpi, shell.model.Hauptform.geometry,
                          {frame.right - frame.left, frame.bottom - frame.top},
                          {work_area.right - work_area.left, work_area.bottom - work_area.top});
}

RECT work_area_of(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // If the monitor cannot be queried, the primary monitor's work area stands in.
    if (!GetMonitorInfoW(monitor, &info)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    return info.rcWork;
}

RECT work_area_of(HWND window) {
    return work_area_of(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

// Moves the window, which fits the work area, inside it where it reaches over an edge.
void keep_on_work_area(const Shell& shell, const RECT& work) {
    RECT outer{};
    GetWindowRect(shell.window, &outer);
    const ui::ScreenPoint at = ui::moved_onto({outer.left, outer.top, outer.right, outer.bottom},
                                              {work.left, work.top, work.right, work.bottom});
    if (at.left != outer.left || at.top != outer.top)
        SetWindowPos(shell.window, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT on_dpi_changed(Shell& shell, unsigned dpi, const RECT& suggested) {
    // Set before fitting_dpi, which reads it; a DPI of 0 counts as 96.
    shell.monitor_dpi = dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
    // The monitor is taken from the suggested rectangle, since the window itself has not been
    // moved there yet.
    const RECT work = work_area_of(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
    SetWindowPos(shell.window, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Drawn afresh even at the same pixels per inch: the frame changed.
    rescale(shell, fitting_dpi(shell, work));
    keep_on_work_area(shell, work);
    return 0;
}

void on_work_area_changed(Shell& shell) {
    const RECT work = work_area_of(shell.window);
    fit(shell, work);
    keep_on_work_area(shell, work);
}

// A minimised window's own rectangle is off the screen; its normal one is where it comes
// back to (in workspace coordinates: the screen's, but for a taskbar at the top or left).
std::optional<POINT> top_left_of(HWND window) {
    RECT outer{};
    if (IsIconic(window)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (!GetWindowPlacement(window, &placement)) return std::nullopt;
        outer = placement.rcNormalPosition;
    } else if (!GetWindowRect(window, &outer)) {
        return std::nullopt;
    }
    return POINT{outer.left, outer.top};
}

void place(Shell& shell) { place(shell, work_area_of(shell.window)); }

void place(Shell& shell, const RECT& work) {
    // Must come first: the outer size and shell.dpi read below are those the fit leaves behind.
    fit(shell, work);
    RECT outer{};
    GetWindowRect(shell.window, &outer);
    const unsigned dpi = shell.dpi;
    ui::place_window(shell.model, pixels_to_twips(dpi, outer.right - outer.left),
                     pixels_to_twips(dpi, outer.bottom - outer.top),
                     pixels_to_twips(dpi, GetSystemMetrics(SM_CXSCREEN)),
                     pixels_to_twips(dpi, GetSystemMetrics(SM_CYSCREEN)));
    ui::keep_reachable(shell.model, pixels_to_twips(dpi, outer.right - outer.left),
                       pixels_to_twips(dpi, outer.bottom - outer.top),
                       {pixels_to_twips(dpi, work.left), pixels_to_twips(dpi, work.top),
                        pixels_to_twips(dpi, work.right - work.left),
                        pixels_to_twips(dpi, work.bottom - work.top)});
    // Read back after both calls above, as the corner they settled on is in the model, in twips:
    // at 96 DPI, 1500 twips are 100 pixels.
    const auto& placed = shell.model.Hauptform.geometry;
    SetWindowPos(shell.window, nullptr, twips_to_pixels(dpi, placed.left),
                 twips_to_pixels(dpi, placed.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A third down the screen may reach under a taskbar: the window stays on the work area.
    keep_on_work_area(shell, work);
}

bool place_at(Shell& shell, POINT top_left) {
    HMONITOR monitor = MonitorFromPoint(top_left, MONITOR_DEFAULTTONULL);
    if (!monitor) return false;
    const RECT work = work_area_of(monitor);
    fit(shell, work);
    RECT outer{};
    GetWindowRect(shell.window, &outer);
    const ui::ScreenRect placed{top_left.x, top_left.y, top_left.x + (outer.right - outer.left),
                                top_left.y + (outer.bottom - outer.top)};
    // With a work area ending at 1920, a corner at 1500 and a width of 500 reach 2000, so the
    // corner is refused. The fit above may already have changed the layout's DPI by then.
    if (!ui::lies_within(placed, {work.left, work.top, work.right, work.bottom})) return false;
    shell.model.Hauptform.geometry.left = pixels_to_twips(shell.dpi, top_left.x);
    shell.model.Hauptform.geometry.top = pixels_to_twips(shell.dpi, top_left.y);
    // Uses the pixels as given, not the twips converted back, so rounding cannot shift the corner.
    SetWindowPos(shell.window, nullptr, top_left.x, top_left.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void fit(Shell& shell, const RECT& work_area) {
    const unsigned dpi = fitting_dpi(shell, work_area);
    // An unchanged DPI skips the redraw; on_dpi_changed calls rescale itself because it needs one
    // regardless.
    if (dpi != shell.dpi) rescale(shell, dpi);
}

}  // namespace tessaline::platform::win32::shell
