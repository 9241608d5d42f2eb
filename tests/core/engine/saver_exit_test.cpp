/*
 * Drives SaverExit with a fake host and a counted pointer, and checks when a key or mouse move
 * closes the window and in what order. An accepted request shows the pointer, asks for the
 * password if one is set, clears the running state and unloads; a refused one hides the pointer
 * again and leaves the window open. Mouse moves reach the same request once they jump beyond a
 * tolerance measured from the last recorded position. The pointer counts as visible from 0
 * upwards, so the counts in the host's log prove whether it was shown before each step.
 */
#include "core/engine/saver_exit.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace mokemoke {
namespace {

// Records what the exit request does, in order, with the pointer count seen
// at each call; answers password prompts from a queue.
class FakeHost final : public ExitHost {
public:
    explicit FakeHost(PointerDisplay& pointer) : pointer_(pointer) {}

    // Logs the count before answering, so a test can see that the pointer was raised ahead of the
    // prompt. An empty queue means refusal: a test that queues nothing gets the refused path.
    bool verify_password() override {
        log.push_back("prompt@" + std::to_string(pointer_.count()));
        // The emptiness check has to come first, since front() and pop_front() on an empty deque
        // are undefined.
        const bool answer = answers.empty() ? false : answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    void clear_saver_running() override { log.push_back("clear"); }
    void unload_window() override { log.push_back("unload@" + std::to_string(pointer_.count())); }

    std::deque<bool> answers;
    std::vector<std::string> log;

private:
    PointerDisplay& pointer_;
};

// The order of members matters: the pointer's callback writes to visibility_changes and the host
// holds a reference to the pointer, so each is built after what it uses. The callback captures
// this, so a copied or moved Rig would still report to the old one.
struct Rig {
    std::vector<bool> visibility_changes;
    PointerDisplay pointer{[this](bool visible) { visibility_changes.push_back(visible); }};
    FakeHost host{pointer};
};

TEST(SaverExit, AcceptedRequestShowsPointerClearsStateAndUnloadsOnce) {
    struct Case {
        const char* name;
        std::int16_t password_protected;
        std::deque<bool> answers;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"no password", 0, {}, {"clear", "unload@0"}},
        {"password accepted", 1, {true}, {"prompt@0", "clear", "unload@0"}},
        // Any non-zero flag counts, a negative one too.
        {"flag -1 accepted", -1, {true}, {"prompt@0", "clear", "unload@0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.host.answers = c.answers;
        // Takes the count from 0 to -1, so the request has one step to make and the log reads 0.
        // Without this the show loop would still step once and log 1.
        hide_pointer(rig.pointer);
        SaverExit exit(SaverRole::full_screen, c.password_protected, rig.pointer, rig.host);
        exit.request_exit();
        EXPECT_EQ(rig.host.log, c.log);
        EXPECT_TRUE(rig.pointer.visible());
        EXPECT_TRUE(exit.unloaded());
        // The window is gone: a second request does nothing.
        exit.request_exit();
        EXPECT_EQ(rig.host.log, c.log);
    }
}

// The count goes 0 to 1 for the prompt, then 1, 0, -1 on refusal, so a pointer that began visible
// ends hidden. The second request lifts it from -1 to 0, which is why its prompt logs 0.
TEST(SaverExit, RefusedPasswordHidesPointerAndKeepsWindowEvenWhenItWasShown) {
    Rig rig;  // count 0: shown, as with hide_pointer 0
    rig.host.answers = {false, true};
    SaverExit exit(SaverRole::full_screen, 1, rig.pointer, rig.host);

    exit.request_exit();
    EXPECT_EQ(rig.host.log, (std::vector<std::string>{"prompt@1"}));
    EXPECT_FALSE(rig.pointer.visible());
    EXPECT_EQ(rig.pointer.count(), -1);
    EXPECT_FALSE(exit.unloaded());

    // The next request asks again, and this time the window goes.
    exit.request_exit();
    EXPECT_EQ(rig.host.log, (std::vector<std::string>{"prompt@1", "prompt@0", "clear", "unload@0"}));
    // Going from 0 to 1 reports nothing; the two entries are the hide after the refusal and the
    // show of the second request.
    EXPECT_EQ(rig.visibility_changes, (std::vector<bool>{false, true}));
}

TEST(SaverExit, PointerLoopsStepUntilTheCountCrossesZero) {
    struct Case {
        std::int32_t start;       // reached by plain show_cursor calls
        std::int32_t at_prompt;   // after the show loop
        std::int32_t after_hide;  // after the hide loop of a refused prompt
    };
    // At least one call each way, however the count stood.
    const Case cases[] = {{-3, 0, -1}, {-1, 0, -1}, {0, 1, -1}, {2, 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Rig rig;
        while (rig.pointer.count() > c.start) rig.pointer.show_cursor(false);
        while (rig.pointer.count() < c.start) rig.pointer.show_cursor(true);
        SaverExit exit(SaverRole::full_screen, 1, rig.pointer, rig.host);
        // No answer is queued, so the prompt is refused and both loops run in one call. From 2 the
        // count goes up to 3, then down through 2, 1 and 0 to -1.
        exit.request_exit();
        EXPECT_EQ(rig.host.log, (std::vector<std::string>{"prompt@" + std::to_string(c.at_prompt)}));
        EXPECT_EQ(rig.pointer.count(), c.after_hide);
    }
}

// A platform that keeps its own count (which another part of the process
// may have moved) is asked every time; the loops follow its answers.
TEST(PointerDisplay, CounterOfThePlatformDecidesTheLoops) {
    std::int32_t platform = -4;  // hidden twice over before we started
    std::vector<bool> calls;
    PointerDisplay pointer;
    // Returns the count after the change. Returning the earlier value would make the show loop go
    // one step too far: it would read -1 on the call that reaches 0 and call again.
    pointer.set_counter([&](bool show) {
        calls.push_back(show);
        return show ? ++platform : --platform;
    });
    show_pointer(pointer);
    EXPECT_EQ(platform, 0);
    EXPECT_TRUE(pointer.visible());
    hide_pointer(pointer);
    EXPECT_EQ(platform, -1);
    EXPECT_EQ(calls, (std::vector<bool>{true, true, true, true, false}));
}

// Six calls but two reports: only the steps between 0 and -1 change visibility, in either
// direction.
TEST(PointerDisplay, ReportsOnlyChangesOfVisibility) {
    Rig rig;
    rig.pointer.show_cursor(true);   // 1
    rig.pointer.show_cursor(false);  // 0
    rig.pointer.show_cursor(false);  // -1: hidden
    rig.pointer.show_cursor(false);  // -2
    rig.pointer.show_cursor(true);   // -1
    rig.pointer.show_cursor(true);   // 0: shown
    EXPECT_EQ(rig.visibility_changes, (std::vector<bool>{false, true}));
}

TEST(SaverExit, EachRoleEndsOnTheInputItsWindowTakes) {
    struct Case {
        SaverRole role;
        bool key_ends;
        bool jump_ends;
    };
    const Case cases[] = {
        {SaverRole::full_screen, true, true},
        // On a desktop the pointer crosses the window on its way elsewhere.
        {SaverRole::windowed, true, false},
        {SaverRole::dialog, true, true},
        {SaverRole::preview, false, false},
        {SaverRole::hack, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        for (const bool by_key : {true, false}) {
            Rig rig;
            // An accepting answer is ready for every role, so a window that stays open does so
            // because of its role and not because of a refusal.
            rig.host.answers = {true};
            SaverExit exit(c.role, 1, rig.pointer, rig.host);
            if (by_key) {
                exit.request_exit();
            } else {
                // The move to (0, 0) covers no distance, so it cannot end anything even at
                // sensitivity 0; the next move is the jump.
                exit.mouse_move(0.0, 0.0, true, 0);
                exit.mouse_move(900.0, 700.0, true, 0);
                EXPECT_EQ(exit.last_mouse_x(), 900) << "every move is recorded";
            }
            const bool ends = by_key ? c.key_ends : c.jump_ends;
            EXPECT_EQ(exit.unloaded(), ends) << (by_key ? "key" : "jump");
            // A role that ignores the input must do so before the pointer is touched: no prompt,
            // no visibility report, and a count still at 0.
            if (!ends) {
                EXPECT_TRUE(rig.host.log.empty());
                EXPECT_TRUE(rig.visibility_changes.empty());
                EXPECT_EQ(rig.pointer.count(), 0);
            }
        }
    }
}

TEST(SaverExit, MouseMoveEndsOnlyOnAJumpBeyondTheTolerance) {
    struct Case {
        const char* name;
        std::int32_t sensitivity;
        double dx, dy;
        bool walker_started;
        bool ends;
    };
    // The tolerance is ten pixels per unit of sensitivity, applied to each axis in both
    // directions, and a move must exceed it: at 3, 30 pixels stay and 30.5 end. The fraction
    // counts because the new position is compared before rounding. For the huge sensitivity the
    // tolerance is 10,000,000,000, more than an int32 holds.
    const Case cases[] = {
        {"sensitivity 0, one pixel in x", 0, 1, 0, true, true},
        {"sensitivity 0, one pixel in y", 0, 0, 1, true, true},
        {"sensitivity 0, no move", 0, 0, 0, true, false},
        {"sensitivity 0, half a pixel", 0, 0.5, 0, true, true},
        {"sensitivity 3, 30 pixels in x", 3, 30, 0, true, false},
        {"sensitivity 3, 30 pixels back in y", 3, 0, -30, true, false},
        {"sensitivity 3, 31 pixels in x", 3, 31, 0, true, true},
        {"sensitivity 3, 31 pixels back in y", 3, 0, -31, true, true},
        {"sensitivity 3, 30.5 pixels", 3, 30.5, 0, true, true},
        {"before the walker runs only recorded", 0, 500, 500, false, false},
        {"a huge sensitivity never ends", 1'000'000'000, 1e6, 1e6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        SaverExit exit(SaverRole::full_screen, 0, rig.pointer, rig.host);
        // Before the walker runs: far from (0, 0), only recorded.
        exit.mouse_move(400.0, 300.0, false, c.sensitivity);
        ASSERT_FALSE(exit.unloaded());
        exit.mouse_move(400.0 + c.dx, 300.0 + c.dy, c.walker_started, c.sensitivity);
        EXPECT_EQ(exit.unloaded(), c.ends);
    }
}

TEST(SaverExit, SlowDriftNeverEndsHoweverFarItGoes) {
    Rig rig;
    SaverExit exit(SaverRole::full_screen, 0, rig.pointer, rig.host);
    // Each move is measured from the one before, not from the start. Steps of 10 and 7 pixels
    // never exceed the tolerance of 10, though they add up to 2000 and 1400.
    for (int i = 0; i <= 200; ++i) exit.mouse_move(i * 10.0, i * 7.0, i > 0, 1);
    EXPECT_FALSE(exit.unloaded());
    EXPECT_EQ(exit.last_mouse_x(), 2000);
    EXPECT_EQ(exit.last_mouse_y(), 1400);
}

TEST(SaverExit, PositionIsRecordedRoundedHalfToEven) {
    Rig rig;
    SaverExit exit(SaverRole::full_screen, 0, rig.pointer, rig.host);
    // Both values are halfway cases: 12.5 goes down to 12 and 13.5 up to 14, the even neighbour
    // each time.
    exit.mouse_move(12.5, 13.5, false, 0);
    EXPECT_EQ(exit.last_mouse_x(), 12);
    EXPECT_EQ(exit.last_mouse_y(), 14);
    // Measured from the rounded 12: had 12.5 been kept, 12.0 would be a jump.
    exit.mouse_move(12.0, 14.0, true, 0);
    EXPECT_FALSE(exit.unloaded());
}

// Each axis makes its own request, so one diagonal move can prompt twice. The first raises the
// count from 0 to 1 and its refusal drops it to -1; the second raises it to 0 and is refused too.
TEST(SaverExit, DiagonalJumpWithCancelledPromptAsksTwiceXFirst) {
    Rig rig;
    rig.host.answers = {false, false};
    SaverExit exit(SaverRole::full_screen, 1, rig.pointer, rig.host);
    exit.mouse_move(100.0, 100.0, false, 0);
    exit.mouse_move(200.0, 200.0, true, 0);
    EXPECT_EQ(rig.host.log, (std::vector<std::string>{"prompt@1", "prompt@0"}));
    EXPECT_FALSE(exit.unloaded());
    EXPECT_FALSE(rig.pointer.visible());
    EXPECT_EQ(exit.last_mouse_x(), 200);
}

// Both axes jump here as well, but the first request already unloads, so the second finds the
// window gone and logs nothing. The pointer started at 0 and the show loop steps at least once,
// hence the count of 1.
TEST(SaverExit, DiagonalJumpWithoutPasswordUnloadsOnce) {
    Rig rig;
    SaverExit exit(SaverRole::full_screen, 0, rig.pointer, rig.host);
    exit.mouse_move(100.0, 100.0, false, 0);
    exit.mouse_move(200.0, 200.0, true, 0);
    EXPECT_EQ(rig.host.log, (std::vector<std::string>{"clear", "unload@1"}));
}

TEST(SaverExit, AnUnknownPointerPositionIsTakenFromTheFirstMove) {
    Rig rig;
    SaverExit exit(SaverRole::full_screen, 0, rig.pointer, rig.host);
    exit.pointer_position_unknown();
    // Far from (0, 0), after the walker has run: only recorded.
    exit.mouse_move(900.0, 700.0, true, 1);
    EXPECT_FALSE(exit.unloaded());
    EXPECT_EQ(exit.last_mouse_x(), 900);
    // From then on every move is measured.
    exit.mouse_move(905.0, 700.0, true, 1);
    EXPECT_FALSE(exit.unloaded());
    // Sensitivity 1 allows 10 pixels. The move to 905 was recorded though it ended nothing, so
    // this one covers 11 and ends the saver.
    exit.mouse_move(916.0, 700.0, true, 1);
    EXPECT_TRUE(exit.unloaded());
}

}  // namespace
}  // namespace mokemoke
