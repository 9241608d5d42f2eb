// The dialog's rules without a toolkit: set_par, the handlers' arithmetic,
// the range sliders, the enabled and visible states and the value texts.
#include "core/dialog_model/dialog_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/dialog_model/control_rules.h"
#include "core/engine/ray_state.h"

namespace mokemoke {
namespace {

// The model works on the fixture's own style: a test sets fields before open() and reads the
// stored results from the same record afterwards. The helpers go through m(), so they may be used
// only once open() has made a model.
class DialogModelTest : public ::testing::Test {
protected:
    // A model on `style` as it now stands, set_par run as the dialog's load does.
    DialogModel& open() {
        // Replaces any earlier model, so a loop can reset style and call open() again for a fresh
        // start. shared is not reset and carries over.
        model_ = std::make_unique<DialogModel>(style, NumberFormat{}, &shared);
        opened = model_->set_par();
        return *model_;
    }
    DialogModel& m() { return *model_; }
    std::string par(int i) { return m().at("Par", i).text; }
    int bar(int i) { return m().at("Bar", i).value; }
    const ControlState& bar_state(int i) { return m().at("Bar", i); }
    // An index of -1, the default, names a control that belongs to no array.
    bool enabled(std::string_view name, int i = -1) { return m().at(name, i).enabled; }
    bool visible(std::string_view name, int i = -1) { return m().at(name, i).visible; }
    Tick tick(std::string_view name, int i = -1) { return m().at(name, i).tick; }
    // The option of a group that is on, -1 for none.
    int picked(std::string_view group) {
        // Nine is the size of the largest group, Option1. find_control goes first so that at() is
        // not asked for an index a smaller group lacks.
        for (int i = 0; i < 9; ++i)
            if (find_control(group, i) && m().at(group, i).tick == Tick::on) return i;
        return -1;
    }
    // A thumb dragged from where it stands to `to`, one step at a time, as
    // the slider reports it.
    void drag(int b, int to) {
        m().bar_mouse_down(b, bar(b));
        for (int v = bar(b); v != to; v += v < to ? 1 : -1) m().bar_scroll(b, v < to ? v + 1 : v - 1);
        m().bar_mouse_up(b, to);
    }

    RayStyle style;
    SharedRayState shared;
    // What set_par asked of the host during open().
    HostRequests opened;
    std::unique_ptr<DialogModel> model_;
};

TEST_F(DialogModelTest, DefaultsShowInEveryControl) {
    open();
    // The value is fetched by a function and turned into text, so labels, thumbs, flags and
    // colours fit in one table and are read only when the loop reaches them.
    struct Shown {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    };
    // These helpers return closures that outlive the call, so the inner lambdas take index and
    // name by value.
    auto label = [this](int i) { return [this, i] { return par(i); }; };
    auto thumb = [this](int i) { return [this, i] { return std::to_string(bar(i)); }; };
    auto flag = [](std::function<bool()> f) { return [f] { return std::string(f() ? "yes" : "no"); }; };
    auto on = [&](std::string_view name, int i = -1) { return flag([=, this] { return tick(name, i) == Tick::on; }); };
    auto enabled_ = [&](std::string_view name, int i = -1) { return flag([=, this] { return enabled(name, i); }); };
    auto shown = [&](std::string_view name, int i = -1) { return flag([=, this] { return visible(name, i); }); };
    auto group = [this](std::string_view g) { return [this, g] { return std::to_string(picked(g)); }; };

    // A label does not always carry its slider's number: Par(11) belongs to Bar(10) and Par(10) to
    // Bar(12). The fractions are kept on the slider in hundredths, so 0.9 puts the thumb at 90.
    // The swatch colour has red in its lowest byte: 0x4848FF is red 255, green 72 and blue 72,
    // where 72 is the default of Bar(6), the pastel slider.
    const std::vector<Shown> table = {
        {"Par(0)", label(0), "192"},   {"Bar(0)", thumb(0), "192"},   {"Par(1)", label(1), "512"},
        {"Bar(1)", thumb(1), "512"},   {"Par(2)", label(2), "12"},    {"Bar(2)", thumb(2), "12"},
        {"Par(3)", label(3), "0.9"},   {"Bar(3)", thumb(3), "90"},    {"Par(4)", label(4), "50"},
        {"Bar(4)", thumb(4), "50"},    {"Par(5)", label(5), "0.12"},  {"Bar(5)", thumb(5), "12"},
        {"Par(6)", label(6), "72"},    {"Bar(6)", thumb(6), "72"},    {"Par(7)", label(7), "16"},
        {"Par(8)", label(8), "0"},     {"Par(9)", label(9), "1"},     {"Bar(9)", thumb(9), "1"},
        {"Par(11)", label(11), "0"},   {"Bar(10)", thumb(10), "0"},   {"Bar(11)", thumb(11), "0"},
        {"Par(10)", label(10), "32"},  {"Bar(12)", thumb(12), "32"},  {"Par(12)", label(12), "100"},
        {"Par(13)", label(13), "0.5"}, {"Bar(14)", thumb(14), "50"},  {"Par(14)", label(14), "0"},
        {"Par(15)", label(15), "100"}, {"Par(16)", label(16), "0.3"}, {"Bar(17)", thumb(17), "30"},
        {"Par(17)", label(17), "0"},   {"Bar(18)", thumb(18), "0"},
        {"swatch", [this] { return std::to_string(m().at("Shape1").colour); }, std::to_string(0x4848FF)},
        {"Combo2", [this] { return std::to_string(m().at("Combo2").value); }, "12"},
        {"Combo2 entry", [this] { return std::string(draw_mode_entries[12]); }, "CopyPen     そのまま"},
        {"edge", group("Option2"), "0"},
        {"join", group("Option3"), "0"},
        {"scheme", group("Option1"), "0"},
        {"startup", group("Option4"), "0"},
        {"Check1", on("Check1"), "yes"},
        {"Check4(0)", on("Check4", 0), "yes"},
        {"Check4(1)", on("Check4", 1), "no"},
        {"Check2", on("Check2"), "no"},
        {"Check3", on("Check3"), "no"},
        {"Bar(1) enabled", enabled_("Bar", 1), "no"},
        {"Check7 enabled", enabled_("Check7"), "no"},
        {"Frame6 shown", shown("Frame6"), "no"},
        {"Check7 shown", shown("Check7"), "no"},
        {"Bar(13) enabled", enabled_("Bar", 13), "no"},
        {"Bar(14) enabled", enabled_("Bar", 14), "no"},
        {"Tit(15) enabled", enabled_("Tit", 15), "no"},
        {"Par(12) enabled", enabled_("Par", 12), "no"},
        {"Tit(16) enabled", enabled_("Tit", 16), "no"},
        {"Par(13) enabled", enabled_("Par", 13), "no"},
        {"Bar(16) enabled", enabled_("Bar", 16), "no"},
        {"Bar(17) enabled", enabled_("Bar", 17), "no"},
        {"Tit(18) enabled", enabled_("Tit", 18), "no"},
        {"Par(15) enabled", enabled_("Par", 15), "no"},
        {"Tit(17) enabled", enabled_("Tit", 17), "no"},
        {"Par(16) enabled", enabled_("Par", 16), "no"},
        {"Bar(15) enabled", enabled_("Bar", 15), "yes"},
        {"Par(18) shown", shown("Par", 18), "no"},
        {"Par(19) shown", shown("Par", 19), "no"},
        {"Bar(0) selection shown", flag([this] { return bar_state(0).selection_shown; }), "no"},
        {"Bar(0) height", [this] { return std::to_string(bar_state(0).height); }, "270"},
        {"page 動き in front", shown("Frame3", 0), "yes"},
        {"page 色 in front", shown("Frame3", 1), "no"},
        {"tab", [this] { return std::to_string(m().at("TabStrip1").value); }, "1"},
    };
    for (const Shown& s : table) EXPECT_EQ(s.actual(), s.expected) << s.what;

    // Showing the record wrote nothing back and told the saver window only
    // the draw mode; the swatch's colour is the engine's colour target.
    EXPECT_EQ(style, RayStyle{});
    // The list counts from 0 and the draw modes from 1, so entry 12 is mode 13.
    EXPECT_EQ(opened.draw_mode, 13);
    // No preview request at all, as opposed to a request to close one.
    EXPECT_FALSE(opened.preview);
    EXPECT_EQ(shared.target_red, 255.0);
    EXPECT_EQ(shared.target_green, 72.0);
    EXPECT_EQ(shared.target_blue, 72.0);
}

// Every row runs on the same model and record, so later rows see what earlier ones stored.
TEST_F(DialogModelTest, SliderMovesStoreTheirConversions) {
    open();
    // value is the thumb position, label the index of the Par that shows it, stored what the
    // record must hold. For the fractions stored is a float literal widened to double, just as the
    // field is: thumb 7 gives 0.07f on both sides, so an exact comparison holds.
    struct Case {
        int bar, value, label;
        std::function<double(const RayStyle&)> field;
        double stored;
        const char* shown;
    };
    // The speed and width sliders first: once a change chance is above 0
    // they edit bounds instead.
    const std::vector<Case> cases = {
        {0, 100, 0, [](const RayStyle& s) { return s.speed; }, 100.0, "100"},
        {0, 4096, 0, [](const RayStyle& s) { return s.speed; }, 4096.0, "4096"},
        {2, 1023, 2, [](const RayStyle& s) { return s.pen_width; }, 1023, "1023"},
        {3, 7, 3, [](const RayStyle& s) { return s.turn_chance; }, 0.07f, "0.07"},
        {3, 100, 3, [](const RayStyle& s) { return s.turn_chance; }, 1.0f, "1"},
        {5, 200, 5, [](const RayStyle& s) { return s.max_turn; }, 2.0f, "2"},
        {10, 1, 11, [](const RayStyle& s) { return s.width_change_chance; }, 0.01f, "0.01"},
        {14, 1, 13, [](const RayStyle& s) { return s.width_change_max; }, 0.01f, "0.01"},
        {15, 33, 14, [](const RayStyle& s) { return s.speed_change_chance; }, 0.33f, "0.33"},
        {17, 100, 16, [](const RayStyle& s) { return s.speed_change_max; }, 1.0f, "1"},
        {1, 10000, 1, [](const RayStyle& s) { return s.trail_length; }, 10000, "10000"},
        {1, 1, 1, [](const RayStyle& s) { return s.trail_length; }, 1, "1"},
        {4, 1, 4, [](const RayStyle& s) { return s.turn_divisor; }, 1.0, "1"},
        {6, 255, 6, [](const RayStyle& s) { return s.pastel; }, 255.0, "255"},
        {7, 8192, 7, [](const RayStyle& s) { return s.rainbow_speed; }, 8192, "8192"},
        {8, 8191, 8, [](const RayStyle& s) { return s.color_slowness; }, 8191, "8191"},
        {9, 300, 9, [](const RayStyle& s) { return s.color_random; }, 300, "300"},
        {12, 1024, 10, [](const RayStyle& s) { return s.steps_per_tick; }, 1024, "1024"},
        {13, 7, 12, [](const RayStyle& s) { return s.width_change_divisor; }, 7.0, "7"},
        {16, 999, 15, [](const RayStyle& s) { return s.speed_change_divisor; }, 999.0, "999"},
        {18, 16, 17, [](const RayStyle& s) { return s.mouse_sensitivity; }, 16, "16"},
    };
    for (const Case& k : cases) {
        // A scroll without a mouse press is enough to store the value outside range mode.
        m().bar_scroll(k.bar, k.value);
        EXPECT_EQ(k.field(style), k.stored) << "Bar(" << k.bar << ")";
        EXPECT_EQ(par(k.label), k.shown) << "Bar(" << k.bar << ")";
        EXPECT_EQ(bar(k.bar), k.value) << "Bar(" << k.bar << ")";
    }
}

// Puts each listed slider at its lowest position and requires a result above 0 in the record, so
// that no such slider can store a zero divisor, count or size.
TEST_F(DialogModelTest, EveryDivisorCountAndSizeHasTheMinimumOne) {
    for (const char* name : {"turn_divisor", "width_change_divisor", "speed_change_divisor", "trail_length",
                             "pen_width", "steps_per_tick", "color_random", "width_change_max", "speed_change_max"}) {
        // Without this flag a renamed parameter would match no slider and the loop would pass
        // having checked nothing.
        bool found = false;
        for (const ControlInfo& c : dialog_controls()) {
            // The parameter may be null, so it is tested before its name is read.
            if (c.kind != ControlKind::slider || !c.parameter || c.parameter->name != name) continue;
            found = true;
            RayStyle s;
            // Goes through the slider's own conversion, since the stored value can differ from the
            // position: 1 on the width_change_max slider is stored as 0.01.
            store_slider_value(s, c.index, c.minimum);
            // The field is one of several member pointer types; the visit reads it as a double
            // whichever it is.
            const FieldPointer field = *control_field(c);
            const double lowest = std::visit([&](auto member) { return static_cast<double>(s.*member); }, field);
            EXPECT_GT(lowest, 0.0) << name;
        }
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(DialogModelTest, RecordToThumbRoundsTiesToEvenClampsAndLabelsKeepTheValue) {
    // Times 100 this is exactly 12.5, a tie, which goes to the even 12. Likewise speed 12.5 gives
    // 12, pastel 13.5 gives 14 and 0.375 gives 38 from 37.5. Rounding halves up would put the
    // first two at 13.
    style.turn_chance = 0.125f;
    style.max_turn = 0.145f;  // 14.4999996 as a float
    style.speed = 12.5f;
    style.pastel = 13.5f;
    style.speed_change_max = 0.375f;
    // Below the length slider's lowest position: the thumb stops at 1 while the label still says
    // -3. The hue of 4000 stops at 1535 in the same way.
    style.trail_length = -3;
    style.start_hue = 4000;
    open();
    EXPECT_EQ(bar(3), 12);
    EXPECT_EQ(par(3), "0.125");
    EXPECT_EQ(bar(5), 14);
    EXPECT_EQ(bar(0), 12);
    EXPECT_EQ(par(0), "12.5");
    EXPECT_EQ(bar(6), 14);
    EXPECT_EQ(par(6), "13.5");
    EXPECT_EQ(bar(17), 38);
    EXPECT_EQ(par(16), "0.375");
    EXPECT_EQ(bar(1), 1);
    EXPECT_EQ(par(1), "-3");
    EXPECT_EQ(bar(11), 1535);
}

TEST(ValueText, SevenDigitsLeadingZeroAndTheLocaleSeparator) {
    const NumberFormat c;
    const NumberFormat german{",", "-"};
    // Separator and minus sign are strings because one may take several bytes in UTF-8, as the
    // Arabic separator does.
    const NumberFormat arabic{"٫", "؜-"};
    struct Case {
        float value;
        const char* c_text;
        const char* german_text;
    };
    // Seven significant digits are kept, so 3.1415927 ends in 593. 9999999.5 is no float: at that
    // size floats are 1 apart, and the literal becomes 10000000 before it reaches the function.
    // Negative zero loses its sign, and tiny values are written out in full without an exponent.
    const Case cases[] = {
        {0.9f, "0.9", "0,9"},         {0.07f, "0.07", "0,07"},     {72.0f, "72", "72"},
        {0.3f, "0.3", "0,3"},         {0.0f, "0", "0"},            {100.5f, "100.5", "100,5"},
        {1234567.0f, "1234567", "1234567"}, {0.0001f, "0.0001", "0,0001"}, {-0.5f, "-0.5", "-0,5"},
        {3.1415927f, "3.141593", "3,141593"}, {9999999.0f, "9999999", "9999999"}, {-0.0f, "0", "0"},
        {9999999.5f, "10000000", "10000000"},
        // The smallest magnitudes a Single holds still show their digits, never "-0".
        {-1e-7f, "-0.0000001", "-0,0000001"},
        {-1.4e-45f, "-0.000000000000000000000000000000000000000000001401298",
         "-0,000000000000000000000000000000000000000000001401298"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(value_text(k.value, c), k.c_text);
        EXPECT_EQ(value_text(k.value, german), k.german_text);
    }
    EXPECT_EQ(value_text(-0.5f, arabic), "؜-0٫5");
    // A whole number is shown here without a format being passed.
    EXPECT_EQ(value_text(std::int32_t{-17}), "-17");
}

TEST_F(DialogModelTest, LabelsUseTheSeparatorPassedIn) {
    // A model of its own, not the one from open(), so the assertions read german rather than the
    // helpers. It is made without a shared ray state.
    DialogModel german(style, NumberFormat{",", "-"});
    german.set_par();
    EXPECT_EQ(german.at("Par", 3).text, "0,9");
    EXPECT_EQ(german.at("Par", 5).text, "0,12");
    // A label rewritten by a move uses the separator too, not only those that set_par fills.
    german.bar_scroll(3, 7);
    EXPECT_EQ(german.at("Par", 3).text, "0,07");
}

// Colours read as blue, green, red from the high byte down. Along the hue slider 0 is red, 256
// yellow and 512 green, and the last position, 1535, is back at red. Pastel is the floor of the
// weaker channels: at the default 72, which is 0x48, hue 512 gives 0x48FF48.
TEST_F(DialogModelTest, SwatchFollowsHueAndPastel) {
    open();
    auto swatch = [this] { return m().at("Shape1").colour; };
    m().bar_scroll(11, 1535);
    EXPECT_EQ(style.start_hue, 1535);
    EXPECT_EQ(swatch(), 0x4848FFu);
    m().bar_scroll(11, 512);
    EXPECT_EQ(swatch(), 0x48FF48u);
    // The engine's colour target moves together with the swatch.
    EXPECT_EQ(shared.target_green, 255.0);
    EXPECT_EQ(shared.target_red, 72.0);
    // At 255 the floor equals the full channel, so the swatch is white whatever the hue.
    m().bar_scroll(6, 255);
    EXPECT_EQ(style.pastel, 255.0f);
    EXPECT_EQ(par(6), "255");
    EXPECT_EQ(swatch(), 0xFFFFFFu);
    // With the floor at 0 the missing blue really is 0, and hue 256 gives a pure yellow, 0x00FFFF.
    m().bar_scroll(6, 0);
    m().bar_scroll(11, 256);
    EXPECT_EQ(swatch(), 0x00FFFFu);
    EXPECT_EQ(style.start_hue, 256);
}

// Each click has to arrive in the record and in the control's own state. The steps build on one
// another: later expectations use the flags and choices left by earlier clicks.
TEST_F(DialogModelTest, ClicksStoreFlagsAndChoices) {
    open();
    m().check_click("Check4", 2, true);
    EXPECT_EQ(style.mirror_x, 1);
    EXPECT_EQ(tick("Check4", 2), Tick::on);
    m().check_click("Check4", 2, false);
    EXPECT_EQ(style.mirror_x, 0);
    m().check_click("Check4", 0, false);
    EXPECT_EQ(style.draw_original, 0);
    m().check_click("Check4", 1, true);
    m().check_click("Check4", 3, true);
    EXPECT_EQ(style.mirror_y, 1);
    EXPECT_EQ(style.mirror_origin, 1);

    // The member pointer lets one loop check boxes that are bound to different fields.
    struct Box {
        const char* name;
        std::int32_t RayStyle::*field;
    };
    for (const Box& b : {Box{"Check2", &RayStyle::keep_spinning}, Box{"Check5", &RayStyle::crisp_turn},
                         Box{"Check6", &RayStyle::hide_pointer}, Box{"Check8", &RayStyle::gravity},
                         Box{"Check1", &RayStyle::leave_painted}}) {
        // The fields hold 0 or 1 here. Each box is clicked to the opposite of its default, so 1 -
        // before is the expected result. For Check1 that means going from 1 to 0, which the length
        // slider check after the loop relies on.
        const std::int32_t before = style.*b.field;
        m().check_click(b.name, -1, before == 0);
        EXPECT_EQ(style.*b.field, 1 - before) << b.name;
        EXPECT_EQ(tick(b.name), before == 0 ? Tick::on : Tick::off) << b.name;
    }
    EXPECT_TRUE(enabled("Bar", 1)) << "ぬりっぱなし off frees the length slider";

    // An option's index is stored as it is, without the offset of 1 that the draw mode has.
    m().option_click("Option3", 3);
    EXPECT_EQ(style.join_style, 3);
    EXPECT_EQ(picked("Option3"), 3);
    m().option_click("Option2", 2);
    EXPECT_EQ(style.edge_mode, 2);
    m().option_click("Option1", 8);
    EXPECT_EQ(style.color_scheme, 8);
    EXPECT_EQ(picked("Option1"), 8);

    // The hidden start-up group is bound like the rest.
    m().option_click("Option4", 2);
    EXPECT_EQ(style.startup_mode, 2);
    // Check7 can be used only while startup_mode is 2; choosing 1 below greys it again.
    EXPECT_TRUE(enabled("Check7"));
    m().check_click("Check7", -1, true);
    EXPECT_EQ(style.save_shuffled, 1);
    m().option_click("Option4", 1);
    EXPECT_EQ(style.startup_mode, 1);
    EXPECT_FALSE(enabled("Check7"));

    // Entry 15 is mode 16. The mode goes into the record and also back to the caller, for the
    // saver window.
    EXPECT_EQ(m().combo2_click(15).draw_mode, 16);
    EXPECT_EQ(style.draw_mode, 16);
    EXPECT_EQ(m().at("Combo2").value, 15);
    EXPECT_EQ(m().combo2_click(0).draw_mode, 1);
    // With -1 the result carries no mode, and the record keeps the 1 from the click before.
    EXPECT_FALSE(m().combo2_click(-1).draw_mode) << "no pick, nothing to tell";
    EXPECT_EQ(style.draw_mode, 1);

    m().tab_strip_click(3);
    // Tabs count from 1 and the Frame3 pages from 0, so tab 3 brings Frame3(2) to the front.
    EXPECT_TRUE(visible("Frame3", 2));
    EXPECT_FALSE(visible("Frame3", 0));
    EXPECT_EQ(m().at("TabStrip1").value, 3);
}

// The length slider needs two things at once: leave_painted at 0 and no preview running. The test
// changes one while the other is held, in both orders.
TEST_F(DialogModelTest, ThePreviewGreysTheLengthSliderWhileItRuns) {
    open();
    m().check_click("Check1", -1, false);  // ぬりっぱなし off: the length slider may be used
    EXPECT_TRUE(enabled("Bar", 1));

    // The returned request tells the host to open the preview; the click itself only changes the
    // dialog's state.
    EXPECT_EQ(m().check3_click(true).preview, true);
    EXPECT_FALSE(enabled("Bar", 1));
    // Both clicks work the slider's state out anew, and the second one meets the leave_painted
    // condition. The slider must stay grey because the preview still counts.
    m().check_click("Check1", -1, true);
    m().check_click("Check1", -1, false);  // unticking it while the preview runs keeps it greyed
    EXPECT_FALSE(enabled("Bar", 1));

    EXPECT_EQ(m().check3_click(false).preview, false);
    EXPECT_TRUE(enabled("Bar", 1));

    m().check3_click(true);
    // Here the host reports that the preview is gone, and no click comes from the dialog. The
    // model has to untick Check3 and free the slider by itself.
    m().preview_closed();  // input on the preview unloaded the saver window
    EXPECT_EQ(tick("Check3"), Tick::off);
    EXPECT_TRUE(enabled("Bar", 1));
    EXPECT_EQ(style.leave_painted, 0);  // the preview is not a parameter
}

TEST_F(DialogModelTest, SetParShowsAReloadedRecordWithoutWritingBack) {
    open();
    // The fields are changed behind the model's back, as a loaded preset would do; the controls
    // follow once set_par runs again.
    style.turn_chance = 0.5f;
    style.leave_painted = 0;
    style.edge_mode = 3;
    style.draw_mode = 7;
    style.width_change_chance = 0.2f;
    style.width_min = 3;
    style.width_max = 30;
    // Kept for comparison, since set_par may read the record but not change it.
    const RayStyle loaded = style;
    EXPECT_EQ(m().set_par().draw_mode, 7);
    EXPECT_EQ(style, loaded);
    EXPECT_EQ(bar(3), 50);
    EXPECT_EQ(picked("Option2"), 3);
    // Mode 7 is entry 6 of the list.
    EXPECT_EQ(m().at("Combo2").value, 6);
    EXPECT_TRUE(enabled("Bar", 1));
    // A width change chance of 0.2 puts the width slider in range mode, so its labels show the
    // bounds 3 and 30 instead of the pen width.
    EXPECT_TRUE(bar_state(2).selection_shown);
    EXPECT_EQ(par(18), "3");
    EXPECT_EQ(par(2), "30");
}

// Loads a record with values no control could have produced. Each control shows the nearest state
// it has, the labels show the true numbers, and the record stays unchanged until a control is
// touched.
TEST_F(DialogModelTest, ValuesBeyondTheLimitsShowAsNearAsTheyCanAndStay) {
    style.speed = 99999.0f;
    style.turn_chance = 5.0f;
    style.draw_mode = 40;
    style.color_scheme = 12;
    style.edge_mode = -1;
    style.join_style = 4;
    style.startup_mode = 7;
    // Neither 0 nor 1, so the check box shows the mixed state, as gravity at -1 does below.
    style.leave_painted = 2;
    style.mirror_x = 3;
    style.gravity = -1;
    style.width_change_chance = 0.5f;
    // The bounds are out of range and the wrong way round. The selection starts at 1023, the end
    // of the width slider, and its length becomes 0 instead of negative.
    style.width_min = 2000;
    style.width_max = -5;
    const RayStyle loaded = style;
    open();
    EXPECT_EQ(style, loaded);
    // 99999 stops at the slider's end. The turn chance of 5 would be position 500 and stops at
    // 100.
    EXPECT_EQ(bar(0), 4096);
    EXPECT_EQ(par(0), "99999");
    EXPECT_EQ(bar(3), 100);
    EXPECT_EQ(par(3), "5");
    // No entry stands for mode 40, so the list shows no choice.
    EXPECT_EQ(m().at("Combo2").value, -1);
    EXPECT_EQ(opened.draw_mode, 40);  // told all the same
    // None of the four stored choices has an option button, so every button in these groups is
    // off.
    for (const char* group : {"Option1", "Option2", "Option3", "Option4"}) EXPECT_EQ(picked(group), -1) << group;
    EXPECT_EQ(tick("Check1"), Tick::mixed);
    EXPECT_EQ(tick("Check8"), Tick::mixed);
    EXPECT_EQ(tick("Check4", 2), Tick::off);  // a toggle button is down only at 1
    EXPECT_FALSE(enabled("Bar", 1));          // erasing happens only at 0
    EXPECT_TRUE(bar_state(2).selection_shown);
    EXPECT_EQ(bar_state(2).selection_start, 1023);
    EXPECT_EQ(bar_state(2).selection_length, 0);

    // Still usable: a touched control stores its value, the rest keep theirs.
    m().bar_scroll(3, 50);
    EXPECT_EQ(style.turn_chance, 0.5f);
    m().option_click("Option1", 3);
    EXPECT_EQ(picked("Option1"), 3);
    EXPECT_EQ(style.color_scheme, 3);
    m().check_click("Check8", -1, true);
    EXPECT_EQ(style.gravity, 1);
    EXPECT_EQ(tick("Check8"), Tick::on);
    // The fields whose controls were not touched still hold their odd values after three edits
    // elsewhere.
    EXPECT_EQ(style.speed, 99999.0f);
    EXPECT_EQ(style.edge_mode, -1);
    EXPECT_EQ(style.width_min, 2000);
    EXPECT_EQ(style.leave_painted, 2);
}

// ---- range sliders ----------------------------------------------------------

TEST_F(DialogModelTest, ValueModeDragStoresTheValueAndTheSweptBounds) {
    open();
    // The speed change chance is 0, so Bar(0) edits the speed itself. The drag also records the
    // span between press and release: from 192 down to 100 gives speed 100 with the bounds 100 and
    // 192.
    m().bar_mouse_down(0, 192);
    for (int v = 191; v >= 100; --v) m().bar_scroll(0, v);
    EXPECT_EQ(par(0), "100");
    EXPECT_EQ(style.speed, 100.0f);
    m().bar_mouse_up(0, 100);
    EXPECT_EQ(par(0), "100");
    EXPECT_EQ(style.speed_min, 100);
    EXPECT_EQ(style.speed_max, 192);
    // The bounds are stored, but they are not drawn on the slider while it edits a single value.
    EXPECT_FALSE(bar_state(0).selection_shown);

    // A plain click on the width thumb sets both bounds to it.
    m().bar_mouse_down(2, 12);
    m().bar_mouse_up(2, 12);
    EXPECT_EQ(style.width_min, 12);
    EXPECT_EQ(style.width_max, 12);
    EXPECT_EQ(style.pen_width, 12);
}

TEST_F(DialogModelTest, RangeModeDragsSelectFromPressToRelease) {
    // to is where the thumb is released after a press at 192. The during labels are read before
    // the release, the after labels and the bounds low and high once it has happened.
    struct Case {
        int to;
        const char* during_min;
        const char* during_max;
        int low, high;
        const char* after_min;
        const char* after_max;
    };
    // Dragging up to 300 moves the upper label along and leaves the lower at the pressed 192.
    // Dragging down to 150 moves the lower label, while the upper keeps the old bound 100 until
    // the release turns it into 192. Releasing at 192 without a move makes both bounds 192.
    const Case cases[] = {
        {300, "192", "300", 192, 300, "192", "300"},
        {150, "150", "100", 150, 192, "150", "192"},
        {192, "192", "100", 192, 192, "192", "192"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.to);
        // The drag of the previous case changed the bounds, so each case starts from a default
        // record and a new model.
        style = RayStyle{};
        // Any chance above 0 turns the speed slider from a single value to a range.
        style.speed_change_chance = 0.5f;
        style.speed_min = 50;
        style.speed_max = 100;
        open();
        EXPECT_TRUE(bar_state(0).selection_shown);
        EXPECT_EQ(bar_state(0).height, 330);
        EXPECT_EQ(par(19), "50");
        EXPECT_EQ(par(0), "100");
        // The thumb still stands at the speed of 192, outside the selected 50 to 100.
        EXPECT_EQ(bar(0), 192);

        m().bar_mouse_down(0, 192);
        // The press alone drops the old selection: the lower label jumps to the thumb and the
        // length falls to 0.
        EXPECT_EQ(par(19), "192");
        EXPECT_EQ(bar_state(0).selection_length, 0);
        // v changes inside the argument, so the first report from 192 towards 300 is 193. When the
        // target is 192 the loop does not run and no scroll is reported.
        for (int v = 192; v != k.to;) m().bar_scroll(0, v += v < k.to ? 1 : -1);
        EXPECT_EQ(par(19), k.during_min);
        EXPECT_EQ(par(0), k.during_max);
        m().bar_mouse_up(0, k.to);
        EXPECT_EQ(style.speed_min, k.low);
        EXPECT_EQ(style.speed_max, k.high);
        EXPECT_EQ(bar_state(0).selection_start, k.low);
        EXPECT_EQ(bar_state(0).selection_length, k.high - k.low);
        EXPECT_EQ(par(19), k.after_min);
        EXPECT_EQ(par(0), k.after_max);
        // The drag sets the bounds; the speed itself stays as it was.
        EXPECT_EQ(style.speed, 192.0f);
    }
}

TEST_F(DialogModelTest, KeysInRangeModeOnlyRelabel) {
    style.width_change_chance = 0.5f;
    style.width_min = 5;
    style.width_max = 20;
    open();
    // No press comes before this scroll, as when the arrow keys are used. From 12 up to 13 the
    // upper label changes; the move down to 1 changes the lower one.
    m().bar_scroll(2, 13);
    EXPECT_EQ(par(2), "13");
    m().bar_scroll(2, 1);
    EXPECT_EQ(par(18), "1");
    // The bounds are stored at the release of a mouse button, which keys do not bring, so 5 and 20
    // stay, and with them a selection of length 15.
    EXPECT_EQ(style.width_min, 5);
    EXPECT_EQ(style.width_max, 20);
    EXPECT_EQ(bar_state(2).selection_start, 5);
    EXPECT_EQ(bar_state(2).selection_length, 15);
    EXPECT_EQ(style.pen_width, 12);
}

TEST_F(DialogModelTest, OnlyTheRangeSlidersTakeMouseButtons) {
    open();
    const RayStyle before = style;
    const auto state = m().state();
    // Goes through all 19 sliders and skips those that can show a range. For the rest a press and
    // a release at other positions must change neither the record nor any control's state.
    for (int b = 0; b < 19; ++b) {
        if (range_slider_info(b)) continue;
        m().bar_mouse_down(b, 3);
        m().bar_mouse_up(b, 7);
    }
    EXPECT_EQ(style, before);
    EXPECT_EQ(m().state(), state);
}

TEST_F(DialogModelTest, ChangeChancesSwitchTheModes) {
    // One row for the width and one for the speed: the slider that sets the chance, the slider it
    // switches, the labels of the two bounds, and the controls that are usable only while the
    // chance is above 0.
    struct Slider {
        int chance_bar, bar, min_label, max_label;
        std::int32_t RayStyle::*low;
        std::int32_t RayStyle::*high;
        std::vector<int> dependent_bars, dependent_titles, dependent_labels;
    };
    const Slider sliders[] = {
        {10, 2, 18, 2, &RayStyle::width_min, &RayStyle::width_max, {13, 14}, {15, 16}, {12, 13}},
        {15, 0, 19, 0, &RayStyle::speed_min, &RayStyle::speed_max, {16, 17}, {18, 17}, {15, 16}},
    };
    for (const Slider& s : sliders) {
        style = RayStyle{};
        // Set before open(), so the bounds are already in the record when the mode switches and
        // have to appear unchanged.
        style.*s.low = 5;
        style.*s.high = 20;
        open();
        auto dependents_enabled = [&](bool expected) {
            for (int i : s.dependent_bars) EXPECT_EQ(enabled("Bar", i), expected) << "Bar(" << i << ")";
            for (int i : s.dependent_titles) EXPECT_EQ(enabled("Tit", i), expected) << "Tit(" << i << ")";
            for (int i : s.dependent_labels) EXPECT_EQ(enabled("Par", i), expected) << "Par(" << i << ")";
        };

        // Position 1 is a chance of 0.01, the smallest step, and is enough to switch. The slider
        // grows from 270 to 330 and the label of the lower bound appears.
        m().bar_scroll(s.chance_bar, 1);
        EXPECT_EQ(bar_state(s.bar).height, 330);
        EXPECT_TRUE(bar_state(s.bar).selection_shown);
        EXPECT_EQ(bar_state(s.bar).selection_start, 5);
        EXPECT_EQ(bar_state(s.bar).selection_length, 15);
        EXPECT_TRUE(visible("Par", s.min_label));
        EXPECT_EQ(par(s.min_label), "5");
        EXPECT_EQ(par(s.max_label), "20");
        dependents_enabled(true);

        // A scroll without a release may relabel but must not store new bounds.
        m().bar_scroll(s.bar, bar(s.bar) + 1);  // the thumb moves off the value
        EXPECT_EQ(style.*s.low, 5);
        EXPECT_EQ(style.*s.high, 20);

        // Back at 0 the slider shows the single value again: 192 for the speed or 12 for the
        // width, although the thumb was moved one step away just before.
        m().bar_scroll(s.chance_bar, 0);
        EXPECT_EQ(bar_state(s.bar).height, 270);
        EXPECT_FALSE(bar_state(s.bar).selection_shown);
        EXPECT_FALSE(visible("Par", s.min_label));
        dependents_enabled(false);
        const int value = s.bar == 0 ? 192 : 12;
        EXPECT_EQ(bar(s.bar), value);
        EXPECT_EQ(par(s.max_label), std::to_string(value));
    }
}

// ---- the table -----------------------------------------------------------------

TEST(ControlTable, NamesEveryControlOnceAndEveryBindingResolves) {
    // The expected size of each control array; every index from 0 up to count - 1 has to be found.
    struct Array {
        const char* name;
        int count;
    };
    for (const Array& a : {Array{"Bar", 19}, Array{"Par", 20}, Array{"Tit", 21}, Array{"Check4", 4},
                           Array{"Option1", 9}, Array{"Option2", 4}, Array{"Option3", 4}, Array{"Option4", 3},
                           Array{"Frame3", 3}, Array{"btn", 2}})
        for (int i = 0; i < a.count; ++i) EXPECT_TRUE(find_control(a.name, i)) << a.name << "(" << i << ")";
    for (const char* single : {"Check1", "Check2", "Check3", "Check5", "Check6", "Check7", "Check8", "Combo1",
                               "Combo2", "Shape1", "Command1", "Command2", "Command3", "TabStrip1", "Frame1",
                               "Frame2", "Frame4", "Frame5", "Frame6"})
        EXPECT_TRUE(find_control(single)) << single;

    const auto table = dialog_controls();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlInfo& c = table[row];
        // The lookup must lead back to the same row. If two rows shared a name and index, both
        // would resolve to one of them and the other row would fail.
        EXPECT_EQ(find_control(c.name, c.index), row) << c.name << "(" << c.index << ") twice";
        if (c.kind == ControlKind::slider) {
            // Each slider needs a field in the record, or moving it could store nothing.
            EXPECT_TRUE(control_field(c)) << "Bar(" << c.index << ")";
            EXPECT_LT(c.minimum, c.maximum);
            // A negative value_label marks a slider without a label of its own.
            if (c.value_label >= 0) {
                EXPECT_TRUE(find_control("Par", c.value_label));
            }
            EXPECT_TRUE(find_control("Tit", c.title));
        }
        // Inside what holds it.
        int width = dialog_window.client_width, height = dialog_window.client_height;
        // Positions count from the corner of whatever holds the control: its frame if it names
        // one, otherwise its tab page, otherwise the dialog window. The far edges are checked
        // against the size of that holder.
        if (!c.frame.empty()) {
            const ControlInfo& frame = table[*find_control(c.frame)];
            width = frame.place.width;
            height = frame.place.height;
        } else if (c.page != Page::dialog) {
            width = 9000;
            height = 5850;
        }
        EXPECT_LE(c.place.x + c.place.width, width) << c.name << "(" << c.index << ")";
        EXPECT_LE(c.place.y + c.place.height, height) << c.name << "(" << c.index << ")";
    }
    // Only Check2, Tit(4), Tit(5) and Check3 carry tool-tips.
    int tips = 0;
    for (const ControlInfo& c : table) tips += !c.tool_tip.empty();
    // The total of 4 and the four names checked next together prove that no other control has a
    // tool-tip.
    EXPECT_EQ(tips, 4);
    for (auto [name, index] : {std::pair{"Check2", -1}, {"Tit", 4}, {"Tit", 5}, {"Check3", -1}})
        EXPECT_FALSE(table[*find_control(name, index)].tool_tip.empty()) << name;
}

TEST(ControlTable, TheTitlesOfAColumnOfSlidersLineUp) {
    // The key is page and x, so sliders standing in one column share an entry while equal
    // positions on different pages stay apart. The set gathers the x positions of their titles,
    // and an aligned column leaves just one.
    std::map<std::pair<Page, int>, std::set<int>> title_edges;
    for (const ControlInfo& c : dialog_controls()) {
        if (c.kind != ControlKind::slider) continue;
        const ControlInfo& title = dialog_controls()[*find_control("Tit", c.title)];
        title_edges[{c.page, c.place.x}].insert(title.place.x);
    }
    for (const auto& [column, edges] : title_edges)
        EXPECT_EQ(edges.size(), 1u) << "the sliders at x " << column.second << " have titles at " << *edges.begin()
                                    << " and " << *edges.rbegin();
}

TEST(ControlTable, EveryParameterCaptionIsACaptionOfTheDialog) {
    for (const ParameterInfo& info : parameter_table) {
        int found = 0;
        // Each match adds 1. A total of 0 means the parameter's caption has drifted from the
        // dialog's text, and 2 would make it ambiguous.
        for (const ControlInfo& c : dialog_controls()) found += c.caption == info.caption;
        EXPECT_EQ(found, 1) << info.name << ": " << info.caption;
    }
}

TEST(ControlTable, RulesFollowTheRecordAndThePreview) {
    // change edits a default record, preview says whether the preview runs, and holds is the
    // expected answer for the condition.
    struct Case {
        const char* what;
        std::function<void(RayStyle&)> change;
        bool preview;
        Condition when;
        bool holds;
    };
    // The erasing rows show that the length rule gives way to the preview. A chance of -1 still
    // counts as changing, so the range rules ask whether the chance differs from 0, not whether it
    // is positive.
    const Case cases[] = {
        {"defaults", [](RayStyle&) {}, false, Condition::length_rule, false},
        {"erasing", [](RayStyle& s) { s.leave_painted = 0; }, false, Condition::length_rule, true},
        {"erasing, preview", [](RayStyle& s) { s.leave_painted = 0; }, true, Condition::length_rule, false},
        {"shuffle", [](RayStyle& s) { s.startup_mode = 2; }, false, Condition::shuffle_at_start, true},
        {"presets", [](RayStyle& s) { s.startup_mode = 1; }, false, Condition::shuffle_at_start, false},
        {"width changes", [](RayStyle& s) { s.width_change_chance = 0.01f; }, false, Condition::width_range, true},
        {"negative chance", [](RayStyle& s) { s.speed_change_chance = -1; }, false, Condition::speed_range, true},
        {"no speed changes", [](RayStyle&) {}, false, Condition::speed_range, false},
        {"never", [](RayStyle&) {}, false, Condition::never, false},
    };
    for (const Case& k : cases) {
        // A new record for every case, so one change cannot carry over into the next.
        RayStyle s;
        k.change(s);
        EXPECT_EQ(holds(k.when, s, k.preview), k.holds) << k.what;
    }
    // What a hidden frame holds is hidden with it.
    const RayStyle s;
    EXPECT_FALSE(control_flags(dialog_controls()[*find_control("Option4", 1)], s, false).visible);
    EXPECT_TRUE(control_flags(dialog_controls()[*find_control("Option3", 1)], s, false).visible);
}

}  // namespace
}  // namespace mokemoke
