// What the saver asks of Windows itself: the single-instance test by the
// saver window's title, the desktop's password flag, the screen-saver
// running state, the pointer's display count, and the password facility of
// the Windows versions that had one (loaded at run time where it exists).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mokemoke::win32 {

// The saver window's class, which marks a running instance with the title
// (the About box and message boxes share the title).
inline constexpr wchar_t saver_window_class[] = L"mokemoke saver";
// The class of the hidden window that marks an instance whose settings
// dialog is open (instance_mark.h), with the same title.
inline constexpr wchar_t instance_mark_class[] = L"mokemoke instance";

// A top-level saver window or instance mark titled saver_title exists,
// visible or not.
bool saver_window_exists();

// How a "ScreenSaveUsePassword" value reads as the password flag: a number
// stored in binary is its first four bytes, little-endian, held in 16 bits;
// one stored as text (as Windows itself writes it, "0" or "1") is the number
// the text spells, so that "0" means no password. Missing or unreadable: 0.
std::int16_t password_flag_from_value(DWORD type, const BYTE* data, DWORD size);

// HKEY_CURRENT_USER\Control Panel\desktop "ScreenSaveUsePassword".
std::int16_t read_password_flag();

// SPI_SETSCREENSAVERRUNNING with FALSE: no screen saver runs.
void clear_saver_running();

// ShowCursor, the count after the call.
std::int32_t show_cursor(bool show);

// The screen-saver password facility of mpr.dll and password.cpl. Where a
// function is missing (every NT-based Windows), Windows locks the session
// itself when the saver ends if the user asked for that, so there is
// nothing to change and nothing to ask.
class PasswordFacility {
public:
    PasswordFacility();
    ~PasswordFacility();
    PasswordFacility(const PasswordFacility&) = delete;
    PasswordFacility& operator=(const PasswordFacility&) = delete;

    bool can_change() const { return change_ != nullptr; }
    bool can_verify() const { return verify_ != nullptr; }

    // PwdChangePasswordA("SCRSAVE", owner, 0, 0) where it exists; false when
    // it does not (nothing was shown).
    bool change_password(HWND owner) const;
    // VerifyScreenSavePwd(window): true when the password was accepted, and
    // true where there is no such check.
    bool verify_password(HWND window) const;

private:
    using ChangeFunction = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
    using VerifyFunction = BOOL(WINAPI*)(HWND);
    HMODULE mpr_ = nullptr;
    HMODULE password_cpl_ = nullptr;
    ChangeFunction change_ = nullptr;
    VerifyFunction verify_ = nullptr;
};

}  // namespace mokemoke::win32
