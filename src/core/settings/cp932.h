// Text crosses the settings-file boundary in code page 932 (the Japanese
// 8-bit code page); inside the program it is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mokemoke {

// CP932 bytes to UTF-8; nullopt when the bytes are not valid CP932.
std::optional<std::string> cp932_to_utf8(std::string_view bytes);

// As above, but every byte that cannot be decoded becomes U+FFFD, so a
// damaged file still reads as something visible instead of nothing.
std::string cp932_to_utf8_lossy(std::string_view bytes);

// UTF-8 to CP932 bytes; nullopt when the text is not valid UTF-8 or holds a
// character CP932 cannot encode so that it reads back as itself.
std::optional<std::string> utf8_to_cp932(std::string_view text);

// True when the byte starts a double-byte character in CP932.
inline bool is_cp932_lead_byte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace mokemoke
