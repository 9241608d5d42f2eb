/*
 * Puts the saver's questions to the window list, the registry and two system libraries loaded at
 * run time. The password flag is fetched by one function and decoded by another that touches no
 * registry, so the decoding works on any bytes. PasswordFacility keeps its libraries loaded as
 * long as it lives, because its function pointers lead into them.
 */
#include "windows/saver/desktop_services.h"

#include <cstring>

#include "core/settings/product.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {
namespace {

// GetProcAddress's answer as the function it is; through void (*)(), the
// type that stands for any function.
template <class Function>
Function function_at(FARPROC address) {
    // A null address stays null, which is how a missing function shows in change_ and verify_.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

bool saver_window_exists() {
    const std::wstring title = wide_text(saver_title);
    return FindWindowW(saver_window_class, title.c_str()) != nullptr ||
           FindWindowW(instance_mark_class, title.c_str()) != nullptr;
}

std::int16_t password_flag_from_value(DWORD type, const BYTE* data, DWORD size) {
    if (!data) return 0;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // UTF-16 text, not necessarily terminated: leading blanks, digits.
        const DWORD chars = size / 2;
        // Unsigned, so a long run of digits wraps rather than overflows. Only the low 16 bits are
        // returned: "65537" reads as 1, and text without digits as 0.
        std::uint32_t value = 0;
        DWORD i = 0;
        // Put together from two bytes, since `data` need not be aligned for wchar_t.
        auto at = [&](DWORD k) { return static_cast<wchar_t>(data[2 * k] | (data[2 * k + 1] << 8)); };
        while (i < chars && at(i) == L' ') ++i;
        for (; i < chars && at(i) >= L'0' && at(i) <= L'9'; ++i)
            value = value * 10 + static_cast<std::uint32_t>(at(i) - L'0');
        return static_cast<std::int16_t>(value & 0xFFFFu);
    }
    if (size > 4) return 0;
    std::uint32_t value = 0;
    // The bytes 01 00 00 00 give 1; in a value shorter than four bytes the missing high ones count
    // as zero.
    for (DWORD i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return static_cast<std::int16_t>(value & 0xFFFFu);
}

std::int16_t read_password_flag() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\desktop", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    // Room for a short text; a longer value is not one this flag can hold.
    BYTE data[64] = {};
    // Room on the way in, bytes stored on the way out. A value that does not fit makes the query
    // fail, and the flag stays 0.
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    std::int16_t flag = 0;
    if (RegQueryValueExW(key, L"ScreenSaveUsePassword", nullptr, &type, data, &size) == ERROR_SUCCESS)
        flag = password_flag_from_value(type, data, size);
    RegCloseKey(key);
    return flag;
}

void clear_saver_running() {
    BOOL previous = FALSE;
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, FALSE, &previous, 0);
}

std::int32_t show_cursor(bool show) {
    return ShowCursor(show ? TRUE : FALSE);
}

// Failing to find a library or a function is no error here: its pointer stays null, and the other
// methods test just that.
PasswordFacility::PasswordFacility() {
    // System folder only: a DLL of that name beside the saver is not asked.
    mpr_ = LoadLibraryExW(L"mpr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (mpr_) change_ = function_at<ChangeFunction>(GetProcAddress(mpr_, "PwdChangePasswordA"));
    password_cpl_ = LoadLibraryExW(L"password.cpl", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (password_cpl_)
        verify_ = function_at<VerifyFunction>(GetProcAddress(password_cpl_, "VerifyScreenSavePwd"));
}

// Neither function may be called once its library is freed; as the class cannot be copied, no
// second object holds the same handles.
PasswordFacility::~PasswordFacility() {
    if (password_cpl_) FreeLibrary(password_cpl_);
    if (mpr_) FreeLibrary(mpr_);
}

bool PasswordFacility::change_password(HWND owner) const {
    if (!change_) return false;
    change_("SCRSAVE", owner, 0, nullptr);
    return true;
}

bool PasswordFacility::verify_password(HWND window) const {
    if (!verify_) return true;
    return verify_(window) != FALSE;
}

}  // namespace mokemoke::win32
