#pragma once
#include <windows.h>

#include "platform/clipboard.h"

namespace tessaline::platform::win32 {

// The Windows clipboard, opened with the main window as its owner.
class Win32Clipboard final : public Clipboard {
public:
    // The owner may be given once the window exists; until then the clipboard opens
    // without one.
    void set_owner(HWND owner) { owner_ = owner; }
    // Retries a few times within about a second while another program holds the clipboard.
    bool replace_text(const Text& text) override;

private:
    HWND owner_ = nullptr;
};

}  // namespace tessaline::platform::win32
