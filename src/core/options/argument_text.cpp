#include "core/options/argument_text.h"

namespace mokemoke {

std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string in_quotes(std::string_view text) {
    // An argument of any length is echoed in one line of a terminal: a long
    // one is cut, at a character's first byte, and says so.
    if (text.size() <= quoted_argument_limit) return '"' + printable(text) + '"';
    std::size_t cut = quoted_argument_limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return '"' + printable(text.substr(0, cut)) + "\"... (" + std::to_string(text.size()) + " bytes)";
}

std::string in_single_quotes(std::string_view text) { return '\'' + printable(text) + '\''; }

}  // namespace mokemoke
