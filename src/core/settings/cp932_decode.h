// The decoding loop the table and the Windows code page 932 share: each
// build only says what character starts the bytes. A template, so that the
// per-character step is inlined as it was in each loop.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/settings/text_encoding.h"

namespace mokemoke {

// `front(bytes)` gives the character at the front of non-empty `bytes` and
// its length in bytes, length 0 when the front starts no character. Such a
// byte becomes U+FFFD when `lossy`, else ends the decoding with nullopt.
template <class Front>
std::optional<std::string> decode_cp932_by(std::string_view bytes, bool lossy, Front front) {
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    while (!bytes.empty()) {
        const std::pair<char32_t, std::size_t> character = front(bytes);
        if (character.second) {
            append_utf8(out, character.first);
            bytes.remove_prefix(character.second);
            continue;
        }
        if (!lossy) return std::nullopt;
        out += "\xEF\xBF\xBD";
        bytes.remove_prefix(1);
    }
    return out;
}

}  // namespace mokemoke
