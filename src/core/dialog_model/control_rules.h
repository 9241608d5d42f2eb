// The enabled and visible states that follow the record: one function of the
// record and the preview switch, read through the table's conditions.
#pragma once

#include "core/dialog_model/control_table.h"
#include "core/settings/ray_style.h"

namespace mokemoke {

// Whether `when` holds for `style` with the preview on or off.
bool holds(Condition when, const RayStyle& style, bool preview);

struct ControlFlags {
    bool enabled = true;
    bool visible = true;
};

// A control's enabled and visible state. A control inside a frame that is
// never visible stays hidden with it.
ControlFlags control_flags(const ControlInfo& control, const RayStyle& style, bool preview);

}  // namespace mokemoke
