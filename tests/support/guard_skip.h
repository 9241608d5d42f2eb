// A test that guards safety (other users' files, the screens a server
// changes) and cannot run where it is: it is skipped and says why, unless
// the run promised every such test (MOKEMOKE_GUARDS_REQUIRED=1, as
// scripts/test sets it when it runs as root), which then fails instead, so
// that a run cannot pass without them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace mokemoke::test {

inline bool guards_required() {
    const char* required = std::getenv("MOKEMOKE_GUARDS_REQUIRED");
    return required && std::strcmp(required, "1") == 0;
}

}  // namespace mokemoke::test

#define MM_GUARD_SKIP(why)                                                                    \
    do {                                                                                      \
        if (::mokemoke::test::guards_required()) FAIL() << "this run needs it: " << why;      \
        GTEST_SKIP() << why;                                                                  \
    } while (false)
