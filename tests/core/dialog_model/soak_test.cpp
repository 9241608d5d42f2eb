// Many ticks under records drawn at random within the dialog's ranges (read
// from the dialog's control table), and
// under hostile records far outside them, on a real framebuffer. The ray must
// never crash, leak a pen, leave its rings or produce a position that is not
// a number. MM_SOAK_RECORDS raises the number of random records (default 60)
// for a longer run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/dialog_model/control_table.h"
#include "core/dialog_model/dialog_model.h"
#include "core/engine/ray_session.h"
#include "core/engine/trail_rings.h"
#include "core/raster/framebuffer_surface.h"

namespace mokemoke {
namespace {

// Forwards to a framebuffer and keeps count of the pens alive.
class PenCountingSurface final : public DrawSurface {
public:
    FramebufferSurface target;
    int live_pens = 0;

    PenCountingSurface(int w, int h) : target(w, h) {}
    void set_raster_mode(std::int32_t m) override { target.set_raster_mode(m); }
    PenHandle create_pen(const PenSpec& s) override {
        // Counts calls, so a tick is balanced when the count is back at 0. Deleting one pen twice
        // would take it to -1, which soak's check for exactly 0 also catches.
        ++live_pens;
        return target.create_pen(s);
    }
    void select_pen(PenHandle p) override { target.select_pen(p); }
    void delete_pen(PenHandle p) override {
        --live_pens;
        target.delete_pen(p);
    }
    void move_to(std::int32_t x, std::int32_t y) override { target.move_to(x, y); }
    void line_to(std::int32_t x, std::int32_t y) override { target.line_to(x, y); }
    void box(double a, double b, double c, double d, Colour col) override { target.box(a, b, c, d, col); }
    Colour get_pixel(std::int32_t x, std::int32_t y) const override { return target.get_pixel(x, y); }
};

// A record within the dialog's ranges, drawn from r: every control of the
// dialog's table that edits a field draws it over what the control offers.
RayStyle random_record(RandomSource& r) {
    // Both ends are included: for 5 to 8 the remainder by 4 is 0 to 3, giving 5 to 8. `hi` must
    // not be below `lo`; at lo - 1 the divisor would be 0.
    auto whole = [&](int lo, int hi) {
        return lo + static_cast<int>(r.next() % static_cast<std::uint32_t>(hi - lo + 1));
    };
    // std::get throws if the field is a float, so this serves only controls whose field is a whole
    // number.
    auto field = [](RayStyle& s, const ParameterInfo* p) -> std::int32_t& {
        return s.*std::get<std::int32_t RayStyle::*>(p->field);
    };
    // The dialog allows more; short rings lap more often, and thin pens and
    // few steps a tick keep the run short.
    auto narrowed = [](const ParameterInfo* p, int maximum) {
        // The cap replaces the control's own maximum instead of being compared with it, so it must
        // not lie below that control's minimum.
        const std::string_view name = p->name;
        if (name == "trail_length") return 300;
        if (name == "pen_width") return 60;
        if (name == "steps_per_tick") return 64;
        return maximum;
    };
    RayStyle s;
    for (const ControlInfo& c : dialog_controls()) {
        // Controls that edit no field are passed over, which also lets the cases below use the
        // parameter unchecked.
        if (!c.parameter) continue;
        switch (c.kind) {
        case ControlKind::slider:
            store_slider_value(s, c.index, whole(c.minimum, narrowed(c.parameter, c.maximum)));
            break;
        case ControlKind::check_box:
        case ControlKind::toggle_button:
            field(s, c.parameter) = whole(0, 1);
            break;
        case ControlKind::option_button:
            // Buttons of one group share a name and a field, so the group is drawn once, at its
            // first button. Three buttons give a value from 0 to 2.
            if (c.index == 0) {
                int count = 0;
                for (const ControlInfo& o : dialog_controls()) count += o.name == c.name;
                field(s, c.parameter) = whole(0, count - 1);
            }
            break;
        case ControlKind::drop_down:
            // The value counts from 1: with N entries it runs from 1 to N.
            field(s, c.parameter) = whole(1, static_cast<int>(draw_mode_entries.size()));
            break;
        default:
            break;
        }
    }
    // The bounds of the range sliders, as a drag sets them.
    for (const RangeSliderInfo& range : range_sliders) {
        const ControlInfo& bar = slider_info(range.bar);
        const int top = narrowed(bar.parameter, bar.maximum);
        s.*range.low = whole(bar.minimum, top);
        s.*range.high = whole(s.*range.low, top);
    }
    return s;
}

// Records a hand-edited settings file could hold.
std::vector<std::pair<std::string, RayStyle>> hostile_records() {
    constexpr float big = std::numeric_limits<float>::max();
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    std::vector<std::pair<std::string, RayStyle>> out;
    auto add = [&](std::string name, auto change) {
        RayStyle s;
        // Set before `change` runs, so a record can still choose its own number of steps, as "too
        // many steps" does.
        s.steps_per_tick = 8;
        change(s);
        out.emplace_back(std::move(name), s);
    };
    add("zero everything", [](RayStyle& s) {
        s.speed = 0;
        s.trail_length = 0;
        s.pen_width = 0;
        s.turn_divisor = 0;
        s.width_change_divisor = 0;
        s.speed_change_divisor = 0;
        s.color_random = 0;
        s.width_change_chance = 1;
        s.speed_change_chance = 1;
        s.width_min = 0;
        s.width_max = 0;
        s.speed_min = 0;
        s.speed_max = 0;
        s.leave_painted = 0;
    });
    add("negative sizes", [](RayStyle& s) {
        s.speed = -500;
        s.trail_length = -7;
        s.pen_width = -12;
        s.color_random = -3;
        s.color_slowness = -100;
        s.leave_painted = 0;
    });
    // The largest float, about 3.4e38, divided by 1e-30 is far beyond float's range, so such a
    // quotient held in a float is infinite. The head must stay finite all the same.
    add("huge floats", [&](RayStyle& s) {
        s.speed = big;
        s.max_turn = big;
        s.keep_spinning = most;
        s.turn_divisor = 1e-30f;
        s.speed_change_chance = 1;
        s.speed_change_max = big;
        s.speed_change_divisor = 1e-30f;
        s.speed_max = most;
        s.pastel = big;
    });
    // With both width bounds at 2147483647, adding 1 to either would already overflow 32 bits.
    add("huge ints", [&](RayStyle& s) {
        s.pen_width = most;
        s.width_change_chance = 1;
        s.width_min = most;
        s.width_max = most;
        s.trail_length = most;
        s.rainbow_speed = most;
        s.start_hue = least;
        s.color_slowness = most;
        s.color_random = most;
        s.join_style = 2;
        s.leave_painted = 0;
    });
    add("modes out of range", [&](RayStyle& s) {
        s.draw_mode = 99;
        s.edge_mode = -1;
        s.color_scheme = 12;
        s.join_style = 7;
        s.mirror_origin = 1;
        s.mirror_x = 1;
        s.mirror_y = 1;
        s.leave_painted = 0;
    });
    // soak starts the head at the centre, so with no speed its distance from there can be 0, and a
    // direction found by dividing by that distance would be 0/0.
    add("gravity at the centre", [](RayStyle& s) {
        s.speed = 0;
        s.gravity = 1;
        s.turn_chance = 0;
    });
    // A span taken as high - low + 1 comes to 3 - 40 + 1 = -36 here, the case random_record never
    // draws.
    add("bounds crossed", [](RayStyle& s) {
        s.width_change_chance = 1;
        s.width_min = 40;
        s.width_max = 3;
        s.speed_change_chance = 1;
        s.speed_min = 4000;
        s.speed_max = 2;
        s.color_scheme = 5;
        s.start_hue = 5000;
    });
    add("too many steps", [](RayStyle& s) { s.steps_per_tick = 20000; });
    return out;
}

void soak(const RayStyle& record, std::uint64_t seed, int ticks, const std::string& name) {
    // A copy that can be changed, declared before the session so that it outlives it.
    RayStyle style = record;
    PenCountingSurface surface(97, 61);
    RaySession session(style, seed);
    session.start(surface, 97, 61, RaySession::Head::centre);
    const SharedRayState& shared = session.shared();
    const WalkerState& walker = session.walker();
    // Read once after start as the yardstick for the whole run: ticking may not resize the rings.
    // At least one entry is required, or no slot could be in range.
    const std::size_t rings = walker.trail_x.size();
    ASSERT_GE(rings, 1u) << name;
    Ray ray = session.on(surface);
    // Ticks are run directly, without the session's timer, so the number of ticks does not depend
    // on a clock.
    for (int t = 0; t < ticks; ++t) {
        run_tick(ray);
        ASSERT_TRUE(std::isfinite(shared.head_x) && std::isfinite(shared.head_y))
            << name << " tick " << t << ": " << shared.head_x << ", " << shared.head_y;
        // Checked after every tick rather than at the end, so pens may not be carried from one
        // tick to the next.
        ASSERT_EQ(surface.live_pens, 0) << name << " tick " << t;
        ASSERT_EQ(walker.trail_x.size(), rings) << name;
        ASSERT_EQ(walker.trail_y.size(), rings) << name;
        ASSERT_EQ(walker.trail_width.size(), rings) << name;
        // The sign is tested before the cast, because -1 as size_t would show up as a huge number
        // in the message. With 300 rings the slots run from 0 to 299.
        ASSERT_GE(walker.trail_slot, 0) << name;
        ASSERT_LT(static_cast<std::size_t>(walker.trail_slot), rings) << name;
        ASSERT_GE(walker.next_slot, 0) << name;
        ASSERT_LT(static_cast<std::size_t>(walker.next_slot), rings) << name;
        // The length in use may be shorter than the stored rings, but never empty or longer.
        const std::int32_t length = ring_length(ray);
        ASSERT_GE(length, 1) << name;
        ASSERT_LE(static_cast<std::size_t>(length), rings) << name;
    }
}

TEST(Soak, RandomRecordsWithinTheDialogsRanges) {
    int records = 60;
    // Text that is not a number, or 0, makes atoi return 0; the floor of 1 keeps the test from
    // passing without running a record.
    if (const char* env = std::getenv("MM_SOAK_RECORDS")) records = std::max(1, std::atoi(env));
    // A fixed seed, so the same records come up on each run and "record 17" can be found again. A
    // longer run starts with the same records as a short one. Adding or removing a draw in
    // random_record shifts the records after it.
    RandomSource draw(20261220);
    for (int n = 0; n < records; ++n) {
        const RayStyle record = random_record(draw);
        soak(record, draw.next(), 40, "record " + std::to_string(n));
        // An ASSERT in soak returns from soak alone, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
}

TEST(Soak, HostileRecordsNeverBreakTheWalker) {
    for (const auto& [name, record] : hostile_records()) {
        // The seed is the same for all hostile records, so what differs between them is the
        // record.
        soak(record, 99, 30, name);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace mokemoke
