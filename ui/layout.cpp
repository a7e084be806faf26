/*
 * Stacks the member lists that have rows in one column, level with the tree's top and together as
 * tall as the tree. A first pass sorts, shows and counts those lists, the count gives their common
 * height, and a second pass places them. The second pass goes by the visible flag, which is set
 * here but not cleared, so a list has to arrive hidden unless it has rows.
 */
#include "ui/layout.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "ui/member_lists.h"

namespace tessaline::ui {

namespace {

constexpr int gap = 105;  // twips between two stacked lists

// Every step of the layout's arithmetic is 16-bit: a result outside the range fails.
std::int16_t int16(int value) {
    if (value < INT16_MIN || value > INT16_MAX)
        throw std::overflow_error("layout value outside 16 bits");
    return static_cast<std::int16_t>(value);
}

// To the nearest integer, a half to the even neighbour, whatever the rounding mode.
std::int16_t round_int16(float value) {
    // 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const double floor = std::floor(static_cast<double>(value));
    const double fraction = static_cast<double>(value) - floor;
    const double rounded = fraction < 0.5   ? floor
                           : fraction > 0.5 ? floor + 1
                                            : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    // Written as a negation so that a NaN, which fails both comparisons, throws as well.
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        throw std::overflow_error("layout value outside 16 bits");
    return static_cast<std::int16_t>(rounded);
}

}  // namespace

void arrange_lists(MainWindow& window) {
    std::int16_t n = 0;
    for (const auto& plan : member_lists()) {
        auto& list = window.*plan.list;
        if (list.rows.empty()) continue;
        list.sort_key = 0;
        platform::sort_rows(list);
        list.visible = true;
        n = int16(n + 1);
    }

    std::int16_t h = 0;
    if (n == 0) {
        window.label_nolist.visible = true;
    } else {
        const float gaps = static_cast<float>(int16(int16(n - 1) * gap));
        // For a tree 7455 high and three lists, the gaps take 210 and each list gets 7245 / 3 =
        // 2415.
        h = round_int16((window.TreeView.geometry.height - gaps) / static_cast<float>(n));
    }

    std::int16_t t = round_int16(window.TreeView.geometry.top);
    for (const auto& plan : member_lists()) {
        auto& list = window.*plan.list;
        if (!list.visible) continue;
        list.geometry.top = t;
        list.geometry.height = h;
        t = int16(t + int16(h + gap));
    }

    if (n == 0 || (n == 1 && window.list_constant.visible)) window.label_subclass.visible = false;
}

}  // namespace tessaline::ui
