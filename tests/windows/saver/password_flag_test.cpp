// The desktop's password flag, from every form the registry value takes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "windows/saver/desktop_services.h"

namespace mokemoke::win32 {
namespace {

// Splits each 16-bit character into its low byte, then its high byte, the order in which Windows
// holds UTF-16 in memory: L"1" gives 31 00. No terminator is added, so a case that wants one
// appends L'\0' itself, and L"12" stays four bare bytes.
std::vector<BYTE> text_bytes(const std::wstring& text) {
    std::vector<BYTE> bytes;
    for (wchar_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
}

TEST(PasswordFlag, ReadFromBinaryAndFromText) {
    const struct {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
        // The expected flag is the low 16 bits of a binary value, read as signed: FF FF 00 00
        // gives -1, and 00 00 01 00 gives 0 because its only set bit lies above them.
        std::int16_t flag;
    } cases[] = {
        {"dword 1", REG_DWORD, {1, 0, 0, 0}, 1},
        {"dword 0", REG_DWORD, {0, 0, 0, 0}, 0},
        {"held in 16 bits", REG_DWORD, {1, 0, 1, 0}, 1},
        {"top half only", REG_DWORD, {0, 0, 1, 0}, 0},
        {"negative in 16 bits", REG_DWORD, {0xFF, 0xFF, 0, 0}, -1},
        {"binary of two bytes", REG_BINARY, {2, 0}, 2},
        {"longer than four bytes", REG_BINARY, {1, 0, 0, 0, 0}, 0},
        // Windows writes the value as text: "0" must not count as set, as
        // its character code would.
        {"text 0", REG_SZ, text_bytes(std::wstring(L"0") + L'\0'), 0},
        {"text 1", REG_SZ, text_bytes(std::wstring(L"1") + L'\0'), 1},
        {"text unterminated", REG_SZ, text_bytes(L"12"), 12},
        {"text with a blank", REG_SZ, text_bytes(std::wstring(L" 1") + L'\0'), 1},
        {"text not a number", REG_SZ, text_bytes(std::wstring(L"yes") + L'\0'), 0},
        {"empty", REG_SZ, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is passed in bytes, not characters, and is 0 for the empty case, where data()
        // may be null.
        EXPECT_EQ(password_flag_from_value(c.type, c.data.data(), static_cast<DWORD>(c.data.size())), c.flag);
    }
}

// The real key of this user, put back as it was.
class RegistryFlag : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\desktop", 0, nullptr, 0,
                                  KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
        // Holds the buffer's capacity going into the query and the stored byte count coming out,
        // so it must be set before the call.
        saved_size_ = sizeof saved_;
        had_value_ = RegQueryValueExW(key_, name, nullptr, &saved_type_, saved_, &saved_size_) == ERROR_SUCCESS;
    }
    void TearDown() override {
        // The saved type goes back along with the bytes, since the test stores both REG_DWORD and
        // REG_SZ under this name. GoogleTest runs this after a failed expectation too.
        if (had_value_) RegSetValueExW(key_, name, 0, saved_type_, saved_, saved_size_);
        else RegDeleteValueW(key_, name);
        RegCloseKey(key_);
    }
    static constexpr const wchar_t* name = L"ScreenSaveUsePassword";
    HKEY key_ = nullptr;
    BYTE saved_[256] = {};
    DWORD saved_size_ = 0, saved_type_ = 0;
    bool had_value_ = false;
};

TEST_F(RegistryFlag, MissingIsNoPasswordAndStoredValuesAreRead) {
    // Removing the user's value first makes the missing case real; the result is ignored because
    // the value may already be absent.
    RegDeleteValueW(key_, name);
    EXPECT_EQ(read_password_flag(), 0);
    const DWORD one = 1;
    RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    EXPECT_EQ(read_password_flag(), 1);
    const wchar_t zero[] = L"0";
    // Replaces the number with text under the same name. The size covers the terminator: two
    // characters, four bytes.
    RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(zero), sizeof zero);
    EXPECT_EQ(read_password_flag(), 0);
}

}  // namespace
}  // namespace mokemoke::win32
