// The page's view of the core, through embind: the tables the page builds
// its dialog and boxes from, the dialog model's events and state, the saver
// on the canvas, the render, and the stored settings file.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/dialog_model/box_tables.h"
#include "core/dialog_model/control_table.h"
#include "core/engine/random_source.h"
#include "core/settings/settings_file.h"
#include "web/session/web_dialog.h"
#include "web/session/web_render.h"
#include "web/session/web_saver.h"
#include "web/session/web_settings.h"

using emscripten::val;

namespace mokemoke::web {
namespace {

val text(std::string_view s) { return val(std::string(s)); }

val twips(const Twips& t) {
    val o = val::object();
    o.set("x", t.x);
    o.set("y", t.y);
    o.set("width", t.width);
    o.set("height", t.height);
    return o;
}

const char* kind_name(ControlKind kind) {
    switch (kind) {
    case ControlKind::tab_strip: return "tab_strip";
    case ControlKind::page: return "page";
    case ControlKind::group_frame: return "group_frame";
    case ControlKind::title: return "title";
    case ControlKind::value_label: return "value_label";
    case ControlKind::slider: return "slider";
    case ControlKind::check_box: return "check_box";
    case ControlKind::toggle_button: return "toggle_button";
    case ControlKind::option_button: return "option_button";
    case ControlKind::drop_down: return "drop_down";
    case ControlKind::swatch: return "swatch";
    case ControlKind::push_button: return "push_button";
    }
    return "";
}

const char* command_name(Command command) {
    switch (command) {
    case Command::none: return "";
    case Command::ok: return "ok";
    case Command::cancel: return "cancel";
    case Command::about: return "about";
    case Command::save_as: return "save_as";
    case Command::delete_preset: return "delete_preset";
    case Command::pick_preset: return "pick_preset";
    case Command::preview: return "preview";
    }
    return "";
}

const char* page_name(Page page) {
    switch (page) {
    case Page::motion: return "motion";
    case Page::colour: return "colour";
    case Page::other: return "other";
    case Page::dialog: return "dialog";
    }
    return "";
}

const char* box_kind_name(BoxControlKind kind) {
    switch (kind) {
    case BoxControlKind::label: return "label";
    case BoxControlKind::link_label: return "link_label";
    case BoxControlKind::text_box: return "text_box";
    case BoxControlKind::push_button: return "push_button";
    }
    return "";
}

val font(const FontInfo& f) {
    val o = val::object();
    o.set("family", text(f.family));
    o.set("points", f.points);
    return o;
}

val box(const BoxInfo& info, const std::array<BoxControl, 4>& controls) {
    val o = val::object();
    o.set("caption", text(info.caption));
    o.set("width", info.client_width);
    o.set("height", info.client_height);
    val rows = val::array();
    for (const BoxControl& c : controls) {
        val r = val::object();
        r.set("kind", box_kind_name(c.kind));
        r.set("name", text(c.name));
        r.set("place", twips(c.place));
        r.set("caption", text(c.caption));
        rows.call<void>("push", r);
    }
    o.set("controls", rows);
    return o;
}

// Everything the page builds its widgets from, once.
val tables() {
    val o = val::object();
    val window = val::object();
    window.set("caption", text(dialog_window.caption));
    window.set("width", dialog_window.client_width);
    window.set("height", dialog_window.client_height);
    window.set("font", font(dialog_window.font));
    window.set("small_font", font(dialog_window.small_font));
    o.set("window", window);
    val tabs = val::array();
    for (const auto& t : tab_captions) tabs.call<void>("push", text(t));
    o.set("tabs", tabs);
    val controls = val::array();
    for (const ControlInfo& c : dialog_controls()) {
        val r = val::object();
        r.set("kind", kind_name(c.kind));
        r.set("name", text(c.name));
        r.set("index", c.index);
        r.set("page", page_name(c.page));
        r.set("frame", text(c.frame));
        r.set("place", twips(c.place));
        r.set("caption", text(c.caption));
        r.set("tool_tip", text(c.tool_tip));
        r.set("parameter", text(c.parameter ? c.parameter->name : std::string_view{}));
        r.set("command", command_name(c.command));
        val entries = val::array();
        for (const auto& e : c.entries) entries.call<void>("push", text(e));
        r.set("entries", entries);
        r.set("minimum", c.minimum);
        r.set("maximum", c.maximum);
        r.set("align", c.align == Align::left ? "left" : c.align == Align::centre ? "centre" : "right");
        r.set("small_font", c.small_font);
        controls.call<void>("push", r);
    }
    o.set("controls", controls);
    val ranges = val::array();
    for (const RangeSliderInfo& r : range_sliders) ranges.call<void>("push", r.bar);
    o.set("range_sliders", ranges);
    o.set("about", box(about_box, about_box_controls));
    o.set("save_as", box(save_as_box, save_as_box_controls));
    o.set("link_colour", link_colour);
    o.set("link_pressed_colour", link_pressed_colour);
    o.set("home_page", text(MOKEMOKE_HOME_PAGE));
    return o;
}

val requests(const HostRequests& r) {
    val o = val::object();
    if (r.draw_mode) o.set("draw_mode", *r.draw_mode);
    if (r.preview) o.set("preview", *r.preview);
    o.set("trail_length_changed", r.trail_length_changed);
    return o;
}

const char* tick_name(Tick t) { return t == Tick::on ? "on" : t == Tick::mixed ? "mixed" : "off"; }

val bytes_of(const std::uint8_t* data, std::size_t size) {
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(size, data)).call<val>("slice");
}

std::string string_of(const val& bytes) {
    const auto v = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    return std::string(v.begin(), v.end());
}

// The record the saver and the dialog share, loaded by the start-up's rule.
class Saver {
public:
    Saver() : saver_(style_, RandomSource::clock_seed()) { reload(); }

    // The stored settings read again (after キャンセル, after loading a file).
    val reload() {
        style_ = RayStyle{};
        TickRateSetting pace;
        const auto why = load_settings(style_, &pace);
        saver_.set_pace(pace.ticks_per_second);
        return why ? text(*why) : val::null();
    }

    void start(int width, int height, const val& picture, double now_ms, bool full_screen, bool head_kept) {
        std::vector<std::uint8_t> bytes;
        if (!picture.isNull() && !picture.isUndefined())
            bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(picture);
        saver_.start(width, height, bytes, now_ms, full_screen,
                     head_kept ? RaySession::Head::kept : RaySession::Head::centre);
    }
    void stop() { saver_.stop(); }
    bool running() const { return saver_.running(); }
    double ticks_finished() const { return static_cast<double>(saver_.ticks_finished()); }
    val frame(double now_ms, double frame_period_ms) {
        const auto rects = saver_.frame(now_ms, frame_period_ms);
        val out = val::array();
        for (const std::int32_t v : rects) out.call<void>("push", v);
        return out;
    }
    val pixels() { return val(emscripten::typed_memory_view(saver_.pixel_bytes(), saver_.pixels())); }
    int width() const { return saver_.width(); }
    int height() const { return saver_.height(); }
    void key_or_button() { saver_.key_or_button(); }
    void mouse_move(double x, double y) { saver_.mouse_move(x, y); }
    void pointer_position_unknown() { saver_.pointer_position_unknown(); }
    bool ended() const { return saver_.ended(); }
    bool pointer_visible() const { return saver_.pointer_visible(); }
    void carry_out(const val& r) {
        if (r.hasOwnProperty("draw_mode")) saver_.set_draw_mode(r["draw_mode"].as<int>());
        if (r["trail_length_changed"].as<bool>()) saver_.grow_rings();
    }

    RayStyle& style() { return style_; }
    SharedRayState& shared() { return saver_.shared(); }

private:
    RayStyle style_;
    WebSaver saver_;
};

class Dialog {
public:
    explicit Dialog(Saver& saver) : dialog_(saver.style(), &saver.shared()) {}

    val opening_requests() { return requests(dialog_.opening_requests()); }
    val state() {
        val out = val::array();
        for (const ControlState& s : dialog_.model().state()) {
            val o = val::object();
            o.set("enabled", s.enabled);
            o.set("visible", s.visible);
            o.set("text", text(s.text));
            o.set("value", s.value);
            o.set("tick", tick_name(s.tick));
            o.set("height", s.height);
            o.set("selection_shown", s.selection_shown);
            o.set("selection_start", s.selection_start);
            o.set("selection_length", s.selection_length);
            o.set("colour", s.colour);
            out.call<void>("push", o);
        }
        return out;
    }
    val preset_names() {
        val out = val::array();
        for (const std::string& n : dialog_.model().preset_names()) out.call<void>("push", text(n));
        return out;
    }
    void bar_scroll(int bar, int value) { dialog_.model().bar_scroll(bar, value); }
    void bar_mouse_down(int bar, int value) { dialog_.model().bar_mouse_down(bar, value); }
    void bar_mouse_up(int bar, int value) { dialog_.model().bar_mouse_up(bar, value); }
    void check_click(const std::string& name, int index, bool ticked) {
        dialog_.model().check_click(name, index, ticked);
    }
    void option_click(const std::string& group, int index) { dialog_.model().option_click(group, index); }
    val combo2_click(int position) { return requests(dialog_.model().combo2_click(position)); }
    void tab_strip_click(int tab) { dialog_.model().tab_strip_click(tab); }
    val check3_click(bool on) { return requests(dialog_.model().check3_click(on)); }
    void preview_closed() { dialog_.model().preview_closed(); }
    val load_preset(int position) { return requests(dialog_.load_preset(position)); }
    val delete_preset() { return text(dialog_.delete_preset()); }
    val save_preset_as(const std::string& name) {
        HostRequests r;
        const std::string message = dialog_.save_preset_as(name, r);
        val o = requests(r);
        o.set("message", text(message));
        return o;
    }
    val ok() { return text(dialog_.ok()); }

private:
    WebDialog dialog_;
};

val render_picture(double seed, double ticks, int width, int height) {
    const auto made = render(static_cast<std::uint64_t>(seed), static_cast<std::int64_t>(ticks), width, height);
    if (const auto* why = std::get_if<std::string>(&made)) val::global("Error").new_(*why).throw_();
    const auto& bytes = std::get<std::vector<std::uint8_t>>(made);
    return bytes_of(bytes.data(), bytes.size());
}

val settings_file() {
    std::ifstream in(settings_path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    return bytes_of(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

val adopt_file(const val& bytes, const std::string& name) {
    const auto why = adopt_settings_file(string_of(bytes), name);
    return why ? text(*why) : val::null();
}

std::string path_text() { return settings_path().string(); }

}  // namespace
}  // namespace mokemoke::web

EMSCRIPTEN_BINDINGS(mokemoke) {
    using namespace mokemoke::web;
    emscripten::function("tables", &tables);
    emscripten::function("render", &render_picture);
    emscripten::function("settingsFile", &settings_file);
    emscripten::function("adoptSettingsFile", &adopt_file);
    emscripten::function("settingsPath", &path_text);
    emscripten::class_<Saver>("Saver")
        .constructor<>()
        .function("reload", &Saver::reload)
        .function("start", &Saver::start)
        .function("stop", &Saver::stop)
        .function("running", &Saver::running)
        .function("ticksFinished", &Saver::ticks_finished)
        .function("frame", &Saver::frame)
        .function("pixels", &Saver::pixels)
        .function("width", &Saver::width)
        .function("height", &Saver::height)
        .function("keyOrButton", &Saver::key_or_button)
        .function("mouseMove", &Saver::mouse_move)
        .function("pointerPositionUnknown", &Saver::pointer_position_unknown)
        .function("ended", &Saver::ended)
        .function("pointerVisible", &Saver::pointer_visible)
        .function("carryOut", &Saver::carry_out);
    emscripten::class_<Dialog>("Dialog")
        .constructor<Saver&>()
        .function("openingRequests", &Dialog::opening_requests)
        .function("state", &Dialog::state)
        .function("presetNames", &Dialog::preset_names)
        .function("barScroll", &Dialog::bar_scroll)
        .function("barMouseDown", &Dialog::bar_mouse_down)
        .function("barMouseUp", &Dialog::bar_mouse_up)
        .function("checkClick", &Dialog::check_click)
        .function("optionClick", &Dialog::option_click)
        .function("combo2Click", &Dialog::combo2_click)
        .function("tabStripClick", &Dialog::tab_strip_click)
        .function("check3Click", &Dialog::check3_click)
        .function("previewClosed", &Dialog::preview_closed)
        .function("loadPreset", &Dialog::load_preset)
        .function("deletePreset", &Dialog::delete_preset)
        .function("savePresetAs", &Dialog::save_preset_as)
        .function("ok", &Dialog::ok);
}
