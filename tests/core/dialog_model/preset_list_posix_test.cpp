// The preset list against what only a POSIX system lets a test arrange: a
// full disk (a file size limit) and two processes saving at once.
#include "core/dialog_model/preset_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "preset_fixture.h"

namespace mokemoke {
namespace {

using test::distinct_style;
using Names = std::vector<std::string>;
using PresetListTest = test::PresetListFile;

TEST_F(PresetListTest, AFailingWriteLeavesTheFileAndTheListAsTheyWere) {
    struct Operation {
        const char* what;
        PresetResult (*run)(PresetList&);
    };
    const Operation operations[] = {
        {"save new", [](PresetList& l) { return l.save_preset_as("new", distinct_style(4)); }},
        {"save existing", [](PresetList& l) { return l.save_preset_as("Y", distinct_style(4)); }},
        {"delete first", [](PresetList& l) { return l.delete_preset(0); }},
        {"delete last", [](PresetList& l) { return l.delete_preset(2); }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.what);
        write_presets({"x", "y", "z"});
        const std::string before = bytes();
        // Nothing must be left but the lock file, which stays for the next save.
        const auto listing_without_lock = [&] {
            auto names = test::folder_listing(folder_.path());
            std::erase(names, ".もけもけ光線.ini.lock");
            return names;
        };
        const auto listing = listing_without_lock();
        PresetList list = filled();
        PresetResult result;
        {
            const test::FileSizeLimit full_disk(16);
            result = op.run(list);
        }
        EXPECT_EQ(result.outcome, PresetOutcome::write_failed);
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(list.names(), (Names{"x", "y", "z"}));
        EXPECT_EQ(listing_without_lock(), listing);
        // The same operation goes through once the disk has room again.
        EXPECT_EQ(op.run(list).outcome, PresetOutcome::done);
    }
}

// Two dialogs (two sessions on one file) saving presets at the same moment:
// every preset of both is listed afterwards. Each save reads the list and
// writes it back, which lost one of two saves nearly every time before the
// saves took the file's lock.
TEST_F(PresetListTest, SavesOfTwoProcessesAtOnceListEveryPreset) {
    write_presets({});
    constexpr int rounds = 15;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] == 0) {
            ::close(go[1]);
            char byte;
            (void)::read(go[0], &byte, 1);  // until the parent closes its end
            ::alarm(30);
            PresetList list(path());
            for (int i = 0; i < rounds; ++i)
                if (list.save_preset_as("p" + std::to_string(c) + "-" + std::to_string(i), distinct_style(c + 1))
                        .outcome != PresetOutcome::done)
                    ::_exit(1);
            ::_exit(0);
        }
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    Names names = filled().names();
    EXPECT_EQ(names.size(), 2u * rounds);
    std::sort(names.begin(), names.end());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < rounds; ++i) {
            const std::string name = "p" + std::to_string(c) + "-" + std::to_string(i);
            EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name << " was lost";
            EXPECT_EQ(loaded(name), distinct_style(c + 1)) << name;
        }
}

}  // namespace
}  // namespace mokemoke
