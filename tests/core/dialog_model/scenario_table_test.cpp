// The table of dialog scenarios on the model itself, with the preview's life
// over a saver window that runs a real ray on a small surface: what every
// view's table run must also show.
#include <gtest/gtest.h>

#include <memory>

#include "core/dialog_model/preview_life.h"
#include "core/engine/ray_session.h"
#include "core/raster/framebuffer_surface.h"
#include "scenarios/dialog_scenarios.h"

namespace mokemoke {
namespace {

// A saver window of 160 x 120 pixels whose timer is the test's clock.
class RayWindow final : public PreviewWindow {
public:
    // The session's second argument is its seed, fixed so that it does not vary between runs.
    explicit RayWindow(RayStyle& style) : ray(style, 5) {}

    // Must come before the other overrides, which dereference the surface. A second load replaces
    // the surface with a fresh one.
    bool load() override {
        surface = std::make_unique<FramebufferSurface>(160, 120);
        ray.load(*surface);
        return true;
    }
    void show_and_run() override {
        ray.start(*surface, 160, 120, RaySession::Head::kept, now);
        shown = true;
    }
    // The surface and the clock stay as they are, so a later show_and_run starts again on the same
    // surface at the current time.
    void hide_and_stop() override {
        ray.stop();
        shown = false;
    }
    void set_draw_mode(std::int32_t mode) override { ray.set_draw_mode(*surface, mode); }
    void grow_rings() override { ray.grow_rings(*surface); }

    // A tenth of a second of the timer.
    void run() {
        // The clock moves on even while the window is hidden; only the ray's advance depends on
        // `shown`.
        now += std::chrono::milliseconds(100);
        if (shown) ray.advance(*surface, now, [] { return false; });
    }

    RaySession ray;
    std::unique_ptr<FramebufferSurface> surface;
    RaySession::Nanos now{0};
    bool shown = false;
};

class ScenarioTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ScenarioTable, OnTheModel) {
    const test::Scenario& scenario = test::dialog_scenarios()[GetParam()];
    // A copy, because the table is read once and shared by all the tests. It is declared before
    // the window and the model built on it, so it outlives both; the window likewise outlives the
    // model, which gets a pointer to the ray's shared state.
    RayStyle style = scenario.record;
    RayWindow window(style);
    PreviewLife life(window);
    ASSERT_TRUE(life.open());
    DialogModel model(style, NumberFormat{}, &window.ray.shared());
    life.on_preview_closed([&] { model.preview_closed(); });
    carry_out(model.set_par(), life);

    Command last = Command::none;
    std::uint64_t ticks_seen = 0;
    // Read after set_par's requests are carried out, so loads made while opening do not count as
    // new ones in the first preview check.
    int loads_seen = life.status().loads;
    for (const test::ScenarioStep& step : scenario.steps) {
        SCOPED_TRACE(step.where());
        const std::string& verb = step.verb;
        DialogReply reply;
        if (verb == "click") {
            // As a toolkit that steps a mixed box on to unticked shows it.
            const ControlState& s = model.state()[step.row()];
            reply = model.handle(step.row(), {EventKind::click, s.tick == Tick::off ? 1 : 0});
        } else if (verb == "scroll") {
            // Word 0 names the control, so the number an act sends is word 1.
            reply = model.handle(step.row(), {EventKind::scroll, step.number(1)});
        } else if (verb == "press") {
            reply = model.handle(step.row(), {EventKind::press, step.number(1)});
        } else if (verb == "release") {
            reply = model.handle(step.row(), {EventKind::release, step.number(1)});
        } else if (verb == "pick") {
            reply = model.handle(step.row(), {EventKind::pick, step.number(1)});
        } else if (verb == "key") {
            const bool option = step.control().kind == ControlKind::option_button;
            const int direction = test::key_direction(step);
            // Option buttons get the bare direction, other controls a scroll to the neighbouring
            // value: "left" at 50 sends 49. The sum is not clamped here, so at the end of a range
            // the model is sent a value one past it.
            const int value = model.state()[step.row()].value + direction;
            reply = model.handle(step.row(), option ? ControlEvent{EventKind::arrow, direction}
                                                    : ControlEvent{EventKind::scroll, value});
        } else if (verb == "input") {
            ASSERT_TRUE(window.shown) << "input on a preview that is not shown";
            window.hide_and_stop();
            life.window_closed();
        } else if (verb == "close-box") {
            ASSERT_TRUE(model.inert()) << "no box is open";
            model.close_box();
        } else if (test::checks_the_model(step)) {
            EXPECT_EQ(test::check_model(step, model), "");
        } else if (verb == "command") {
            // Indexed by the value of `last`, so the names must follow the order of Command's
            // enumerators and cover them all.
            const char* names[] = {"none", "ok", "cancel", "about", "save_as", "delete_preset", "pick_preset", "preview"};
            EXPECT_EQ(names[static_cast<int>(last)], step.words[0]);
        } else if (verb == "preview") {
            const std::string& expected = step.words[0];
            const PreviewStatus& status = life.status();
            if (expected == "running") {
                ASSERT_TRUE(status.shown && window.shown && window.ray.running());
                // With the same load the count may not have dropped since the last running check.
                // If 3 ticks were seen, it must be at least 3 now and at least 4 after run(), and
                // that count becomes the next baseline.
                if (status.loads == loads_seen) {
                    EXPECT_GE(window.ray.ticks_finished(), ticks_seen) << "the same ray goes on";
                } else {
                    ticks_seen = 0;  // a new load counts from nothing
                }
                window.run();
                EXPECT_GT(window.ray.ticks_finished(), ticks_seen);
                ticks_seen = window.ray.ticks_finished();
                loads_seen = status.loads;
            } else if (expected == "hidden") {
                // Hidden leaves both baselines alone, so a later running check still compares with
                // the last running one.
                EXPECT_TRUE(status.loaded);
                EXPECT_FALSE(status.shown || window.ray.running());
                if (status.loads == loads_seen) {
                    EXPECT_EQ(window.ray.ticks_finished(), ticks_seen) << "kept";
                }
            } else {
                // A word other than the three known states also lands here and fails.
                EXPECT_EQ(expected, "closed");
                EXPECT_FALSE(status.loaded || status.shown);
            }
        } else if (verb == "loads") {
            EXPECT_EQ(life.status().loads, step.number(0));
        } else if (verb == "draw-mode") {
            EXPECT_EQ(window.ray.draw_mode(), step.number(0));
        } else if (verb == "rings") {
            EXPECT_GE(window.ray.walker().trail_x.size(), static_cast<std::size_t>(step.number(0)));
        } else {
            // A verb added to the table's grammar needs its own branch above, or it ends here.
            FAIL() << "no such step";
        }
        // Only acts replace `last` and send requests to the preview. A check's empty reply would
        // otherwise overwrite the command that a later "command" step asks about, so a new kind of
        // check must be listed here too.
        if (verb != "command" && !test::checks_the_model(step) && verb != "preview" && verb != "loads" &&
            verb != "draw-mode" && verb != "rings") {
            last = reply.command;
            carry_out(reply.requests, life);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialog, ScenarioTable, test::scenario_indexes(), test::scenario_test_name);

}  // namespace
}  // namespace mokemoke
