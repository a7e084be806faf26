#include "platform/win32/clipboard_win32.h"

#include <cstring>

namespace tessaline::platform::win32 {
namespace {

// Another program may hold the clipboard for a moment; it cannot be waited for, only
// retried. Under Wine the first attempt against a program that holds it and pumps no
// messages may itself block for about 5 s.
bool open_with_retries(HWND owner) {
    constexpr int attempts = 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(125);
    }
    return false;
}

// The text as a movable global block with its NUL, as CF_UNICODETEXT requires; null when
// it cannot be had.
HGLOBAL global_copy(const Text& text) {
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return nullptr;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(data, text.c_str(), bytes);
    GlobalUnlock(block);
    return block;
}

}  // namespace

bool Win32Clipboard::replace_text(const Text& text) {
    // Made before the clipboard is opened, so that a failure leaves it as it was.
    HGLOBAL block = nullptr;
    if (!text.empty()) {
        block = global_copy(text);
        if (!block) return false;
    }
    if (!open_with_retries(owner_)) {
        if (block) GlobalFree(block);
        return false;
    }
    bool done = EmptyClipboard() != 0;
    if (done && block) {
        // On success the clipboard owns the block.
        done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        if (done) block = nullptr;
    }
    if (block) GlobalFree(block);
    CloseClipboard();
    return done;
}

}  // namespace tessaline::platform::win32
