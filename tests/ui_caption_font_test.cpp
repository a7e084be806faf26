#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/ui_fixture.h"
#include "ui/caption_font.h"

namespace tessaline::test {
namespace {

// Each face's captions fit up to a size (0: at none). The design's size comes first, then
// the next face, and a smaller size only where no face fits at the larger one.
TEST(CaptionFont, TheFirstFaceAtTheLargestSizeWhereEveryCaptionFits) {
    struct Case {
        const char* name;
        std::vector<Text> faces;
        std::map<Text, float> fits_up_to;
        ui::CaptionFont chosen;
    };
    const Case cases[] = {
        {"the design's face fits", {L"A", L"B"}, {{L"A", 165}, {L"B", 165}}, {L"A", 165}},
        {"the next face fits", {L"A", L"B", L"C"}, {{L"A", 150}, {L"B", 0}, {L"C", 200}}, {L"C", 165}},
        {"a pixel smaller", {L"A", L"B"}, {{L"A", 135}, {L"B", 150}}, {L"B", 150}},
        {"the first face wins a tie", {L"A", L"B"}, {{L"A", 140}, {L"B", 149}}, {L"A", 135}},
        {"none fits: the first face, smallest", {L"A", L"B"}, {{L"A", 0}, {L"B", 100}}, {L"A", 120}},
        {"no face at all", {}, {}, {L"", 165}},
    };
    for (const auto& c : cases) {
        const auto chosen = ui::choose_caption_font(c.faces, 165, 15, 120, [&](const ui::CaptionFont& f) {
            return f.twips <= c.fits_up_to.at(f.face);
        });
        EXPECT_EQ(to_utf8(chosen.face), to_utf8(c.chosen.face)) << c.name;
        EXPECT_EQ(chosen.twips, c.chosen.twips) << c.name;
    }
}

}  // namespace
}  // namespace tessaline::test
