// The page's view of the core, through embind: the tables the page builds
// its dialog and boxes from, the dialog model's events and state, the saver
// on the canvas, the render, and the stored settings file.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <variant>
#include <vector>

#include "core/dialog_model/box_tables.h"
#include "core/dialog_model/control_table.h"
#include "core/engine/random_source.h"
#include "core/options/argument_text.h"
#include "core/settings/tick_rate.h"
#include "core/settings/product.h"
#include "core/settings/settings_file.h"
#include "web/session/web_dialog.h"
#include "web/session/web_look.h"
#include "web/session/web_preview.h"
#include "web/session/web_render.h"
#include "web/session/web_saver.h"
#include "web/session/web_settings.h"

using emscripten::val;

namespace mokemoke::web {
namespace {

// The std::string owns a copy, so a view that is not null-terminated is fine, and embind hands it
// to JavaScript as a string decoded from UTF-8.
val text(std::string_view s) { return val(std::string(s)); }

val twips(const Twips& t) {
    val o = val::object();
    o.set("x", t.x);
    o.set("y", t.y);
    o.set("width", t.width);
    o.set("height", t.height);
    return o;
}

// These strings cross to the page in tables(), so renaming one changes what its code receives. The
// switch has no default, which lets the compiler warn when a new enumerator lacks a name; a value
// outside the enum falls through to the empty string.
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

// Command::none becomes the empty string, which JavaScript treats as false, so a reply or table
// row without a command can be told apart by a plain truth test.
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
    // The position of a row in this array is the number Dialog::handle takes as `row`, so the
    // table has to cross whole and in order; skipping an entry here would send later events to the
    // wrong control.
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
    // Both arrays are filled in one pass, so entry i of `parameters` and entry i of
    // `parameter_keys` describe the same row of parameter_table.
    val parameters = val::array();
    val keys = val::array();
    for (const ParameterInfo& info : parameter_table) {
        parameters.call<void>("push", text(info.name));
        keys.call<void>("push", text(info.key));
    }
    o.set("parameters", parameters);
    o.set("parameter_keys", keys);
    o.set("about", box(about_box, about_box_controls));
    o.set("save_as", box(save_as_box, save_as_box_controls));
    o.set("link_colour", link_colour);
    o.set("link_pressed_colour", link_pressed_colour);
    o.set("link_font", font(about_link_font));
    o.set("home_page", text(MOKEMOKE_HOME_PAGE));
    o.set("title", text(saver_title));
    return o;
}

// An optional request that is absent sets no property, so the page reads undefined. One that is
// present with the value 0 or false still sets its property, so the page has to test for undefined
// rather than for truth.
val requests(const HostRequests& r) {
    val o = val::object();
    if (r.draw_mode) o.set("draw_mode", *r.draw_mode);
    if (r.preview) o.set("preview", *r.preview);
    o.set("trail_length_changed", r.trail_length_changed);
    return o;
}

const char* tick_name(Tick t) { return t == Tick::on ? "on" : t == Tick::mixed ? "mixed" : "off"; }

// typed_memory_view aliases WebAssembly memory, where the callers' buffers are freed on return and
// which can be replaced when memory grows. The result is therefore an array with a buffer of its
// own, which the page may keep.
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
    // The message reload() returns is dropped here, since a constructor has nothing to return it
    // through; a page that wants to show it calls reload() again.
    Saver() : saver_(style_, RandomSource::clock_seed()) { reload(); }

    // The stored settings read again (after キャンセル, after loading a file).
    // What to tell the user (the file unreadable, its pace unusable), or null.
    val reload() {
        // The record is reset in place, so the reference a Dialog holds stays valid, and no
        // earlier value survives in a field that load_settings leaves alone.
        style_ = RayStyle{};
        TickRateSetting pace;
        const auto why = load_settings(style_, &pace);
        // The pace is applied before either message can return, so saver_ and pace_ agree even
        // after a failed load.
        saver_.set_pace(pace.ticks_per_second);
        pace_ = pace.ticks_per_second;
        if (why) return text(*why);
        if (pace.unusable) {
            char fallback[32];
            std::snprintf(fallback, sizeof fallback, "%g", default_ticks_per_second);
            return text("設定ファイルの [" + std::string(tick_rate_section) + "] にある " + std::string(tick_rate_key) +
                        "=" + printable(*pace.unusable) + " は 1 から 500 までの 1 秒あたりのティック数ではないため、" +
                        fallback + " を使います。");
        }
        return val::null();
    }

    // The record and the pace as a link's fragment, and taken from one: null
    // when taken, else why it is not a look (nothing changed then).
    std::string look() const { return look_text(style_, pace_); }
    // read_look parses into a value of its own, and style_ and pace_ are assigned only once the
    // variant is known to hold a Look. That order is what leaves the running look whole when a
    // fragment is bad in its last field.
    val take_look(const std::string& fragment) {
        auto read = read_look(fragment);
        if (const auto* why = std::get_if<std::string>(&read)) return text(*why);
        const Look& look = std::get<Look>(read);
        style_ = look.style;
        pace_ = look.ticks_per_second;
        saver_.set_pace(pace_);
        return val::null();
    }
    double pace() const { return pace_; }

    void start(int width, int height, const val& picture, double now_ms, bool full_screen) {
        std::vector<std::uint8_t> bytes;
        // Null or undefined leaves `bytes` empty, so the saver starts with no picture data;
        // anything else is copied, so the page may reuse its array afterwards.
        if (!picture.isNull() && !picture.isUndefined())
            bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(picture);
        saver_.start(width, height, bytes, now_ms, full_screen);
    }
    void stop() { saver_.stop(); }
    bool running() const { return saver_.running(); }
    // A double crosses to JavaScript as an ordinary number, with whole counts exact up to 2^53.
    double ticks_finished() const { return static_cast<double>(saver_.ticks_finished()); }
    val frame(double now_ms, double frame_period_ms) {
        const auto rects = saver_.frame(now_ms, frame_period_ms);
        val out = val::array();
        for (const std::int32_t v : rects) out.call<void>("push", v);
        return out;
    }
    bool take_repaint() { return saver_.take_repaint(); }
    // Unlike bytes_of, this copies nothing: the array is a window on the saver's own buffer. It
    // goes stale when that buffer is reallocated or WebAssembly memory grows, so the page has to
    // ask again for each use rather than keep it.
    val pixels() { return val(emscripten::typed_memory_view(saver_.pixel_bytes(), saver_.pixels())); }
    int width() const { return saver_.width(); }
    int height() const { return saver_.height(); }
    void key_or_button() { saver_.key_or_button(); }
    void mouse_move(double x, double y) { saver_.mouse_move(x, y); }
    void pointer_position_unknown() { saver_.pointer_position_unknown(); }
    bool ended() const { return saver_.ended(); }
    bool pointer_visible() const { return saver_.pointer_visible(); }
    int draw_mode() const { return saver_.draw_mode(); }
    double ring_size() const { return static_cast<double>(saver_.ring_size()); }

    // The record's field `name` set from its text, as the settings file
    // would give it (for tests that start from a record); false for no field.
    bool set_field(const std::string& name, double value) {
        const auto index = parameter_index(name);
        if (!index) return false;
        const FieldPointer f = parameter_table[static_cast<std::size_t>(*index)].field;
        // `field` is a variant of two member pointers, float or std::int32_t; `style_.**single`
        // first dereferences the variant's pointer, then applies the member pointer to the record.
        // An integer field drops the fraction, so 2.7 is stored as 2, and the value has to fit
        // std::int32_t.
        if (const auto* single = std::get_if<float RayStyle::*>(&f)) style_.**single = static_cast<float>(value);
        else style_.*std::get<std::int32_t RayStyle::*>(f) = static_cast<std::int32_t>(value);
        return true;
    }

    // These three accessors serve Dialog's constructor and are not registered with embind. What
    // they return refers into this object, so it is good only while the Saver lives.
    RayStyle& style() { return style_; }
    SharedRayState& shared() { return saver_.shared(); }
    WebSaver& web() { return saver_; }

private:
    // Members are built in the order declared, and saver_ is given style_ in its initializer, so
    // style_ has to stay above it.
    RayStyle style_;
    // The pace last given to saver_, kept here because look() and pace() report it.
    double pace_ = default_ticks_per_second;
    WebSaver saver_;
};

// The page around the canvas, through the object of functions the page
// gives the dialog: size(), desktop(width, height), now(), pointer().
class HookedPage final : public PreviewPage {
public:
    explicit HookedPage(val hooks) : hooks_(std::move(hooks)) {}

    std::pair<std::int32_t, std::int32_t> size() override {
        const val s = hooks_.call<val>("size");
        return {s[0].as<std::int32_t>(), s[1].as<std::int32_t>()};
    }
    std::vector<std::uint8_t> desktop(std::int32_t width, std::int32_t height) override {
        return emscripten::convertJSArrayToNumberVector<std::uint8_t>(hooks_.call<val>("desktop", width, height));
    }
    double now_ms() override { return hooks_.call<double>("now"); }
    // The hook may answer null or undefined for a position the page does not know; otherwise it
    // has to return an indexable pair of numbers.
    std::optional<std::pair<double, double>> pointer() override {
        const val p = hooks_.call<val>("pointer");
        if (p.isNull() || p.isUndefined()) return std::nullopt;
        return std::pair{p[0].as<double>(), p[1].as<double>()};
    }

private:
    val hooks_;
};

std::optional<EventKind> event_kind(const std::string& name) {
    if (name == "click") return EventKind::click;
    if (name == "scroll") return EventKind::scroll;
    if (name == "press") return EventKind::press;
    if (name == "release") return EventKind::release;
    if (name == "pick") return EventKind::pick;
    if (name == "arrow") return EventKind::arrow;
    return std::nullopt;
}

// Three layers stacked on one borrowed Saver: page_ answers questions about the browser, preview_
// works the saver with those answers, and dialog_ drives preview_ from the model. WebDialog's
// constructor already opens the preview's life, so the hooks object must be ready to be called
// before a Dialog is made.
class Dialog {
public:
    Dialog(Saver& saver, val hooks)
        : page_(std::move(hooks)), preview_(saver.web(), page_),
          dialog_(saver.style(), &saver.shared(), preview_) {}

    // One event of the control on table row `row`: {requests, command,
    // message, focus}, the requests already carried out on the saver.
    val handle(int row, const std::string& kind, int value) {
        const auto k = event_kind(kind);
        // The sign is tested before the cast below, where -1 would turn into a huge unsigned row.
        // throw_() raises a JavaScript exception and does not come back, so *k is read only when
        // it holds a value.
        if (!k || row < 0) val::global("RangeError").new_(std::string("handle(row, kind, value): no event ") + kind).throw_();
        const DialogReply reply = dialog_.handle(static_cast<std::size_t>(row), {*k, value});
        val o = val::object();
        o.set("requests", requests(reply.requests));
        o.set("command", command_name(reply.command));
        o.set("message", text(reply.message));
        o.set("focus", reply.focus);
        return o;
    }
    bool inert() { return dialog_.model().inert(); }
    // A message box of the page's own (OK's failure, the storage's).
    void open_box() { dialog_.model().open_box(); }
    void close_box() { dialog_.model().close_box(); }

    // Input on the canvas (`kind` key, button or move, at x, y in device
    // pixels): true when it closed the running preview.
    bool preview_input(const std::string& kind, double x, double y) {
        // Only "move" uses x and y; any other kind counts as a key or button press.
        const bool closed = kind == "move" ? preview_.mouse_move(x, y) : preview_.key_or_button();
        // The input closed the window from its own side, so the dialog's PreviewLife has to be
        // told of it here.
        if (closed) dialog_.preview_closed_by_input();
        return closed;
    }
    // The canvas took another size: a running preview follows it.
    void resized() { preview_.resized(); }
    val preview_status() const {
        const PreviewStatus& s = dialog_.life().status();
        val o = val::object();
        o.set("loaded", s.loaded);
        o.set("shown", s.shown);
        o.set("loads", s.loads);
        o.set("closes", s.closes);
        return o;
    }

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
    // The record's field of that name as the settings file writes it.
    val field(const std::string& name) {
        const auto index = parameter_index(name);
        if (!index) return val::null();
        const FieldPointer f = parameter_table[static_cast<std::size_t>(*index)].field;
        const RayStyle& style = dialog_.model().style();
        // A float field arrives widened to a JavaScript number, so 0.1f reads as
        // 0.10000000149011612; an integer field arrives exact. An unknown name has already
        // returned null above.
        if (const auto* single = std::get_if<float RayStyle::*>(&f)) return val(style.**single);
        return val(style.*std::get<std::int32_t RayStyle::*>(f));
    }
    val preset_names() {
        val out = val::array();
        for (const std::string& n : dialog_.model().preset_names()) out.call<void>("push", text(n));
        return out;
    }
    void refresh_presets() { dialog_.refresh_presets(); }
    val save_preset_as(const std::string& name) { return text(dialog_.save_preset_as(name)); }
    val ok() { return text(dialog_.ok()); }

private:
    // Declaration order is construction order: preview_ is handed page_, and dialog_ is handed
    // preview_, which its constructor puts to use at once. Destruction runs in reverse, so no
    // layer outlives the one it uses.
    HookedPage page_;
    WebPreview preview_;
    WebDialog dialog_;
};

// `background`: null, or {width, height, data} with data R, G, B, A bytes.
val render_picture(double seed, double ticks, int width, int height, const val& background) {
    std::optional<Background> picture;
    if (!background.isNull() && !background.isUndefined()) {
        Background b;
        b.width = background["width"].as<std::int32_t>();
        b.height = background["height"].as<std::int32_t>();
        const auto rgba = emscripten::convertJSArrayToNumberVector<std::uint8_t>(background["data"]);
        // The tests run left to right, so a zero or negative side is refused before it is cast to
        // an unsigned size. A 2 x 3 picture needs 2 * 3 * 4 = 24 bytes.
        if (b.width <= 0 || b.height <= 0 || rgba.size() != static_cast<std::size_t>(b.width) * b.height * 4)
            val::global("RangeError").new_(std::string("render: the background's data is not width x height x 4 bytes")).throw_();
        b.pixels.resize(rgba.size() / 4);
        // Packs four bytes into one word with alpha forced to FF: the hex bytes 12 34 56 80 give
        // 0xFF123456, the picture's own alpha being ignored. The red and green bytes are widened
        // to 32 bits before their shifts.
        for (std::size_t i = 0; i < b.pixels.size(); ++i)
            b.pixels[i] = 0xFF000000u | std::uint32_t{rgba[i * 4]} << 16 | std::uint32_t{rgba[i * 4 + 1]} << 8 | rgba[i * 4 + 2];
        picture = std::move(b);
    }
    // JavaScript numbers arrive as doubles and are cut to integers, so 10.9 ticks render as 10.
    // The seed must not be negative, and above 2^53 neighbouring seeds can no longer be told
    // apart.
    const auto made = render(static_cast<std::uint64_t>(seed), static_cast<std::int64_t>(ticks), width, height,
                             std::move(picture));
    // A string in the variant is the reason for a failure and leaves as a JavaScript Error, so the
    // page needs a catch rather than a test of the result.
    if (const auto* why = std::get_if<std::string>(&made)) val::global("Error").new_(*why).throw_();
    const auto& bytes = std::get<std::vector<std::uint8_t>>(made);
    return bytes_of(bytes.data(), bytes.size());
}

// A file that cannot be opened reads as no bytes, so the page gets an empty array both for a
// missing file and for an empty one. Binary mode keeps line ends as stored.
val settings_file() {
    std::ifstream in(settings_path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    return bytes_of(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Null means adopted, text says why not. A Saver that already exists keeps its record until its
// reload() is called.
val adopt_file(const val& bytes, const std::string& name) {
    const auto why = adopt_settings_file(string_of(bytes), name);
    return why ? text(*why) : val::null();
}

std::string path_text() { return settings_path().string(); }

val stored_fault() {
    const auto why = stored_file_fault();
    return why ? text(*why) : val::null();
}

}  // namespace
}  // namespace mokemoke::web

// The strings here are the page's names for the functions, so changing one breaks its callers
// though the C++ still compiles. Registration happens as the module starts, before the page can
// call anything.
EMSCRIPTEN_BINDINGS(mokemoke) {
    using namespace mokemoke::web;
    emscripten::function("tables", &tables);
    emscripten::function("render", &render_picture);
    emscripten::function("settingsFile", &settings_file);
    emscripten::function("adoptSettingsFile", &adopt_file);
    emscripten::function("settingsPath", &path_text);
    emscripten::function("storedFileFault", &stored_fault);
    emscripten::class_<Saver>("Saver")
        .constructor<>()
        .function("reload", &Saver::reload)
        .function("look", &Saver::look)
        .function("takeLook", &Saver::take_look)
        .function("pace", &Saver::pace)
        .function("start", &Saver::start)
        .function("stop", &Saver::stop)
        .function("running", &Saver::running)
        .function("ticksFinished", &Saver::ticks_finished)
        .function("frame", &Saver::frame)
        .function("takeRepaint", &Saver::take_repaint)
        .function("pixels", &Saver::pixels)
        .function("width", &Saver::width)
        .function("height", &Saver::height)
        .function("keyOrButton", &Saver::key_or_button)
        .function("mouseMove", &Saver::mouse_move)
        .function("pointerPositionUnknown", &Saver::pointer_position_unknown)
        .function("ended", &Saver::ended)
        .function("pointerVisible", &Saver::pointer_visible)
        .function("drawMode", &Saver::draw_mode)
        .function("ringSize", &Saver::ring_size)
        .function("setField", &Saver::set_field);
    // The constructor takes an existing Saver by reference and does not own it. Objects made from
    // JavaScript stay in WebAssembly memory until their delete() is called, and the Dialog has to
    // be deleted before its Saver.
    emscripten::class_<Dialog>("Dialog")
        .constructor<Saver&, val>()
        .function("handle", &Dialog::handle)
        .function("inert", &Dialog::inert)
        .function("openBox", &Dialog::open_box)
        .function("closeBox", &Dialog::close_box)
        .function("previewInput", &Dialog::preview_input)
        .function("previewStatus", &Dialog::preview_status)
        .function("resized", &Dialog::resized)
        .function("state", &Dialog::state)
        .function("field", &Dialog::field)
        .function("presetNames", &Dialog::preset_names)
        .function("refreshPresets", &Dialog::refresh_presets)
        .function("savePresetAs", &Dialog::save_preset_as)
        .function("ok", &Dialog::ok);
}
