#include "platform/win32/shell/scaling.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/win32/shell/cell_tips.h"
#include "platform/win32/shell/dpi.h"
#include "platform/win32/shell/events.h"

namespace tessaline::platform::win32::shell {
namespace {

HFONT font_for(const Shell& shell, const platform::Control* model) {
    if (model == &shell.model.label_info) return shell.fonts.info.get();
    if (model == &shell.model.label_nolist) return shell.fonts.nolist.get();
    return shell.fonts.dialog.get();
}

void apply_fonts(Shell& shell) {
    for (const auto& bound : shell.controls)
        SendMessageW(bound.window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(font_for(shell, bound.model)), TRUE);
}

// The captions that never change once the window is loaded, with the room their controls
// leave them at the layout's DPI: an option button's or check box's box and gap, a push
// button's edges.
std::vector<FixedCaption> fixed_captions(const Shell& shell) {
    const auto& m = shell.model;
    const platform::Control* const fixed[] = {&m.label_info, &m.Label1, &m.Label2, &m.Label3, &m.Label4,
                                              &m.Label5, &m.label_nolist, &m.button_progid,
                                              &m.button_description, &m.check_constant, &m.command_class};
    constexpr float box_twips = 240, edges_twips = 90;
    std::vector<FixedCaption> captions;
    for (const auto& bound : shell.controls) {
        if (std::find(std::begin(fixed), std::end(fixed), bound.model) == std::end(fixed)) continue;
        const float beside = bound.kind == ControlKind::push ? edges_twips
                             : bound.kind == ControlKind::label ? 0
                                                                : box_twips;
        const FontRole role = bound.model == &m.label_info     ? FontRole::info
                              : bound.model == &m.label_nolist ? FontRole::nolist
                                                               : FontRole::dialog;
        captions.push_back({bound.model->caption, role,
                            twips_to_pixels(shell.dpi, bound.model->geometry.width) - twips_to_pixels(shell.dpi, beside)});
    }
    return captions;
}

// The columns keep the widths the user gave them, in inches: each scaled to the new DPI,
// from the twips it was given where the user has not dragged it since.
void scale_columns(Shell& shell, unsigned old_dpi) {
    for (auto& list : shell.lists) {
        const auto count = list.shown_columns ? list.shown_columns->size() : 0;
        list.column_twips.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto width = static_cast<int>(SendMessageW(list.window, LVM_GETCOLUMNWIDTH, i, 0));
            float& twips = list.column_twips[i];
            if (twips_to_pixels(old_dpi, twips) != width) twips = pixels_to_twips(old_dpi, width);
            SendMessageW(list.window, LVM_SETCOLUMNWIDTH, i, twips_to_pixels(shell.dpi, twips));
        }
        forget_cell(shell, list);
    }
}

}  // namespace

// Tooltips wrap at four inches instead of running as one long line.
void set_tip_width(const Shell& shell) {
    constexpr float tip_width_twips = 5760;
    const int width = twips_to_pixels(shell.dpi, tip_width_twips);
    SendMessageW(shell.tooltip, TTM_SETMAXTIPWIDTH, 0, width);
}

// The layout drawn at other pixels per inch (a new DPI, or a work area it must fit): every
// control is placed and sized anew, the fonts made for it; what the user typed and the
// column widths stay. The frame is measured again, its DPI may have changed.
void rescale(Shell& shell, unsigned dpi) {
    copy_user_text(shell);  // the box's text is the user's; the model may lag a keystroke behind
    const unsigned old_dpi = std::exchange(shell.dpi, dpi);
    shell.font = choose_font(shell.font_faces, fixed_captions(shell), shell.dpi);
    // The old fonts stay alive until the controls have the new ones.
    Fonts old = std::exchange(shell.fonts, make_fonts(shell.font, shell.dpi));
    apply_fonts(shell);
    scale_columns(shell, old_dpi);
    set_tip_width(shell);
    for (auto& bound : shell.controls) bound.shown_rect.reset();
    shell.shown_client.reset();
    render(shell);
}

void use_font(Shell& shell, const std::vector<Text>& faces) {
    const ui::CaptionFont font = choose_font(faces, fixed_captions(shell), shell.dpi);
    if (shell.fonts.dialog && font.face == shell.font.face && font.twips == shell.font.twips) return;
    shell.font = font;
    // The old fonts stay alive until the controls have the new ones.
    Fonts old = std::exchange(shell.fonts, make_fonts(shell.font, shell.dpi));
    apply_fonts(shell);
    render(shell);
}

}  // namespace tessaline::platform::win32::shell
