// The program's folder on Windows, from the module's own file name.
#include "core/files/program_path.h"

#include <windows.h>

#include <vector>

namespace mokemoke {

std::optional<std::filesystem::path> program_folder() {
    // The name can be longer than MAX_PATH: grow until it fits.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return std::nullopt;
        if (n < name.size()) {
            const std::filesystem::path exe(std::wstring(name.data(), n));
            if (!exe.has_parent_path()) return std::nullopt;
            return exe.parent_path();
        }
        if (name.size() >= 32768) return std::nullopt;
        name.resize(name.size() * 2);
    }
}

}  // namespace mokemoke
