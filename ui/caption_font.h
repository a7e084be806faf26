#pragma once
// The window's font where the design's face is missing: a face of other metrics (Wine
// without its own fonts maps every name to DejaVu Sans) makes captions longer than their
// labels. Another face of the list, or a smaller size, makes them fit again.
#include <functional>
#include <vector>

#include "platform/text.h"

namespace tessaline::ui {

struct CaptionFont {
    Text face;
    float twips = 0;  // the dialog font's size; the bold ones grow and shrink with it
};

// The first face of `faces`, in their order, at the design size, in which every fixed
// caption fits; where none fits, the first at the largest smaller size, a step of twips at a
// time down to `smallest`; the first face at `smallest` where none fits at all.
CaptionFont choose_caption_font(const std::vector<Text>& faces, float design, float step,
                                float smallest, const std::function<bool(const CaptionFont&)>& all_fit);

}  // namespace tessaline::ui
