#include <gtest/gtest.h>

#include "ui/window_fit.h"

namespace tessaline::test {
namespace {

// Twips to pixels: the twips rounded first, then the pixels to the nearest, halves away
// from zero (as MulDiv does).
TEST(WindowFit, TwipsToPixels) {
    struct Case {
        unsigned dpi;
        float twips;
        int pixels;
    };
    const Case cases[] = {
        {96, 1440, 96},   {96, 15030, 1002}, {144, 9825, 983},  // 982.5 goes up
        {120, 9825, 819}, {96, 7.5f, 1},     {96, 7.4f, 0},     {96, -7.5f, -1},
        {77, 15030, 804}, {1, 1440, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::twips_to_pixels(c.dpi, c.twips), c.pixels)
            << c.twips << " twips at " << c.dpi << " DPI";
}

// The designed client area of 15030 x 9825 twips with the window's frame, on screens with a
// taskbar: where it does not fit at the monitor's DPI, the highest DPI at which it does.
TEST(WindowFit, LayoutDpiFitsTheWorkArea) {
    struct Case {
        const char* screen;
        unsigned dpi;
        ui::PixelSize frame, work_area;
        unsigned layout_dpi;
    };
    const Case cases[] = {
        {"1024x600, 96 DPI, 40 px taskbar", 96, {6, 29}, {1024, 560}, 77},
        {"1366x768, 120 DPI, 50 px taskbar", 120, {8, 35}, {1366, 718}, 100},
        {"1920x1080, 144 DPI, 60 px taskbar", 144, {10, 43}, {1920, 1020}, 143},
        {"1280x1024, 96 DPI: fits as designed", 96, {6, 29}, {1280, 984}, 96},
        {"the designed outer size exactly", 96, {6, 29}, {1008, 684}, 96},
        {"a pixel too narrow", 96, {6, 29}, {1007, 684}, 95},
        {"narrow and tall: the width decides", 96, {6, 29}, {1000, 1400}, 95},
        {"a 4K screen at 96 DPI: never larger", 96, {6, 29}, {3840, 2120}, 96},
        {"no room at all", 96, {6, 29}, {0, 0}, 1},
    };
    const platform::Geometry client{0, 0, 15030, 9825};
    for (const auto& c : cases) {
        const unsigned dpi = ui::layout_dpi(c.dpi, client, c.frame, c.work_area);
        EXPECT_EQ(dpi, c.layout_dpi) << c.screen;
        if (c.layout_dpi <= 1) continue;
        EXPECT_LE(c.frame.height + ui::twips_to_pixels(dpi, client.height), c.work_area.height) << c.screen;
        EXPECT_LE(c.frame.width + ui::twips_to_pixels(dpi, client.width), c.work_area.width) << c.screen;
    }
}

}  // namespace
}  // namespace tessaline::test
