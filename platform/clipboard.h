#pragma once
#include "platform/text.h"

namespace tessaline::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empties the clipboard and, unless text is empty, gives it text. False when the
    // clipboard could not be had; it is then left as it was.
    virtual bool replace_text(const Text& text) = 0;
};

}  // namespace tessaline::platform
