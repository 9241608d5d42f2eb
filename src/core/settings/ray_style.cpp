/*
 * Builds the key list from parameter_table, so both share one index, and finds a field's index by
 * comparing record names exactly, front to back.
 */
#include "core/settings/ray_style.h"

namespace mokemoke {

const std::array<std::string_view, parameter_count> parameter_keys = [] {
    std::array<std::string_view, parameter_count> keys{};
    for (int i = 0; i < parameter_count; ++i) keys[i] = parameter_table[i].key;
    return keys;
}();

std::optional<int> parameter_index(std::string_view name) {
    for (int i = 0; i < parameter_count; ++i)
        if (parameter_table[i].name == name) return i;
    return std::nullopt;
}

}  // namespace mokemoke
