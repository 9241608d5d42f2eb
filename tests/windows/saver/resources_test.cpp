// What Windows reads from mokemoke.scr without running it: the name Screen
// Saver Settings lists (string resource 1), the version, the icon and the
// manifest that makes the process per-monitor DPI aware.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mokemoke::win32 {
namespace {

class ScrResources : public ::testing::Test {
protected:
    void SetUp() override {
        // Opened as data, the module runs no entry point and its handle serves only to look up
        // resources.
        module_ = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "cannot open " << MM_SCR_PROGRAM;
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, and the handle is null then.
        if (module_) FreeLibrary(module_);
    }
    // Copies a resource's raw bytes by their recorded size, as resources need not end in a null. A
    // missing one gives an empty string, which fails the callers' checks. The locked memory
    // belongs to the module, so nothing is freed here. FindResourceW takes the name before the
    // type, the reverse of this method.
    std::string resource_text(LPCWSTR type, LPCWSTR name) const {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module_, found);
        return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module_, found));
    }
    static constexpr const wchar_t* program = L"" MM_SCR_PROGRAM;
    HMODULE module_ = nullptr;
};

TEST_F(ScrResources, NameIsStringOne) {
    wchar_t name[64] = {};
    const int length = LoadStringW(module_, 1, name, 64);
    // The length leaves out the terminator and is 0 when the string is missing, so that case
    // compares as an empty name.
    EXPECT_EQ(std::wstring(name, static_cast<std::size_t>(length)), L"もけもけポルメナ光線");
}

TEST_F(ScrResources, VersionIsTheProjectsOne) {
    DWORD ignored = 0;
    // The version functions take the file's path, not the module handle.
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    ASSERT_GT(size, 0u);
    // VerQueryValueW hands back pointers into this block, so it must outlive text and fixed.
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(program, 0, size, block.data()));
    wchar_t* text = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\041104B0\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(std::wstring(text), L"" MM_VERSION);
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Major sits in the high 16 bits and minor in the low 16, so 1.2 would be 0x00010002. The
    // patch number is the high half of the next field, whose low half is not checked.
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MM_VERSION_MAJOR << 16 | MM_VERSION_MINOR));
    EXPECT_EQ(fixed->dwFileVersionLS >> 16, static_cast<DWORD>(MM_VERSION_PATCH));
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\041104B0\\FileDescription",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(std::wstring(text), L"もけもけポルメナ光線");
}

TEST_F(ScrResources, IconHasTheSmallAndLargeSizes) {
    // The icon group's directory: a 6-byte header, then 14 bytes an image,
    // its width first (0 meaning 256).
    const std::string group = resource_text(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(100));  // RT_GROUP_ICON
    ASSERT_GE(group.size(), 6u);
    // The count is the header's last two bytes, low byte first. The casts keep a char of 0x80 or
    // more from turning negative. Five images make 6 + 14 * 5 = 76 bytes.
    const std::size_t count = static_cast<std::uint8_t>(group[4]) | static_cast<std::uint8_t>(group[5]) << 8;
    ASSERT_EQ(group.size(), 6 + 14 * count);
    std::vector<int> widths;
    for (std::size_t i = 0; i < count; ++i) {
        const int width = static_cast<std::uint8_t>(group[6 + 14 * i]);
        widths.push_back(width == 0 ? 256 : width);
    }
    // The comparison is ordered, so the images must also be stored from smallest to largest.
    EXPECT_EQ(widths, (std::vector<int>{16, 24, 32, 48, 256}));
    EXPECT_NE(LoadImageW(module_, MAKEINTRESOURCEW(100), IMAGE_ICON, 32, 32, 0), nullptr);
}

TEST_F(ScrResources, ManifestAsksForPerMonitorDpiAndCommonControlsSix) {
    const std::string manifest = resource_text(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));  // RT_MANIFEST
    // A plain byte search: spacing, quotes and attribute order must match exactly, and
    // PerMonitorV2 must directly follow the opening tag.
    EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2"),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
}

}  // namespace
}  // namespace mokemoke::win32
