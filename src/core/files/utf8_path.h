// Paths from and to the program's UTF-8 text. A narrow string put into a
// std::filesystem::path is read in the system's code page on Windows, which
// would turn もけもけ光線.ini into other characters on any Windows that is
// not Japanese; char8_t text is UTF-8 everywhere.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mokemoke {

inline std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace mokemoke
