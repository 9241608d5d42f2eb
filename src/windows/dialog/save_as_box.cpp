/*
 * Answers the box's buttons: Cancel closes it; OK takes the typed name, asks before replacing a
 * preset of that name, saves through list_ and closes only when the save succeeded. A refusal or
 * failure leaves the box open with the focus back in Text1. list_ and style_ are references, so
 * what they refer to must outlive the box.
 */
#include "windows/dialog/save_as_box.h"

#include "core/dialog_model/preset_messages.h"
#include "windows/saver/wide_text.h"
#include "windows/saver/window_text.h"

namespace mokemoke::win32 {

SaveAsBox::SaveAsBox(HWND dialog, PresetList& list, const RayStyle& style, Message message, Question question,
                     std::function<void(const PresetResult&)> saved, std::function<void()> closed)
    : BoxWindow(mokemoke::save_as_box, save_as_box_controls, dialog, std::move(closed)),
      list_(list),
      style_(style),
      message_(std::move(message)),
      question_(std::move(question)),
      saved_(std::move(saved)) {}

void SaveAsBox::command(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id == IDCANCEL) {
        close();  // writes nothing
        return;
    }
    if (id != IDOK) return;
    HWND text1 = control("Text1");
    const std::string name = utf8_from_wide(window_text(text1));
    // A name that cannot be saved is refused first, by the save itself.
    if (check_preset_name(name) == NameProblem::none) {
        // With no question_ set, the answer counts as No and the existing preset stays.
        if (const auto existing = list_.existing_name(name);
            existing && !(question_ && question_(handle(), wide_text(replace_question_text(*existing))))) {
            SetFocus(text1);
            return;
        }
    }
    const PresetResult result = list_.save_preset_as(name, style_);
    if (result.outcome != PresetOutcome::done) {
        message_(handle(), wide_text(save_failure_text(result, list_.settings_path(), name)));
        SetFocus(text1);
        return;
    }
    // The caller hears of the save while the box is still open, before closed runs.
    if (saved_) saved_(result);
    close();
}

}  // namespace mokemoke::win32
