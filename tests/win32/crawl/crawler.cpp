// The crawl of the real window, as a user would go through it: starts the program, and in
// both groupings, with "Constants" off and on, walks every node of the tree by keyboard;
// on each node clicks up to 3 rows of each shown list, then the jump picture and the copy
// picture when they are shown. After every step the window must answer within 10 s and
// its process be alive.
//   crawler PROGRAM [--nodes N]    (N: at most that many nodes a walk; default all)
// Prints the crawl's counts and time; exits 0 when the window lasted to the end and closed.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/unique_resource.h"
#include "tests/win32/program_window.h"

namespace {

using tessaline::platform::win32::UniqueHandle;

// The window's controls, found as a user sees them: by kind and caption. The two pictures
// are the owner-drawn buttons, the copy picture made before the jump picture.
struct Controls {
    HWND tree = nullptr, progid = nullptr, description = nullptr, constants = nullptr;
    std::vector<HWND> lists;
    HWND copy = nullptr, jump = nullptr;
};

BOOL CALLBACK add_control(HWND control, LPARAM data) {
    auto& found = *reinterpret_cast<Controls*>(data);
    wchar_t kind[64] = {}, caption[64] = {};
    GetClassNameW(control, kind, 64);
    GetWindowTextW(control, caption, 64);
    const std::wstring k = kind, c = caption;
    const auto style = GetWindowLongPtrW(control, GWL_STYLE);
    if (k == WC_TREEVIEWW) {
        found.tree = control;
    } else if (k == WC_LISTVIEWW) {
        found.lists.push_back(control);
    } else if (k == WC_BUTTONW && (style & BS_TYPEMASK) == BS_OWNERDRAW) {
        (found.copy ? found.jump : found.copy) = control;
    } else if (k == WC_BUTTONW) {
        // The captions mark their access keys.
        if (c == L"&ProgID") found.progid = control;
        if (c == L"&Description") found.description = control;
        if (c == L"&Constants") found.constants = control;
    }
    return TRUE;
}

constexpr UINT answer_limit_ms = 10000;

struct Crawl {
    HANDLE process = nullptr;
    HWND window = nullptr;
    Controls controls;
    long steps = 0, nodes = 0, rows = 0, pictures = 0;
    ULONGLONG slowest = 0;
};

[[noreturn]] void give_up(const Crawl& crawl, const char* what) {
    std::printf("FAILED after %ld steps: %s\n", crawl.steps, what);
    std::fflush(stdout);
    if (crawl.process) TerminateProcess(crawl.process, 1);
    std::exit(1);
}

// One message to a control of the window, answered within the limit by a living process.
LRESULT step(Crawl& crawl, HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    const ULONGLONG start = GetTickCount64();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(control, message, wparam, lparam, SMTO_NORMAL, answer_limit_ms, &result))
        give_up(crawl, "the window did not answer within 10 s");
    if (!SendMessageTimeoutW(crawl.window, WM_NULL, 0, 0, SMTO_NORMAL, answer_limit_ms, nullptr))
        give_up(crawl, "the window did not answer within 10 s");
    if (WaitForSingleObject(crawl.process, 0) != WAIT_TIMEOUT) give_up(crawl, "the program ended");
    const ULONGLONG took = GetTickCount64() - start;
    if (took > crawl.slowest) crawl.slowest = took;
    ++crawl.steps;
    return static_cast<LRESULT>(result);
}

void key(Crawl& crawl, HWND control, UINT code) {
    step(crawl, control, WM_KEYDOWN, code, 1);
    step(crawl, control, WM_KEYUP, code, static_cast<LPARAM>(0xC0000001));
}

void click_at(Crawl& crawl, HWND control, int x, int y) {
    step(crawl, control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    step(crawl, control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool shown(HWND control) { return control && IsWindowVisible(control); }

// Up to 3 rows of a shown list, by the mouse: the rows lie under the header, one row's
// height apart (from the list's own view-size estimate).
void click_rows(Crawl& crawl, HWND list) {
    const auto count = static_cast<int>(step(crawl, list, LVM_GETITEMCOUNT, 0, 0));
    if (count <= 0) return;
    const auto one = static_cast<DWORD>(step(crawl, list, LVM_APPROXIMATEVIEWRECT, 1, MAKELPARAM(-1, -1)));
    const auto two = static_cast<DWORD>(step(crawl, list, LVM_APPROXIMATEVIEWRECT, 2, MAKELPARAM(-1, -1)));
    const int row = HIWORD(two) - HIWORD(one);
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(step(crawl, list, LVM_GETHEADER, 0, 0)), &header);
    const int top = header.bottom - header.top;
    for (int r = 0; r < count && r < 3 && row > 0; ++r) {
        click_at(crawl, list, 8, top + row * r + row / 2);
        ++crawl.rows;
    }
}

void visit(Crawl& crawl) {
    for (HWND list : crawl.controls.lists)
        if (shown(list)) click_rows(crawl, list);
    for (HWND picture : {crawl.controls.jump, crawl.controls.copy})
        if (shown(picture)) {
            click_at(crawl, picture, 2, 2);
            ++crawl.pictures;
        }
}

// Every node from the first, by the keyboard: "+" opens a group, Down moves on.
void walk(Crawl& crawl, long most) {
    HWND tree = crawl.controls.tree;
    const auto root = step(crawl, tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    if (!root) return;
    step(crawl, tree, TVM_SELECTITEM, TVGN_CARET, root);
    for (long n = 0; n < most; ++n) {
        ++crawl.nodes;
        visit(crawl);
        const auto before = step(crawl, tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        key(crawl, tree, VK_ADD);
        key(crawl, tree, VK_DOWN);
        if (step(crawl, tree, TVM_GETNEXTITEM, TVGN_CARET, 0) == before) return;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: crawler PROGRAM [--nodes N]\n", stderr);
        return 2;
    }
    long most = 1L << 30;
    if (argc == 4 && std::wstring(argv[2]) == L"--nodes") most = std::wcstol(argv[3], nullptr, 10);
    const ULONGLONG start = GetTickCount64();
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    Crawl crawl;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        give_up(crawl, "the program cannot be started");
    const UniqueHandle process(started.hProcess), thread(started.hThread);
    crawl.process = process.get();
    crawl.window = tessaline::test::program_window(started.dwProcessId, 60000);
    if (!crawl.window) give_up(crawl, "no window within 60 s");

    EnumChildWindows(crawl.window, add_control, reinterpret_cast<LPARAM>(&crawl.controls));
    const Controls& c = crawl.controls;
    if (!c.tree || !c.progid || !c.description || !c.constants || !c.copy || !c.jump)
        give_up(crawl, "the window lacks a control the crawl needs");
    // The window is shown while it reads the registry; the tree comes when that is done.
    for (ULONGLONG until = GetTickCount64() + 60000; !step(crawl, c.tree, TVM_GETCOUNT, 0, 0); Sleep(100))
        if (GetTickCount64() >= until) give_up(crawl, "no tree within 60 s");
    const struct {
        HWND grouping;
        bool constants;
    } walks[] = {{c.progid, false}, {c.progid, true}, {c.description, false}, {c.description, true}};
    for (const auto& w : walks) {
        if (step(crawl, w.grouping, BM_GETCHECK, 0, 0) != BST_CHECKED) click_at(crawl, w.grouping, 4, 4);
        if ((step(crawl, c.constants, BM_GETCHECK, 0, 0) == BST_CHECKED) != w.constants)
            click_at(crawl, c.constants, 4, 4);
        const long before = crawl.nodes;
        walk(crawl, most);
        std::printf("walk by %s, constants %s: %ld nodes\n", w.grouping == c.progid ? "ProgID" : "description",
                    w.constants ? "on" : "off", crawl.nodes - before);
    }
    PostMessageW(crawl.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(crawl.process, answer_limit_ms) != WAIT_OBJECT_0) give_up(crawl, "the window did not close");
    std::printf("crawl: %ld nodes, %ld row clicks, %ld picture clicks, %ld steps in %.1f s; slowest step %llu ms\n",
                crawl.nodes, crawl.rows, crawl.pictures, crawl.steps, (GetTickCount64() - start) / 1000.0,
                static_cast<unsigned long long>(crawl.slowest));
    return 0;
}
