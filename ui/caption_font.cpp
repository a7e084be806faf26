/*
 * Tries sizes from the design's downward and, at each size, the faces in order, so a larger size
 * outranks a preferred face.
 */
#include "ui/caption_font.h"

namespace tessaline::ui {

CaptionFont choose_caption_font(const std::vector<Text>& faces, float design, float step,
                                float smallest, const std::function<bool(const CaptionFont&)>& all_fit) {
    if (faces.empty()) return {Text(), design};
    for (float twips = design; twips >= smallest; twips -= step)
        for (const Text& face : faces)
            if (all_fit({face, twips})) return {face, twips};
    return {faces.front(), smallest};
}

}  // namespace tessaline::ui
