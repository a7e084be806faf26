#include "ui/main_window.h"

namespace tessaline::ui {

namespace {

// The maker's web page, shown as the info label's tooltip: a setting of ours.
const wchar_t* const maker_page = L"https://tessaline.example/";

const wchar_t* const clipboard_hint = L"Click to select for clipboard";

// The 64-bit build reads the other registry view, so a user with both open must tell them
// apart; the 32-bit build keeps the plain name.
const wchar_t* const window_caption = sizeof(void*) == 8 ? L"Tessaline (64-bit)" : L"Tessaline";

void place(platform::Control& control, float left, float top, float width, float height) {
    control.geometry = platform::Geometry{left, top, width, height};
}

void captioned(platform::Control& control, const wchar_t* caption, float left, float top,
               float width, float height) {
    control.caption = caption;
    place(control, left, top, width, height);
}

}  // namespace

// The design state of every control. The pictures and label_subclass start hidden, as
// every selection leaves them, so that a window without any class to show (an empty tree)
// offers nothing to copy or jump to. Geometry of the controls in Frame1 is relative to
// the frame.
MainWindow::MainWindow(Services services_) : services(services_) {
    captioned(Hauptform, window_caption, 0, 0, 15030, 9825);

    captioned(label_info, L"by Ordwyn", 360, 240, 1815, 255);
    label_info.tooltip = maker_page;

    // The free space between label_info and the option buttons.
    place(text_find, 240, 600, 3255, 285);
    text_find.cue = L"Find class";
    text_find.name = L"Find class";
    text_find.tooltip = find_tooltip({});

    // Below it, in the space left above the option buttons: the indexing's progress, shown
    // only while it runs.
    place(label_indexing, 240, 900, 3255, 240);
    label_indexing.visible = false;
    place(progress_indexing, 240, 1155, 3255, 120);
    progress_indexing.visible = false;

    captioned(button_progid, L"ProgID", 240, 1320, 1215, 375);
    button_progid.access_key = L'P';
    button_progid.tooltip = L"Group the list by object identifications";
    captioned(button_description, L"Description", 240, 1680, 1215, 375);
    button_description.access_key = L'D';
    button_description.tooltip = L"Group the list by object descriptions";

    place(TreeView, 120, 2160, 4935, 7455);
    TreeView.name = L"Classes";
    TreeView.tooltip = history_keys_hint();
    place(Frame1, 3720, 0, 11175, 1695);

    captioned(Label1, L"Description:", 360, 240, 855, 255);
    captioned(Label2, L"ProgID:", 360, 600, 855, 255);
    captioned(Label3, L"ClassID:", 360, 960, 855, 255);
    captioned(Label4, L"File:", 360, 1320, 855, 255);
    place(label_description, 1560, 240, 9465, 255);
    place(label_progid, 1560, 600, 9465, 255);
    label_progid.tooltip = clipboard_hint;
    place(label_classid, 1560, 960, 9465, 255);
    label_classid.tooltip = clipboard_hint;
    place(label_file, 1560, 1320, 9465, 255);

    captioned(check_constant, L"Constants", 5160, 1800, 1095, 255);
    check_constant.access_key = L'C';
    check_constant.tooltip = L"Display or hide any definitions of constants found";

    place(picture_clipboard, 7440, 1740, 405, 390);
    picture_clipboard.tooltip = L"Copy selected item to clipboard";
    picture_clipboard.visible = false;
    picture_clipboard.name = L"Copy to clipboard";
    place(label_subclass, 7860, 1860, 3315, 255);
    label_subclass.visible = false;
    place(picture_showclass, 11220, 1740, 405, 390);
    picture_showclass.visible = false;
    picture_showclass.name = L"Show class";
    // Names the class box after it, and Alt+S reaches the box through it.
    captioned(Label5, L"Show class", 11700, 1860, 855, 255);
    Label5.access_key = L'S';
    place(text_class, 12600, 1800, 1695, 285);
    text_class.tooltip = L"Show THIS class instead of progID's class in file";
    captioned(command_class, L"now", 14400, 1800, 495, 285);

    place(list_collect, 5160, 2160, 975, 375);
    list_collect.visible = false;
    captioned(label_nolist, L"No information available!", 8760, 3000, 2655, 255);
    // Centred where the member lists and the label above will be.
    captioned(label_scan, L"Reading the registry", 7560, 3000, 5055, 255);
    label_scan.visible = false;
    place(progress_scan, 7560, 3360, 5055, 255);
    progress_scan.visible = false;
    place(list_constant, 5160, 3360, 9735, 615);
    list_constant.name = L"Constants";
    place(list_property, 5160, 4080, 9735, 615);
    list_property.name = L"Properties";
    place(list_method, 5160, 4800, 9735, 615);
    list_method.name = L"Methods";
    place(list_event, 5160, 5520, 9735, 615);
    list_event.name = L"Events";
}

}  // namespace tessaline::ui
