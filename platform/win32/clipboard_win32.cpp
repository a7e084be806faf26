#include "platform/win32/clipboard_win32.h"

#include <cstring>

#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {
namespace {

// Another program may hold the clipboard for a moment, and OpenClipboard fails while it
// does; it cannot be waited for, only retried: a second in all. Under Wine the first
// attempt against a program that holds it and pumps no messages may itself block for
// about 5 s.
// https://learn.microsoft.com/windows/win32/api/winuser/nf-winuser-openclipboard
constexpr int open_attempts = 8;
constexpr DWORD open_retry_ms = 125;

bool open_with_retries(HWND owner) {
    for (int attempt = 0; attempt < open_attempts; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(open_retry_ms);
    }
    return false;
}

// The text as a movable global block with its NUL, as CF_UNICODETEXT requires; holds
// nothing when it cannot be had.
UniqueGlobal global_copy(const Text& text) {
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!block) return block;
    void* data = GlobalLock(block.get());
    if (!data) return UniqueGlobal();
    const LockedGlobal locked(block.get());
    std::memcpy(data, text.c_str(), bytes);
    return block;
}

}  // namespace

bool Win32Clipboard::replace_text(const Text& text) {
    // Made before the clipboard is opened, so that a failure leaves it as it was.
    UniqueGlobal block;
    if (!text.empty()) {
        block = global_copy(text);
        if (!block) return false;
    }
    const OpenedClipboard opened(open_with_retries(owner_));
    if (!opened || !EmptyClipboard()) return false;
    // On success the clipboard owns the block.
    if (block && !SetClipboardData(CF_UNICODETEXT, block.get())) return false;
    block.release();
    return true;
}

}  // namespace tessaline::platform::win32
