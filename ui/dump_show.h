#pragma once
// tessaline-dump show: a class as the window shows it, as text.
#include <optional>
#include <string>

#include "catalogue/class_table.h"
#include "ui/main_window.h"

namespace tessaline::ui {

// The record with that ProgID: the exact one, else one equal ignoring case; null when
// none is.
const catalogue::ClassRecord* find_progid(const catalogue::ClassTable& table, const Text& progid);

struct ShowOptions {
    bool constants = false;          // as if the "Constants" box were ticked
    std::optional<Text> class_name;  // as if typed into the class box and "now" clicked
};

// Runs the selection of a record of window.table as a click on its node does, after
// Form_Load. A record without a node of its own (a secondary ProgID) is shown all the same.
void select_for_show(MainWindow& window, const catalogue::ClassRecord& record,
                     const ShowOptions& options);

// tessaline-dump constants: selects the record as select_for_show does with the constants
// ticked, then writes its constant rows in the list's order as lines of Basic source, each
// its constant_line (the row's clip text), in UTF-8 with "\n" line ends. VBScript and VBA
// take the block as it stands.
std::string dump_constants(MainWindow& window, const catalogue::ClassRecord& record,
                           const std::optional<Text>& class_name);

// The columns a row may get beyond its list's: its clip text and offered class, by clicking
// it as the window does; and its info tip (member_info_tip: F1's note, the help context,
// the DispID), one column with its lines escaped.
struct ShownExtras {
    bool clips = false;
    bool tips = false;
};

// The details, then every shown list in layout order with its rows in display order, in
// UTF-8 with "\n" line ends, each row with the extra columns asked for.
std::string dump_show(MainWindow& window, ShownExtras extras = {});

}  // namespace tessaline::ui
