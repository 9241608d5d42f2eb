#include "linux/desktop/password_hash.h"

#include <gtest/gtest.h>

#include <crypt.h>

#include <memory>
#include <string>
#include <vector>

namespace mokemoke::qt {
namespace {

// libcrypt's own hash of `password` under `setting`.
std::string crypt_of(const char* password, const std::string& setting) {
    auto area = std::make_unique<crypt_data>();
    const char* out = ::crypt_r(password, setting.c_str(), area.get());
    EXPECT_NE(out, nullptr);
    EXPECT_NE(out[0], '*') << setting;
    return out ? out : "";
}

std::string fresh_setting() {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    EXPECT_NE(::crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting), nullptr);
    return setting;
}

TEST(PasswordHash, OnlyAWholeYescryptHashAtMostAsCostlyAsOursIsWellFormed) {
    const std::string setting = fresh_setting();  // "$y$j9T$<salt>"
    const std::string hash = crypt_of("pw", setting);
    const std::string salt = setting.substr(7);
    ASSERT_EQ(hash.substr(0, setting.size() + 1), setting + "$");
    const std::string tail = hash.substr(setting.size() + 1);
    ASSERT_EQ(tail.size(), 43u);

    struct Case {
        std::string text;
        bool well_formed;
    };
    const std::vector<Case> cases = {
        {hash, true},
        // Cheaper than ours (N halved), as another tool might write it.
        {crypt_of("pw", "$y$j8T$" + salt), true},
        {"", false},
        {"garbage", false},
        {"$6$saltsalt$" + tail, false},
        {"$y$j9T$", false},
        {setting, false},
        {setting + "$", false},
        {hash.substr(0, hash.size() - 1), false},           // truncated
        {hash + "A", false},                                 // one character too many
        {hash + " ", false},                                 // trailing junk
        {hash + "$x", false},
        {setting + "$" + tail.substr(0, 42) + "z", false},  // a last character no hash ends in
        {setting + "$" + tail.substr(0, 20) + "!" + tail.substr(21), false},
        {setting + "$" + tail.substr(0, 20) + ":" + tail.substr(21), false},
        {"$y$j9T$$" + tail, false},                          // no salt
        {"$y$j9T$" + salt + "!$" + tail, false},
        // Dearer than ours: a check could take seconds and gigabytes.
        {"$y$jAT$" + salt + "$" + tail, false},                // N doubled
        {"$y$j9U$" + salt + "$" + tail, false},                // r + 1
        {"$y$j9T..$" + salt + "$" + tail, false},              // parallelism 2
        {"$y$jzzzzzzzzzzzz$" + salt + "$" + tail, false},
        {"$y$j$" + salt + "$" + tail, false},                  // parameters cut short
    };
    for (const Case& c : cases) EXPECT_EQ(well_formed_hash(c.text), c.well_formed) << c.text;
}

}  // namespace
}  // namespace mokemoke::qt
