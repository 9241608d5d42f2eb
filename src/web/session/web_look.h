// A look in a link: the record's parameters (and the pace when it is not
// the default) as the text of a URL's fragment, and read back. Short, and
// only of characters a fragment keeps as they are: "m1", then each field's
// number as the settings file writes it, in the field table's order, then
// "t" and the pace when it is not 64, all joined by "_".
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/settings/ray_style.h"

namespace mokemoke::web {

struct Look {
    RayStyle style;
    double ticks_per_second;
};

std::string look_text(const RayStyle& style, double ticks_per_second);

// The look, or why the text is not one (another program's fragment, or a
// link cut or changed on its way).
std::variant<Look, std::string> read_look(std::string_view text);

}  // namespace mokemoke::web
