/*
 * Turns a row's two conditions into flags by testing the record's fields anew on each call;
 * nothing is cached, so a view has to ask again after a field or the preview switch changes.
 */
#include "core/dialog_model/control_rules.h"

namespace mokemoke {

bool holds(Condition when, const RayStyle& style, bool preview) {
    switch (when) {
    case Condition::always:
        return true;
    case Condition::never:
        return false;
    case Condition::length_rule:
        // The trail rings keep their size while the preview runs.
        return style.leave_painted == 0 && !preview;
    case Condition::shuffle_at_start:
        return style.startup_mode == 2;
    case Condition::width_range:
        return style.width_change_chance != 0.0f;
    case Condition::speed_range:
        return style.speed_change_chance != 0.0f;
    }
    return true;
}

ControlFlags control_flags(const ControlInfo& control, const RayStyle& style, bool preview) {
    ControlFlags flags{holds(control.enabled_when, style, preview), holds(control.visible_when, style, preview)};
    if (!control.frame.empty()) {
        // The lookup uses the default index -1, under which frames are stored. Only visibility
        // passes down, and a frame name that is not found leaves the row's own result.
        if (const auto row = find_control(control.frame))
            flags.visible = flags.visible && holds(dialog_controls()[*row].visible_when, style, preview);
    }
    return flags;
}

}  // namespace mokemoke
