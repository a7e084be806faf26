#pragma once
// Move-only owner of one Windows resource, let go once: a copy would let it go twice. The
// traits say which value holds nothing and how the resource is let go:
//   struct Traits { using Handle = ...; static Handle none(); static void let_go(Handle); };
#include <windows.h>

#include <ole2.h>

#include <utility>

namespace tessaline::platform::win32 {

template <typename Traits>
class Unique {
public:
    using Handle = typename Traits::Handle;

    Unique() = default;
    // Takes over a resource the caller owns; `none` is taken as nothing.
    explicit Unique(Handle adopted) : handle_(adopted) {}
    Unique(Unique&& other) noexcept : handle_(std::exchange(other.handle_, Traits::none())) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Traits::none());
        }
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::none(); }
    // For an out parameter: what it held is let go first.
    Handle* put() {
        reset();
        return &handle_;
    }
    // Hands the resource over to another owner (the clipboard takes a global block).
    Handle release() { return std::exchange(handle_, Traits::none()); }
    void reset() {
        if (handle_ != Traits::none()) Traits::let_go(std::exchange(handle_, Traits::none()));
    }

private:
    Handle handle_ = Traits::none();
};

// A kernel object whose "nothing" is null: a pipe end, a process, a thread, an event.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle none() { return nullptr; }
    static void let_go(Handle handle) { CloseHandle(handle); }
};
// A file opened by CreateFile, whose "nothing" is INVALID_HANDLE_VALUE.
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle none() { return INVALID_HANDLE_VALUE; }
    static void let_go(Handle handle) { CloseHandle(handle); }
};
// A process this program started and owns: ended (it may be stuck), waited for a moment so
// that it is gone, and closed.
struct ChildProcessTraits {
    using Handle = HANDLE;
    static Handle none() { return nullptr; }
    static void let_go(Handle process) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 2000);
        CloseHandle(process);
    }
};
// A registry key opened outside the registry source (whose close is its own operation).
struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle none() { return nullptr; }
    static void let_go(Handle key) { RegCloseKey(key); }
};
struct ModuleTraits {
    using Handle = HMODULE;
    static Handle none() { return nullptr; }
    static void let_go(Handle module) { FreeLibrary(module); }
};
struct GlobalMemoryTraits {
    using Handle = HGLOBAL;
    static Handle none() { return nullptr; }
    static void let_go(Handle block) { GlobalFree(block); }
};
// A global block's lock: the pointer GlobalLock gave, unlocked through its block.
struct GlobalLockTraits {
    using Handle = HGLOBAL;
    static Handle none() { return nullptr; }
    static void let_go(Handle block) { GlobalUnlock(block); }
};
template <typename Object>
struct GdiObjectTraits {
    using Handle = Object;
    static Handle none() { return nullptr; }
    static void let_go(Handle object) { DeleteObject(object); }
};
// A device context borrowed from a window (the screen's when the window is null) with
// GetDC, given back to that window.
struct WindowDc {
    HWND window = nullptr;
    HDC dc = nullptr;
    bool operator==(const WindowDc&) const = default;
};
struct WindowDcTraits {
    using Handle = WindowDc;
    static Handle none() { return {}; }
    static void let_go(Handle borrowed) { ReleaseDC(borrowed.window, borrowed.dc); }
};
// A device context of its own, from CreateCompatibleDC.
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle none() { return nullptr; }
    static void let_go(Handle dc) { DeleteDC(dc); }
};
// A window this code made and destroys.
struct WindowTraits {
    using Handle = HWND;
    static Handle none() { return nullptr; }
    static void let_go(Handle window) { DestroyWindow(window); }
};
// The clipboard, held open by this thread: true while it is.
struct OpenClipboardTraits {
    using Handle = bool;
    static Handle none() { return false; }
    static void let_go(Handle) { CloseClipboard(); }
};
// OLE on this thread: true once OleInitialize succeeded.
struct OleInitialisationTraits {
    using Handle = bool;
    static Handle none() { return false; }
    static void let_go(Handle) { OleUninitialize(); }
};

using UniqueHandle = Unique<KernelHandleTraits>;
using UniqueFile = Unique<FileHandleTraits>;
using ChildProcess = Unique<ChildProcessTraits>;
using UniqueRegistryKey = Unique<RegistryKeyTraits>;
using UniqueModule = Unique<ModuleTraits>;
using UniqueGlobal = Unique<GlobalMemoryTraits>;
using LockedGlobal = Unique<GlobalLockTraits>;
template <typename Object>
using GdiObject = Unique<GdiObjectTraits<Object>>;
using OpenedClipboard = Unique<OpenClipboardTraits>;
using BorrowedDc = Unique<WindowDcTraits>;
using UniqueWindow = Unique<WindowTraits>;
using MemoryDc = Unique<MemoryDcTraits>;
using OleInitialisation = Unique<OleInitialisationTraits>;

// OLE initialised on this thread for the owner's lifetime; holds nothing when it fails.
inline OleInitialisation initialise_ole() { return OleInitialisation(SUCCEEDED(OleInitialize(nullptr))); }

// The window's device context (the screen's for null); holds nothing when GetDC fails.
inline BorrowedDc window_dc(HWND window) {
    HDC dc = GetDC(window);
    return dc ? BorrowedDc(WindowDc{window, dc}) : BorrowedDc();
}

}  // namespace tessaline::platform::win32
