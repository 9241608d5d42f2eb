// UTF-8 inside the program, UTF-16 at Windows' wide-character calls.
#pragma once

#include <string>
#include <string_view>

namespace mokemoke::win32 {

std::wstring wide_text(std::string_view utf8);
std::string utf8_from_wide(std::wstring_view wide);

// One line on standard error, in UTF-8; where the program was started
// without one (a GUI program from a console), the parent's console is used
// when there is one.
void print_error_line(std::string_view line);
// Text on standard output, likewise (--help, --version).
void print_output(std::string_view text);

}  // namespace mokemoke::win32
