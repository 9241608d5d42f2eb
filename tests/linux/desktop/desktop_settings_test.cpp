/*
 * Checks how the password switch and the password hash are kept in one private ini file, and where
 * that file is looked for. The fixture gives a test its own temporary folder and a path inside it,
 * and the tests alternate between the functions under test and raw reads, writes and mode changes
 * on the same file. What one call wrote is therefore checked both through the matching reader and
 * in the bytes and modes on disk. Steps inside a test build on each other, so their order matters.
 * The last test uses no fixture and works on the process environment instead.
 */
#include "linux/desktop/desktop_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace mokemoke::qt {
namespace {

namespace fs = std::filesystem;

class DesktopSettings : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mm-desktop-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so it needs writable storage, and
        // `pattern` holds the real folder name only after it succeeds.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Only the path is set. Neither the file nor its two folders exist yet, so a test can
        // start from a missing file and see which folders a write creates.
        file_.path = root_ / "config" / "mokemoke" / "desktop.ini";
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Writes the file as a user would have left it, folder 0700, file 0600.
    void write_raw(const std::string& bytes) {
        // chmod sets both modes because the umask would otherwise decide them: under 002 a new
        // file is 0664, writable by the group, and such a file is refused by the functions under
        // test.
        fs::create_directories(file_.path.parent_path());
        ::chmod(file_.path.parent_path().c_str(), 0700);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the chmod and before a test reads them. An existing file is emptied first.
        std::ofstream(file_.path, std::ios::binary) << bytes;
        ::chmod(file_.path.c_str(), 0600);
    }
    // Gives the exact bytes, CRLF included, or an empty string when the file cannot be opened.
    std::string read_raw() const {
        std::ifstream in(file_.path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static mode_t mode_of(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        // The mask drops the file type bits, so a regular file with mode 0600 compares equal to
        // 0600. After a failed stat the zeroed struct gives 0.
        return st.st_mode & 07777;
    }

    fs::path root_;
    DesktopSettingsFile file_;
};

// The number must fit 32 bits, signed or unsigned, and then its low 16 bits are taken as signed.
// So 65537 (0x10001) gives 1, 65536 gives 0 and 32768 gives -32768. 4294967297 would also end in
// 1, but it is out of range and gives 0, which shows that the range is checked before the value is
// cut.
TEST_F(DesktopSettings, FlagReadsAsTheRegistryValueDoes) {
    struct Case {
        std::optional<std::string> file;  // nullopt: no file at all
        std::int16_t expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 0},
        {"", 0},
        {"[Other]\r\nScreenSaveUsePassword=1\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaverIsSecure=1\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=1\r\n", 1},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=0\r\n", 0},
        {"[control panel\\DESKTOP]\nscreensaveusepassword = 7 \n", 7},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=65537\r\n", 1},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=65536\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=32768\r\n", -32768},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=4294967295\r\n", -1},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=-1\r\n", -1},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=-2147483648\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=-2147483647\r\n", 1},
        // Unreadable values: beyond 32 bits, not a number, or more than one.
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=4294967297\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=-2147483649\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=99999999999999999999999\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=yes\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=1x\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=0x1\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=\r\n", 0},
        {"[Control Panel\\desktop]\r\nScreenSaveUsePassword=\x82\xA0\r\n", 0},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        // Removes the previous case's file, so that a case without one really runs without one.
        fs::remove(file_.path, ignored);
        if (c.file) write_raw(*c.file);
        EXPECT_EQ(read_password_flag(file_), c.expected) << (c.file ? *c.file : "(no file)");
    }
}

TEST_F(DesktopSettings, FlagWritesKeepTheRestOfTheFileAndMakeItPrivate) {
    EXPECT_EQ(read_password_flag(file_), 0);
    ASSERT_TRUE(write_password_flag(file_, true));
    EXPECT_EQ(read_password_flag(file_), 1);
    EXPECT_EQ(mode_of(file_.path), 0600u);
    EXPECT_EQ(mode_of(file_.path.parent_path()), 0700u);
    EXPECT_EQ(mode_of(file_.path.parent_path().parent_path()), 0700u) << "missing parents too";

    ASSERT_TRUE(set_password(file_, "pw"));
    // read_raw() has finished before write_raw() opens and empties the file, so the flag and hash
    // already there are kept and the foreign section is added after them.
    write_raw(read_raw() + "[Mine]\r\nkept=yes\r\n");
    ASSERT_TRUE(write_password_flag(file_, false));
    EXPECT_EQ(read_password_flag(file_), 0);
    EXPECT_TRUE(verify_password(file_, "pw")) << "the hash survives a flag write";
    EXPECT_NE(read_raw().find("[Mine]\r\nkept=yes\r\n"), std::string::npos);

    // Looser modes of the user's own file and folder are tightened on write.
    ::chmod(file_.path.c_str(), 0644);
    ::chmod(file_.path.parent_path().c_str(), 0755);
    // 0644 and 0755 let others read but not write, so the file is still accepted and the write
    // goes through. Modes that let others write are refused instead, as a later test shows.
    ASSERT_TRUE(write_password_flag(file_, true));
    EXPECT_EQ(mode_of(file_.path), 0600u);
    EXPECT_EQ(mode_of(file_.path.parent_path()), 0700u);
}

TEST_F(DesktopSettings, PasswordRoundTripStoresOnlyAYescryptHash) {
    EXPECT_EQ(stored_password(file_), StoredPassword::none);
    EXPECT_FALSE(has_password(file_));
    const std::string secret = "correct horse ばってりー";
    ASSERT_TRUE(set_password(file_, secret));
    EXPECT_TRUE(has_password(file_));
    EXPECT_EQ(stored_password(file_), StoredPassword::hash);
    EXPECT_EQ(mode_of(file_.path), 0600u);

    const std::string text = read_raw();
    EXPECT_NE(text.find("ScreenSavePasswordHash=$y$"), std::string::npos) << text;
    // The ASCII part is searched for separately, since it would still show if the rest had been
    // stored in another encoding.
    EXPECT_EQ(text.find("correct horse"), std::string::npos) << text;
    EXPECT_EQ(text.find(secret), std::string::npos) << text;

    EXPECT_TRUE(verify_password(file_, secret));
    // The near misses are nothing at all, a prefix, a change of case and a trailing space, so
    // neither trimming nor case folding may happen before hashing.
    for (const std::string& wrong :
         std::vector<std::string>{"", "correct horse", "Correct horse ばってりー", secret + " "}) {
        EXPECT_FALSE(verify_password(file_, wrong)) << wrong;
    }
    // A C string ends at the first NUL, so code that passed this on unchecked would hash just the
    // secret and accept it.
    EXPECT_FALSE(verify_password(file_, secret + std::string(1, '\0') + "tail"))
        << "a NUL must not cut the password short";

    // A new password replaces the old; the same password hashes with a new salt.
    ASSERT_TRUE(set_password(file_, "second"));
    EXPECT_FALSE(verify_password(file_, secret));
    EXPECT_TRUE(verify_password(file_, "second"));
    const std::string first_hash = read_raw();
    ASSERT_TRUE(set_password(file_, "second"));
    EXPECT_NE(read_raw(), first_hash);
    // The first and last positions agree only if the key stands once, so a new hash replaces the
    // old line and is not added after it.
    EXPECT_EQ(read_raw().find("ScreenSavePasswordHash"), read_raw().rfind("ScreenSavePasswordHash"));

    // The empty password is a password like any other once it is set.
    ASSERT_TRUE(set_password(file_, ""));
    EXPECT_TRUE(has_password(file_));
    EXPECT_TRUE(verify_password(file_, ""));
    EXPECT_FALSE(verify_password(file_, "second"));

    // The length 3 is needed to keep the NUL and the "b"; without it the string would be just "a".
    // The refusal must leave the empty password set above in force.
    EXPECT_FALSE(set_password(file_, std::string("a\0b", 3)));
    EXPECT_TRUE(verify_password(file_, "")) << "a refused password changes nothing";
}

// An empty hash value counts as no password, yet the switch still reads 1. The two are read
// independently, and the empty entry is then the one that passes.
TEST_F(DesktopSettings, WithoutAStoredHashTheEmptyPasswordIsThePassword) {
    write_raw("[Control Panel\\desktop]\r\nScreenSaveUsePassword=1\r\nScreenSavePasswordHash=\r\n");
    EXPECT_EQ(read_password_flag(file_), 1);
    EXPECT_FALSE(has_password(file_));
    EXPECT_TRUE(verify_password(file_, ""));
    EXPECT_FALSE(verify_password(file_, "anything"));
}

TEST_F(DesktopSettings, ABrokenHashAcceptsNothingAndCanBeReplaced) {
    // Damaged forms of a real hash look like yescrypt but can never verify.
    ASSERT_TRUE(set_password(file_, "pw"));
    const std::string text = read_raw();
    const std::size_t start = text.find("$y$");
    // Cuts the hash out of its line, from "$y$" up to the CR that ends it.
    const std::string real = text.substr(start, text.find('\r', start) - start);
    // Everything before the last "$" is the parameters and the salt; what follows is the digest.
    // `setting + "$"` below is thus a hash with its digest missing.
    const std::string setting = real.substr(0, real.rfind('$'));
    std::string altered = real;
    // A yescrypt digest writes 256 bits in 43 characters of 6 bits, so the last one carries just 4
    // bits and is never 'z'. The change therefore always makes a different hash.
    altered.back() = 'z';
    // "*0" is what crypt returns on failure, so a bare comparison of its result with the stored
    // text could take a failure for a match. The last entry changes the parameters but keeps the
    // real salt and digest.
    for (const std::string& hash :
         std::vector<std::string>{"$y$garbage", "plaintext", "$6$saltsalt$notreallyahash", "*0", "garbage",
                                  setting + "$", "$y$j9T$", real.substr(0, real.size() - 5), altered,
                                  real + "junk", "$y$jAT" + real.substr(6)}) {
        write_raw(std::string("[Control Panel\\desktop]\r\nScreenSaveUsePassword=1\r\n"
                              "ScreenSavePasswordHash=") + hash + "\r\n");
        // A broken hash still counts as a password. If it counted as none, the empty entry would
        // pass.
        EXPECT_TRUE(has_password(file_)) << hash;
        EXPECT_EQ(stored_password(file_), StoredPassword::broken) << hash;
        // The stored text is itself tried as a password, which would pass if it were ever compared
        // directly.
        for (const std::string& attempt : {std::string(), std::string("pw"), std::string("garbage"), hash}) {
            EXPECT_FALSE(verify_password(file_, attempt)) << hash << " / " << attempt;
        }
    }
    ASSERT_TRUE(set_password(file_, "fresh"));
    EXPECT_EQ(stored_password(file_), StoredPassword::hash);
    EXPECT_TRUE(verify_password(file_, "fresh"));
    EXPECT_EQ(read_password_flag(file_), 1);
}

TEST_F(DesktopSettings, AFileOthersCouldWriteIsNotBelievedNorOverwritten) {
    ASSERT_TRUE(write_password_flag(file_, true));
    ASSERT_TRUE(set_password(file_, "pw"));
    const std::string before = read_raw();

    // Here even the empty password fails, unlike with a file that has no hash: `unreadable` must
    // not be treated as `none`. Both writers must refuse too and leave the bytes as they were.
    const auto expect_untrusted = [&](const char* why) {
        EXPECT_EQ(read_password_flag(file_), 0) << why;
        EXPECT_FALSE(has_password(file_)) << why;
        EXPECT_EQ(stored_password(file_), StoredPassword::unreadable) << why;
        EXPECT_FALSE(verify_password(file_, "pw")) << why;
        EXPECT_FALSE(verify_password(file_, "")) << why;
        EXPECT_FALSE(write_password_flag(file_, false)) << why;
        EXPECT_FALSE(set_password(file_, "planted")) << why;
        EXPECT_EQ(read_raw(), before) << why;
    };

    ::chmod(file_.path.c_str(), 0666);
    expect_untrusted("file writable by others");
    ::chmod(file_.path.c_str(), 0620);
    expect_untrusted("file writable by the group");
    ::chmod(file_.path.c_str(), 0600);
    ::chmod(file_.path.parent_path().c_str(), 0777);
    // The file is back at 0600 here, so the folder alone causes the refusal: whoever can write to
    // a folder can replace the files in it.
    expect_untrusted("folder writable by others");
    ::chmod(file_.path.parent_path().c_str(), 0700);
    // Giving a file away needs root. Root can still read it afterwards, so the refusal comes from
    // the owner and not from a failed open.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file_.path.c_str(), 65534, 65534), 0);
        expect_untrusted("file of another user");
        ASSERT_EQ(::chown(file_.path.c_str(), 0, 0), 0);
    }
    // The contents never changed, so restoring owner and modes is enough for the old password to
    // pass again.
    EXPECT_TRUE(verify_password(file_, "pw")) << "trusted again";
}

// The parent is set to 0700 so that the folder standing in the file's place is the reason for the
// refusal, not the mode of the folder around it.
TEST_F(DesktopSettings, AnUnreadableFileIsNoFlagAndIsNotReplaced) {
    // A folder where the file should be: it cannot be read as a file.
    fs::create_directories(file_.path);
    ::chmod(file_.path.parent_path().c_str(), 0700);
    EXPECT_EQ(read_password_flag(file_), 0);
    EXPECT_EQ(stored_password(file_), StoredPassword::unreadable);
    EXPECT_FALSE(verify_password(file_, ""));
    EXPECT_FALSE(write_password_flag(file_, true));
    EXPECT_FALSE(set_password(file_, "x"));
    EXPECT_TRUE(fs::is_directory(file_.path));
}

TEST(DesktopSettingsPath, FollowsXdgConfigHomeThenHome) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    // The values are copied into strings because setenv may invalidate what getenv returned.
    // nullopt keeps an unset variable apart from an empty one.
    std::vector<Saved> saved;
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }

    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
    EXPECT_EQ(default_desktop_settings_file()->path, "/elsewhere/config/mokemoke/desktop.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative XDG_CONFIG_HOME is passed over and HOME is used, the same result as when the
    // variable is unset.
    EXPECT_EQ(default_desktop_settings_file()->path, "/home/someone/.config/mokemoke/desktop.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(default_desktop_settings_file()->path, "/home/someone/.config/mokemoke/desktop.ini");
    ::unsetenv("HOME");
    // With both variables unset the home folder depends on the account running the test, so just
    // the absolute path and the file name are checked.
    const auto from_password_database = default_desktop_settings_file();
    ASSERT_TRUE(from_password_database);
    EXPECT_TRUE(from_password_database->path.is_absolute());
    EXPECT_EQ(from_password_database->path.filename(), "desktop.ini");

    // The environment belongs to the whole process, so tests that run later in it would otherwise
    // see these values.
    for (const auto& s : saved) {
        if (s.value) ::setenv(s.name, s.value->c_str(), 1);
        else ::unsetenv(s.name);
    }
}

}  // namespace
}  // namespace mokemoke::qt
