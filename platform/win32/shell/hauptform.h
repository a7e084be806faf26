#pragma once
// The window shell: the Win32 window of ui::MainWindow. It renders the models, turns the
// window's messages into calls of the ui handlers and holds no logic of its own.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/win32/shell/fonts.h"
#include "ui/main_window.h"
#include "ui/settings.h"

namespace tessaline::platform::win32::shell {

// The main window's class, by which tests and benchmarks find the window of a program.
inline constexpr wchar_t window_class[] = L"TessalineHauptform";
// The main window: a fixed size, which the layout gives it; it can be minimised.
inline constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
inline constexpr DWORD window_ex_style = 0;

enum class ControlKind { label, option, check, edit, push, frame, picture, list, tree, progress };

// One control model and its window, with what was last rendered into it so that a render
// touches only what changed.
struct BoundControl {
    platform::Control* model = nullptr;
    ControlKind kind = ControlKind::label;
    HWND window = nullptr;
    bool in_frame = false;  // placed from Frame1's top left corner
    std::optional<RECT> shown_rect;
    std::optional<Text> shown_caption;
    std::optional<Text> shown_tooltip;  // none until the control has a tool
    std::optional<bool> shown_visible;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> shown_progress;  // value, maximum
};

// A virtual report list: the ListView asks for the texts it draws, the model holds them.
struct BoundList {
    platform::ListModel* model = nullptr;
    HWND window = nullptr;
    void (*item_click)(ui::MainWindow&, std::size_t) = nullptr;
    std::optional<std::vector<platform::ListColumn>> shown_columns;
    // The widths the columns were last given, in twips: drawn at another DPI and back, a
    // column keeps its width to the pixel.
    std::vector<float> column_twips;
    std::optional<std::uint64_t> shown_generation;  // of the rows last drawn
    std::optional<std::pair<int, int>> tip_cell;  // row and column its tip was last given for
};

// The control holds every top-level node, and the children of a group only once it has
// been opened (show_children).
struct BoundTree {
    HWND window = nullptr;
    std::optional<std::uint64_t> shown_generation;
    std::vector<HTREEITEM> items;  // by node id, null until inserted; an item's lParam holds its node id
    std::vector<bool> filled;      // by node id: its children are in the control
    std::optional<platform::NodeId> shown_selection;
};

// Work of the window that comes from outside it, which the message loop waits for with its
// messages: the handles that say there is some, and a time at which it is due without
// them. Each call of work does a bounded part of it, so that no message waits long.
struct LoopWork {
    std::function<std::vector<HANDLE>()> handles;
    std::function<std::optional<ULONGLONG>()> due;  // a GetTickCount64 time; nothing: none
    std::function<void()> work;
};

struct Shell {
    Shell(ui::MainWindow& model, HINSTANCE instance) : model(model), instance(instance) {}
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
    ~Shell();

    ui::MainWindow& model;
    HINSTANCE instance;
    HWND window = nullptr;
    HWND tooltip = nullptr;
    std::vector<BoundControl> controls;  // in tab order, then the controls that take no focus
    std::vector<BoundList> lists;
    BoundTree tree;
    unsigned monitor_dpi = USER_DEFAULT_SCREEN_DPI;  // the window's, as WM_DPICHANGED last said
    // The pixels per inch the layout and its fonts are drawn at: monitor_dpi, or less where
    // the window would not fit the work area of its monitor at that DPI (fit).
    unsigned dpi = USER_DEFAULT_SCREEN_DPI;
    std::vector<Text> font_faces;  // font_faces(), looked for once
    ui::CaptionFont font;          // of those, the one every fixed caption fits in
    Fonts fonts;
    GdiObject<HBITMAP> clipboard_picture, showclass_picture;  // drawn scaled to the DPI
    std::optional<SIZE> shown_client;
    HWND focus_on_deactivate = nullptr;
    // Set while the shell itself changes controls: the notifications that raises are not
    // the user's and reach no handler.
    bool rendering = false;
    bool quit_on_destroy = false;
    // Work done between messages, a slice at a time, so that the window stays live while it
    // runs: each call does a short piece and says whether more is left. The message loop
    // runs them in turn while no message waits (run_idle_slice).
    std::vector<std::function<bool()>> idle_work;
    // Work the message loop waits for with the messages (the indexer's pipe).
    std::vector<LoopWork> awaited;
    // The window's top left corner as it was closed (where it was before being minimised).
    std::optional<POINT> closed_at;
};

// Makes the hidden window with every control of the model (which the ui has given its
// design geometry). Null when the window cannot be made.
std::unique_ptr<Shell> create_hauptform(ui::MainWindow& model, HINSTANCE instance);

// Shows the window with the focus in the tree.
void show(Shell& shell, int show_command);

// Renders every model into its control; then moves the focus if a handler asked for it.
void render(Shell& shell);

// Inserts the children of a top-level node into the control, once: when the group opens.
void show_children(Shell& shell, platform::NodeId node);

// The window of a control model; null for a model the shell does not know.
HWND window_of(const Shell& shell, const platform::Control& control);

// The text a window holds now (what the user typed into a box).
Text window_text(HWND window);

// The width in pixels of a text drawn on one line in the window's font.
int text_width(HWND window, const Text& text);
// What a report list leaves free either side of a cell's text.
int cell_margins(HWND list);

}  // namespace tessaline::platform::win32::shell
