/*
 * Ties a window of Qt controls to one live RayStyle record that the caller owns. The constructor
 * builds the controls, fills them from the record and only then connects the handlers; from there
 * on user actions write straight into the record, and enabled states and labels are worked out
 * from it again. The speed and width sliders have two roles: a plain value while their change
 * chance is zero, a min-max selection otherwise. OK saves the record and ends the program only if
 * the save succeeds, while cancel and closing the window end it without saving.
 */
#include "dialog/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>

#include <algorithm>
#include <variant>

#include "dialog/colour_swatch.h"
#include "dialog/dialog_layout.h"
#include "dialog/pages.h"
#include "dialog/range_slider.h"
#include "dialog/value_text.h"
#include "engine/colour.h"
#include "settings/numeric.h"
#include "engine/ray_state.h"
#include "settings/settings_file.h"

namespace mokemoke {

namespace {

// How each slider maps to its field: hundredths for the chances and the
// two change maxima, the value itself for everything else.
struct SliderBinding {
    // Holds either a float or an int32 member pointer; which one it holds decides the conversion
    // in slider_position and store_slider_value.
    FieldPointer field;
    // Read only for float fields; the integer branches ignore it.
    bool hundredths;
    int label;  // the value label, -1 for none
};

// The row number is the slider number, so rows cannot be reordered freely. Label numbers run
// differently: slider 10 writes label 11 and slider 12 writes label 10. Row 11, the hue, has no
// text label.
const std::array<SliderBinding, 19> slider_bindings = {{
    {&RayStyle::speed, false, 0},
    {&RayStyle::trail_length, false, 1},
    {&RayStyle::pen_width, false, 2},
    {&RayStyle::turn_chance, true, 3},
    {&RayStyle::turn_divisor, false, 4},
    {&RayStyle::max_turn, true, 5},
    {&RayStyle::pastel, false, 6},
    {&RayStyle::rainbow_speed, false, 7},
    {&RayStyle::color_slowness, false, 8},
    {&RayStyle::color_random, false, 9},
    {&RayStyle::width_change_chance, true, 11},
    {&RayStyle::start_hue, false, -1},
    {&RayStyle::steps_per_tick, false, 10},
    {&RayStyle::width_change_divisor, false, 12},
    {&RayStyle::width_change_max, true, 13},
    {&RayStyle::speed_change_chance, true, 14},
    {&RayStyle::speed_change_divisor, false, 15},
    {&RayStyle::speed_change_max, true, 16},
    {&RayStyle::mouse_sensitivity, false, 17},
}};

// An entry's position plus one is its draw_mode value: XorPen at position 6 is mode 7. Reordering
// the list would change what a saved mode selects.
const char* const draw_mode_entries[16] = {
    "Blackness   黒",
    "NotMergePen MergePenを反転",
    "MaskNotPen  背景と反転ペンの組合せ",
    "NotCopyPen  反転",
    "MaskPenNot  ペンと反転背景色の共通色の組合せ。",
    "Invert      表示色を反転",
    "XorPen      ペンと表示色に使われている色でどちらか一方に含まれている色を組合せ",
    "NotMaskPen  MaskPenを反転",
    "MaskPen     ペンと表示色に共通する色を組み合わせ",
    "NotXorPen   XorPenを反転",
    "Nop         描画しない",
    "MergeNotPen 表示色と反転ペンの組合せ",
    "CopyPen     そのまま",
    "MergePenNot ペンの色と表示の反転色の組み合わせ",
    "MergePen    ペンの色と表示色の組合せ",
    "Whiteness   白",
};

// The lambda is instantiated for each member type, so an integer field takes the integer overload
// of value_text and a float field the one that follows the locale.
QString field_text(const RayStyle& style, const FieldPointer& field) {
    return std::visit([&](auto member) { return value_text(style.*member); }, field);
}

// The slider position for a field; QSlider clamps it into its range, so a
// value beyond the dialog's limits shows as the nearest end.
int slider_position(const RayStyle& style, const SliderBinding& b) {
    if (auto* f = std::get_if<float RayStyle::*>(&b.field)) {
        const double v = style.**f;
        // Rounding matters for hundredths: 0.29 held as a float lies slightly below 0.29, so times
        // 100 it is about 28.999999, which truncation would turn into 28 instead of 29.
        return round_to_long(b.hundredths ? v * 100.0 : v);
    }
    return style.*std::get<std::int32_t RayStyle::*>(b.field);
}

// The reverse of slider_position: position 25 stores 0.25 in a hundredths row and 25 in any other.
// The division runs in double and is narrowed once at the end.
void store_slider_value(RayStyle& style, const SliderBinding& b, int v) {
    if (auto* f = std::get_if<float RayStyle::*>(&b.field))
        style.**f = to_single(b.hundredths ? v / 100.0 : static_cast<double>(v));
    else
        style.*std::get<std::int32_t RayStyle::*>(b.field) = v;
}

// Blocks valueChanged, as bar_scroll would otherwise write the slider's clamped position back over
// the record's value. The slider still repaints, because Qt does that without the signal.
void set_slider(QSlider* slider, int value) {
    const QSignalBlocker block(slider);
    slider->setValue(value);
}

// A flag that is neither 0 nor 1 (a hand-edited file) shows as neither:
// a check box half ticked, a toggle button up, as only 1 holds it down.
void set_check(QAbstractButton* button, std::int32_t value) {
    // No signal blocker is needed here: the handlers listen to clicked, which Qt does not emit for
    // changes made by code.
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        const bool flag = value == 0 || value == 1;
        box->setTristate(!flag);
        box->setCheckState(!flag ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
        return;
    }
    button->setChecked(value == 1);
}

// Selects the button of `index`, or none when no button has that index.
void select_option(QButtonGroup* group, std::int32_t index) {
    QAbstractButton* button = group->button(index);
    if (button) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are cleared. Otherwise the previous choice would stay visible for an index
    // that has no button.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

void set_height(QWidget* w, int height_twips) { w->resize(w->width(), twips(height_twips)); }

}  // namespace

SettingsDialog::SettingsDialog(RayStyle& style, std::filesystem::path settings_path, PreviewHost& host,
                               SharedRayState* shared, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      style_(style),
      settings_path_(std::move(settings_path)),
      host_(host),
      shared_(shared) {
    build();
    // The load step: the list entries, then the record into the controls.
    for (const char* entry : draw_mode_entries) c_.combo2->addItem(QString::fromUtf8(entry));
    // Needs the entries added above: with an empty list the count is 0 and set_par would treat
    // every mode as unlisted.
    set_par();
    // Connected last, so that building the tabs and filling the controls run no handler.
    connect_handlers();
    host_.on_preview_closed([this] { preview_closed(); });
}

// The host outlives the dialog and its callback captures this, so the callback is replaced by an
// empty one first. The placeholder box has no parent and Qt would not delete it with the dialog;
// the QPointer is null if the box has already deleted itself.
SettingsDialog::~SettingsDialog() {
    host_.on_preview_closed({});
    if (open_box_) delete open_box_.data();
}

void SettingsDialog::build() {
    setWindowTitle(QStringLiteral("　 もけもけ! ポルメナ光線 95"));
    setFont(dialog_font());
    setFixedSize(twips(9270), twips(6840));
    // Comes after setFixedSize because rect() must already have the final size for the centring to
    // be right. Without a primary screen the position is left to the window system.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    c_.tab_strip = new QTabBar(this);
    c_.tab_strip->addTab(QStringLiteral("動き"));
    c_.tab_strip->addTab(QStringLiteral("色"));
    c_.tab_strip->addTab(QStringLiteral("その他"));
    c_.tab_strip->setExpanding(false);
    c_.tab_strip->setDrawBase(false);
    c_.tab_strip->move(twips(60), twips(60));
    c_.tab_strip->resize(c_.tab_strip->sizeHint());

    // The tab strip's client area, framed like a tab widget's pane.
    auto* pane = new QFrame(this);
    pane->setFrameShape(QFrame::StyledPanel);
    // QRect::bottom() is the last pixel row inside the strip, so the frame overlaps the tabs by
    // one row. The height below is reduced by pane_top, which keeps the lower edge at 60 + 6375
    // twips whatever tab height the style gives.
    const int pane_top = c_.tab_strip->geometry().bottom();
    pane->setGeometry(twips(60), pane_top, twips(9135), twips(60) + twips(6375) - pane_top);

    // The pages put their controls into c_. They must exist before the naming loops below, set_par
    // and connect_handlers, which use the entries without a null test.
    motion_page_ = new MotionPage(this, c_);
    colour_page_ = new ColourPage(this, c_);
    other_page_ = new OtherPage(this, c_);
    c_.frame3 = {motion_page_, colour_page_, other_page_};
    place(motion_page_, 120, 480, 9000, 5850);
    place(colour_page_, 180, 480, 9000, 5850);
    place(other_page_, 120, 480, 9000, 5850);
    // A child widget does not fill its background by default; without this the pane would show
    // through the front page.
    for (QWidget* page : c_.frame3) page->setAutoFillBackground(true);
    // Called directly because the tab strip has no handler yet. Pages count from 1 here, tabs from
    // 0.
    tab_strip_click(1);

    c_.tit[13] = new QLabel(QStringLiteral("プリセット"), this);
    c_.tit[13]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    place(c_.tit[13], 60, 6540, 735, 210);
    c_.combo1 = new QComboBox(this);
    place(c_.combo1, 840, 6480, 1815, 315);

    auto button = [this](const QString& text, int x, int width) {
        auto* b = new QPushButton(text, this);
        // Neither Enter nor Escape presses a button of this dialog.
        b->setAutoDefault(false);
        b->setDefault(false);
        place(b, x, 6480, width, 315);
        return b;
    };
    c_.command2 = button(QStringLiteral("名前を付けて保存"), 2700, 1695);
    c_.command3 = button(QStringLiteral("削除"), 4440, 615);
    c_.btn[0] = button(QStringLiteral("OK"), 5400, 915);
    c_.btn[1] = button(QStringLiteral("キャンセル"), 6360, 975);
    c_.command1 = button(QStringLiteral("About"), 7440, 675);

    c_.check3 = new QCheckBox(QStringLiteral("プレビュー"), this);
    c_.check3->setToolTip(QStringLiteral("ここのプレビューはバグが多いので、あまり使わないでください。"));
    place(c_.check3, 8160, 6480, 1035, 315);

    // Object names let tests and scripts find the controls by their names.
    for (int i = 0; i < 19; ++i) c_.bar[i]->setObjectName(QStringLiteral("Bar%1").arg(i));
    for (int i = 0; i < 20; ++i) c_.par[i]->setObjectName(QStringLiteral("Par%1").arg(i));
    for (int i = 0; i < 21; ++i) c_.tit[i]->setObjectName(QStringLiteral("Tit%1").arg(i));
}

// Buttons and lists use clicked, idClicked and activated, which report user actions only. Sliders
// use valueChanged, which also fires when code moves them, so code that fills a slider has to go
// through set_slider.
void SettingsDialog::connect_handlers() {
    for (int i = 0; i < 19; ++i)
        connect(c_.bar[i], &QSlider::valueChanged, this, [this, i] { bar_scroll(i); });
    for (int i : {0, 2}) {
        RangeSlider* slider = range_slider(i);
        connect(slider, &RangeSlider::mouse_down, this, [this, i] { bar_mouse_down(i); });
        connect(slider, &RangeSlider::mouse_up, this, [this, i] { bar_mouse_up(i); });
    }

    connect(c_.check1, &QCheckBox::clicked, this, [this] { check1_click(); });
    connect(c_.check2, &QCheckBox::clicked, this, [this] { check_click(c_.check2, &RayStyle::keep_spinning); });
    connect(c_.check5, &QCheckBox::clicked, this, [this] { check_click(c_.check5, &RayStyle::crisp_turn); });
    connect(c_.check6, &QCheckBox::clicked, this, [this] { check_click(c_.check6, &RayStyle::hide_pointer); });
    connect(c_.check7, &QCheckBox::clicked, this, [this] { check_click(c_.check7, &RayStyle::save_shuffled); });
    connect(c_.check8, &QCheckBox::clicked, this, [this] { check_click(c_.check8, &RayStyle::gravity); });
    connect(c_.check3, &QCheckBox::clicked, this, [this] { check3_click(); });
    for (int i = 0; i < 4; ++i)
        connect(c_.check4[i], &QPushButton::clicked, this, [this, i] { check4_click(i); });

    connect(c_.group1, &QButtonGroup::idClicked, this,
            [this](int i) { option_click(&RayStyle::color_scheme, i); });
    connect(c_.group2, &QButtonGroup::idClicked, this, [this](int i) { option_click(&RayStyle::edge_mode, i); });
    connect(c_.group3, &QButtonGroup::idClicked, this, [this](int i) { option_click(&RayStyle::join_style, i); });
    connect(c_.group4, &QButtonGroup::idClicked, this, [this](int i) { option4_click(i); });

    connect(c_.combo2, &QComboBox::activated, this, [this](int position) { combo2_click(position); });
    // Qt reports -1 when no tab is current, which would index before the first page.
    connect(c_.tab_strip, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab >= 0) tab_strip_click(tab + 1);
    });

    connect(c_.btn[0], &QPushButton::clicked, this, [this] { btn_click(0); });
    connect(c_.btn[1], &QPushButton::clicked, this, [this] { btn_click(1); });
    connect(c_.command1, &QPushButton::clicked, this, [this] { command1_click(); });
    connect(c_.command2, &QPushButton::clicked, this, [this] { command2_click(); });
}

// An unchecked downcast, valid only for sliders 0 and 2, the two indices its callers pass. The
// pages must build those two as RangeSlider.
RangeSlider* SettingsDialog::range_slider(int bar_index) const {
    return static_cast<RangeSlider*>(c_.bar[bar_index]);
}

// The upper half can run in any order, but the slider part cannot: the swatch reads the hue
// slider, and apply_range_state overwrites labels that show has just written.
void SettingsDialog::set_par() {
    set_check(c_.check1, style_.leave_painted);
    set_check(c_.check2, style_.keep_spinning);
    set_check(c_.check5, style_.crisp_turn);
    set_check(c_.check6, style_.hide_pointer);
    set_check(c_.check4[0], style_.draw_original);
    set_check(c_.check4[1], style_.mirror_y);
    set_check(c_.check4[2], style_.mirror_x);
    set_check(c_.check4[3], style_.mirror_origin);
    set_check(c_.check7, style_.save_shuffled);
    set_check(c_.check8, style_.gravity);

    // A mode outside the list selects no entry; the host is told the mode
    // all the same and keeps its own limits.
    const bool listed = style_.draw_mode >= 1 && style_.draw_mode <= c_.combo2->count();
    // Modes count from 1 and rows from 0: mode 13 selects row 12, and -1 clears the selection.
    c_.combo2->setCurrentIndex(listed ? style_.draw_mode - 1 : -1);
    host_.set_draw_mode(style_.draw_mode);

    select_option(c_.group1, style_.color_scheme);
    select_option(c_.group2, style_.edge_mode);
    select_option(c_.group3, style_.join_style);
    select_option(c_.group4, style_.startup_mode);

    // The label text comes from the record, not from the slider, so a value beyond the slider's
    // range can still be read while the thumb stands at the nearest end.
    auto show = [this](int bar) {
        const SliderBinding& b = slider_bindings[bar];
        set_slider(c_.bar[bar], slider_position(style_, b));
        if (b.label >= 0) set_label_text(c_.par[b.label], field_text(style_, b.field));
    };
    for (int bar : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) show(bar);
    show(11);
    // Must follow show(11), since the hue is taken from that slider and not from the record.
    update_swatch();
    show(10);
    // With a nonzero width chance this replaces the plain pen width that show(2) put on label 2 by
    // the upper bound.
    apply_range_state(2);
    for (int bar : {12, 13, 14}) show(bar);
    show(15);
    // The same for slider 0: a nonzero speed chance turns its plain value into the stored range.
    apply_range_state(0);
    for (int bar : {16, 17, 18}) show(bar);

    update_states();
}

// Works from the current record and the preview box, not from earlier widget states, so repeating
// the call changes nothing. Any handler that changes one of these inputs has to call it, directly
// or through apply_range_state.
void SettingsDialog::update_states() {
    c_.bar[1]->setEnabled(style_.leave_painted == 0 && !c_.check3->isChecked());
    c_.check7->setEnabled(style_.startup_mode == 2);

    const bool width_range = style_.width_change_chance != 0.0f;
    // The casts give the initializer list a single element type; slider and label pointers mixed
    // would not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(c_.bar[13]), static_cast<QWidget*>(c_.bar[14]),
                       static_cast<QWidget*>(c_.tit[15]), static_cast<QWidget*>(c_.par[12]),
                       static_cast<QWidget*>(c_.tit[16]), static_cast<QWidget*>(c_.par[13])})
        w->setEnabled(width_range);
    // Hidden rather than greyed, because without a range there is no lower bound to show.
    c_.par[18]->setVisible(width_range);

    const bool speed_range = style_.speed_change_chance != 0.0f;
    for (QWidget* w : {static_cast<QWidget*>(c_.bar[16]), static_cast<QWidget*>(c_.bar[17]),
                       static_cast<QWidget*>(c_.tit[18]), static_cast<QWidget*>(c_.par[15]),
                       static_cast<QWidget*>(c_.tit[17]), static_cast<QWidget*>(c_.par[16])})
        w->setEnabled(speed_range);
    c_.par[19]->setVisible(speed_range);
}

// Puts slider 0 or 2 into the role its change chance asks for. In range mode the slider's usual
// label shows the upper bound and a second label the lower one; otherwise the usual label shows
// the plain value.
void SettingsDialog::apply_range_state(int bar_index) {
    RangeSlider* slider = range_slider(bar_index);
    const bool speed = bar_index == 0;
    const float chance = speed ? style_.speed_change_chance : style_.width_change_chance;
    QLabel* min_label = c_.par[speed ? 19 : 18];
    QLabel* max_label = c_.par[speed ? 0 : 2];

    if (chance != 0.0f) {
        slider->set_selection_shown(true);
        set_height(slider, 330);
        // Bounds beyond the slider's range, or crossed, from a hand-edited
        // file: the selection shows the nearest representable stretch, the
        // record keeps them until the user drags.
        const std::int32_t low = speed ? style_.speed_min : style_.width_min;
        const std::int32_t high = speed ? style_.speed_max : style_.width_max;
        const int start = std::clamp(low, slider->minimum(), slider->maximum());
        const int end = std::clamp(high, slider->minimum(), slider->maximum());
        // On a slider running from 1 to 100, bounds of 20 and 150 give start 20 and length 80, and
        // the labels read 20 and 100. Crossed bounds of 50 and 30 would give length -20, so the
        // length becomes 0 and both labels read 50.
        slider->set_selection(start, std::max(0, end - start));
        set_label_text(min_label, value_text(slider->selection_start()));
        set_label_text(max_label, value_text(slider->selection_start() + slider->selection_length()));
    } else {
        slider->set_selection_shown(false);
        set_height(slider, 270);
        const SliderBinding& b = slider_bindings[bar_index];
        set_slider(slider, slider_position(style_, b));
        set_label_text(max_label, field_text(style_, b.field));
    }
    // The chance may just have become zero or nonzero, which changes which controls are enabled.
    update_states();
}

// Takes the hue from slider 11 but the pastel from the record, so a caller that changes the pastel
// must store it first. As set_par runs this too, loading a record also resets the shared colour
// target.
void SettingsDialog::update_swatch() {
    const int hue = c_.bar[11]->value();
    Rgb colour;
    if (!hue_to_rgb(hue, 0.0, colour)) return;  // the slider keeps the hue on the wheel
    const double p = style_.pastel;
    const double red = pale(colour.red, p);
    const double green = pale(colour.green, p);
    const double blue = pale(colour.blue, p);
    // The shared target gets the channels unrounded; rounding and clamping below serve only the
    // swatch.
    if (shared_) {
        shared_->target_red = red;
        shared_->target_green = green;
        shared_->target_blue = blue;
    }
    // QColor treats a channel outside 0 to 255 as an invalid colour, hence the clamp after
    // rounding.
    auto channel = [](double v) { return std::clamp(round_to_long(v), 0, 255); };
    c_.shape1->set_colour(QColor(channel(red), channel(green), channel(blue)));
}

// Three cases: sliders 0 and 2 in range mode change only labels, sliders 6 and 11 go through the
// swatch, and the rest store their field through the binding table.
void SettingsDialog::bar_scroll(int index) {
    const int v = c_.bar[index]->value();
    if (index == 0 || index == 2) {
        const bool range = (index == 0 ? style_.speed_change_chance : style_.width_change_chance) != 0.0f;
        if (range) {
            // The thumb only points: the labels follow it, nothing is stored.
            const int s = range_slider(index)->selection_start();
            // The selection start is the anchor set by bar_mouse_down. With an anchor of 40,
            // moving to 60 writes the upper label and moving to 25 the lower one; at exactly 40 it
            // is the lower one.
            set_label_text(c_.par[s < v ? (index == 0 ? 0 : 2) : (index == 0 ? 19 : 18)], value_text(v));
            return;
        }
    }
    // Either slider stores both fields. The pastel goes into the record first because
    // update_swatch reads it there.
    if (index == 6 || index == 11) {
        style_.pastel = to_single(static_cast<double>(c_.bar[6]->value()));
        set_label_text(c_.par[6], value_text(style_.pastel));
        update_swatch();
        style_.start_hue = c_.bar[11]->value();
        return;
    }
    const SliderBinding& b = slider_bindings[index];
    store_slider_value(style_, b, v);
    // Written after the store, since the text is read from the record.
    if (b.label >= 0) set_label_text(c_.par[b.label], field_text(style_, b.field));
    // Slider 10 is the width change chance; moving it to or from zero switches slider 2 between
    // its two roles. Slider 15 does the same for slider 0.
    if (index == 10) apply_range_state(2);
    if (index == 15) apply_range_state(0);
}

// Starts a new selection by collapsing the old one to length 0 at the thumb, the anchor that
// bar_scroll and bar_mouse_up measure from. This also runs without a range, when the label written
// here is hidden.
void SettingsDialog::bar_mouse_down(int index) {
    RangeSlider* slider = range_slider(index);
    slider->set_selection(slider->value(), 0);
    set_label_text(c_.par[index == 0 ? 19 : 18], value_text(slider->selection_start()));
}

// Puts anchor and release point in order: from anchor 40, releasing at 25 gives start 25 and
// length 15, so the bounds become 25 and 40; releasing at 60 gives 40 and 60. A press without
// movement stores equal bounds.
void SettingsDialog::bar_mouse_up(int index) {
    RangeSlider* slider = range_slider(index);
    const bool speed = index == 0;
    const bool range = (speed ? style_.speed_change_chance : style_.width_change_chance) != 0.0f;
    const int s = slider->selection_start();
    const int v = slider->value();
    if (v < s) {
        slider->set_selection(v, s - v);
        if (range) {
            set_label_text(c_.par[speed ? 19 : 18], value_text(v));
            set_label_text(c_.par[speed ? 0 : 2], value_text(s));
        }
    } else {
        slider->set_selection(s, v - s);
        // Without a range this label shows the plain value that bar_scroll wrote, so it is left
        // alone.
        if (range) set_label_text(c_.par[speed ? 0 : 2], value_text(v));
    }
    // Stored with a zero chance as well, so the bounds of the last drag are there when the chance
    // is raised later.
    const std::int32_t low = slider->selection_start();
    const std::int32_t high = low + slider->selection_length();
    (speed ? style_.speed_max : style_.width_max) = high;
    (speed ? style_.speed_min : style_.width_min) = low;
}

void SettingsDialog::check_click(QAbstractButton* button, std::int32_t RayStyle::*field) {
    // A click on a half-ticked box ticks it; from then on it has two states.
    if (auto* box = qobject_cast<QCheckBox*>(button)) box->setTristate(false);
    // Qt toggles the button before it emits clicked, so isChecked is already the new state. A
    // stored value other than 0 or 1 is replaced here.
    style_.*field = button->isChecked() ? 1 : 0;
}

// Needs more than check_click, because leave_painted decides whether the trail length slider is
// enabled.
void SettingsDialog::check1_click() {
    check_click(c_.check1, &RayStyle::leave_painted);
    update_states();
}

// Unticking by code emits no clicked, so check3_click does not run and the host is not asked a
// second time to close the preview.
void SettingsDialog::preview_closed() {
    // Input on the preview closed it: the box says so, and the next tick
    // shows a newly loaded window.
    c_.check3->setChecked(false);
    update_states();
}

void SettingsDialog::check3_click() {
    const bool on = c_.check3->isChecked();
    update_states();  // the length slider is greyed while the preview runs
    host_.set_preview(on);
    // Brings the dialog back to the front, whatever the host has just done with its own window.
    raise();
    activateWindow();
}

void SettingsDialog::check4_click(int index) {
    // The order must match the check4 order in set_par, or a button would show one field and write
    // another.
    static constexpr std::int32_t RayStyle::*fields[4] = {&RayStyle::draw_original, &RayStyle::mirror_y,
                                                          &RayStyle::mirror_x, &RayStyle::mirror_origin};
    check_click(c_.check4[index], fields[index]);
}

// The button id itself is the stored value, the same number that select_option looks up in
// set_par.
void SettingsDialog::option_click(std::int32_t RayStyle::*field, int index) { style_.*field = index; }

void SettingsDialog::option4_click(int index) {
    style_.startup_mode = index;
    // The save_shuffled box is enabled only for start-up mode 2.
    update_states();
}

void SettingsDialog::combo2_click(int position) {
    // A negative position means no entry; storing it would produce a mode of 0 or less.
    if (position < 0) return;
    style_.draw_mode = position + 1;
    host_.set_draw_mode(style_.draw_mode);
}

// Takes tab numbers 1 to 3; the page index is one less, so 0 would be out of bounds.
void SettingsDialog::tab_strip_click(int tab) {
    // The front page covers the others; those behind are also hidden so
    // that the keyboard focus cannot wander onto a covered control.
    for (int i = 0; i < 3; ++i) c_.frame3[i]->setVisible(i == tab - 1);
    c_.frame3[tab - 1]->raise();
}

void SettingsDialog::btn_click(int index) {
    // Cancel leaves the settings file untouched, but changes already made stay in the live record,
    // as there is no copy to restore.
    if (index == 1) {
        request_end();
        return;
    }
    SettingsFile file(settings_path_);
    if (file.save_style(style_, "RayStyle")) {
        request_end();
        return;
    }
    // Saving is the point of OK: a failure must not look like success, so
    // the dialog stays open with everything as it was.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle().trimmed(),
                                QStringLiteral("設定を保存できませんでした。\n保存先: %1")
                                    .arg(QString::fromStdU16String(settings_path_.u16string())),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("save_failed_box"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and blocks only this window, so no nested event loop runs inside the
    // handler.
    box->open();
}

// Any command other than 1 sets the save-as opener. Passing an empty function brings the
// placeholder box back.
void SettingsDialog::set_box_opener(int command, std::function<void()> open) {
    (command == 1 ? about_opener_ : save_as_opener_) = std::move(open);
}

void SettingsDialog::command1_click() {
    if (about_opener_)
        about_opener_();
    else
        show_placeholder_box(QStringLiteral("About"));
}

void SettingsDialog::command2_click() {
    if (save_as_opener_)
        save_as_opener_();
    else
        show_placeholder_box(QStringLiteral("名前を付けて保存"));
}

void SettingsDialog::show_placeholder_box(const QString& title) {
    // Stands in for the About and save-as boxes until they exist. It has no
    // parent: a child window would be disabled along with the dialog.
    auto* box = new QMessageBox(QMessageBox::Information, title, QStringLiteral("この機能はまだありません。"),
                                QMessageBox::Ok);
    box->setObjectName(QStringLiteral("placeholder_box"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Passing this as the context drops the connection if the dialog is destroyed first.
    connect(box, &QMessageBox::finished, this, [this] {
        setEnabled(true);
        raise();
        activateWindow();
    });
    open_box_ = box;
    box->show();
    // Does the work of modality for a box that is not modal: closeEvent refuses while the dialog
    // is disabled, until the finished handler enables it again.
    setEnabled(false);
}

void SettingsDialog::request_end() {
    if (ended_) return;
    // Set before the signal is emitted: a slot that closes the dialog comes back here through
    // closeEvent and must find it set, or the signal would go out twice.
    ended_ = true;
    emit end_program();
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
    // While a box has the dialog disabled, the dialog cannot be closed.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // Closing the window counts as cancel and saves nothing. After OK or cancel this call has no
    // effect and the close simply goes ahead.
    request_end();
    event->accept();
}

}  // namespace mokemoke
