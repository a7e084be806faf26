#pragma once
// Start-up and the grouping buttons. Before the shell calls a handler it writes into the
// models what the user changed (option button values, the check box value, the text box
// text, the tree's selection); the handler then changes models only.
#include <cstdint>

#include "catalogue/registry_scan.h"
#include "ui/main_window.h"

namespace tessaline::ui {

// "1.1": the program's major and minor version.
Text version_text();

// Hides the four member lists and gives them their columns, as Form_Load does: a window
// that shows classes without Form_Load (the indexer's) starts so.
void prepare_member_lists(MainWindow& window);

// Labels and prepares the lists, scans the registry, groups the table and builds the tree
// by ProgID, which shows the first class. The window's placement comes after it.
void Form_Load(MainWindow& window);

// Form_Load in two parts around the registry scan, for a window that is shown while the
// scan runs and handles its messages between slices of it. begin_form_load does what comes
// before the scan and shows label_scan and progress_scan.
void begin_form_load(MainWindow& window, const catalogue::RegistryScan& scan);
// Reads up to `keys` more keys into the table and moves the progress on. After the last
// one it hides the progress, groups the table and builds the tree by the selected grouping
// button (ProgID, unless the user chose the other meanwhile), which shows the first class.
// False once that is done.
bool read_registry_slice(MainWindow& window, catalogue::RegistryScan& scan, std::uint32_t keys);

// Top and Left of the window (in twips, from the outer size and the screen's size): a
// third of the free height above it, centred horizontally.
void place_window(MainWindow& window, float outer_width, float outer_height, float screen_width,
                  float screen_height);

// After place_window: a window larger than the work area of its monitor (a small screen,
// a high DPI) opens at the work area's top left instead, so that its title bar and
// minimise button are on the screen. One that fits keeps its placement.
void keep_reachable(MainWindow& window, float outer_width, float outer_height,
                    const platform::Geometry& work_area);

// The tree by the selected grouping, of the classes that hold the find box's text (of all
// when it is empty); its first node is selected and shown, and a tree without nodes
// leaves the details empty. With a find text the node selected and shown is the first
// class, not its group.
void build_class_tree(MainWindow& window);
// The same, except that a node of the new tree that stands for what the selected node
// showed (the same class, or the same group) becomes the selection as it is, without a new
// inspection, its group opened; without one the first node is shown, or, without
// show_first, nothing is selected and nothing inspected (a class shown before is wiped).
void rebuild_class_tree_keeping_selection(MainWindow& window, bool show_first = true);

void button_progid_Click(MainWindow& window);
void button_description_Click(MainWindow& window);
void button_progid_MouseUp(MainWindow& window);
void button_description_MouseUp(MainWindow& window);

}  // namespace tessaline::ui
