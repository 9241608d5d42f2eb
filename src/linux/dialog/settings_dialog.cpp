/*
 * Builds the settings window from the control table and runs it as the view of a model.
 * make_widget makes one widget per row, and widgets_, the table and the model's state share that
 * row index. A widget's signal goes through on_event to the model; show_state then copies the
 * model's state back into the widgets with their signals blocked, and carry_out hands the reply's
 * requests to the preview host. While a box is open the model is inert and the whole window
 * disabled. OK saves on a second thread before request_end raises end_program, at most once.
 */
#include "linux/dialog/settings_dialog.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>

#include "core/settings/product.h"
#include "linux/dialog/box_placement.h"
#include "linux/dialog/colour_swatch.h"
#include "linux/dialog/dialog_layout.h"
#include "linux/dialog/plain_slider.h"
#include "linux/dialog/range_slider.h"
#include "core/dialog_model/dialog_commands.h"

namespace mokemoke::qt {

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Strings rather than single characters, because the minus sign of some locales is not ASCII and
// takes several bytes in UTF-8.
NumberFormat locale_format() {
    const QLocale locale;
    return {locale.decimalPoint().toStdString(), locale.negativeSign().toStdString()};
}

// A negative index marks a control that stands alone and keeps its bare name; otherwise the index
// follows in brackets, so index 3 gives "name(3)".
QString object_name(const ControlInfo& info) {
    return info.index < 0 ? text(info.name) : QStringLiteral("%1(%2)").arg(text(info.name)).arg(info.index);
}

void set_enabled(QWidget* w, bool enabled) {
    if (w->isEnabled() != enabled) w->setEnabled(enabled);
}

void set_shown(QWidget* w, bool shown) {
    // isHidden tells the widget's own setting. isVisible would also be false for a control whose
    // page is hidden, and each pass would then set it again. Equal values mean a mismatch: hidden
    // and wanted shown, or the reverse.
    if (w->isHidden() == shown) w->setVisible(shown);
}

// Selects the button of `index`, or none when no button has that index.
void select_option(QButtonGroup* group, int index) {
    if (QAbstractButton* button = group->button(index)) {
        if (!button->isChecked()) button->setChecked(true);
        return;
    }
    if (!group->checkedButton()) return;
    // Qt does not let the checked button of an exclusive group be unchecked, so the rule is lifted
    // while the buttons are cleared.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

void show_tick(QAbstractButton* button, Tick tick) {
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        // The third state is on only while a mixed tick is shown; a box left tristate would let
        // the user's clicks cycle into it.
        box->setTristate(tick == Tick::mixed);
        box->setCheckState(tick == Tick::mixed ? Qt::PartiallyChecked : tick == Tick::on ? Qt::Checked : Qt::Unchecked);
        return;
    }
    button->setChecked(tick == Tick::on);
}

// Red is the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. Bits above the low 24
// are dropped.
QColor colour_of(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF), static_cast<int>(bgr >> 16 & 0xFF));
}

}  // namespace

// Members are made in the order the class declares them, so settings_path_ must stay declared
// before presets_, which reads it.
SettingsDialog::SettingsDialog(RayStyle& style, std::filesystem::path settings_path, PreviewHost& host,
                               SharedRayState* shared, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      settings_path_(std::move(settings_path)),
      host_(host),
      presets_(settings_path_),
      model_(style, locale_format(), shared) {
    // Must come first: show_state, which set_par calls, looks up a widget for each table row.
    build();
    // The load step: the list entries (made with Combo2), then the record
    // into the controls; the preset list from the file, none picked.
    set_par();
    model_.set_presets(presets_);
    show_state();
    // Connected after the widgets are made and filled, since that raises signals of its own:
    // adding the first tab makes the tab strip emit currentChanged, which must not reach the model
    // as the user's pick.
    connect_handlers();
    host_.on_preview_closed([this] {
        model_.preview_closed();
        show_state();
    });
}

SettingsDialog::~SettingsDialog() {
    // The host's callback holds this dialog's address, so an empty one replaces it before the
    // dialog goes. The host must therefore outlive the dialog.
    host_.on_preview_closed({});
}

void SettingsDialog::build() {
    setWindowTitle(text(dialog_window.caption));
    setFont(dialog_font());
    setFixedSize(twips(dialog_window.client_width), twips(dialog_window.client_height));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    const auto table = dialog_controls();
    widgets_.assign(table.size(), nullptr);
    std::array<QWidget*, 3> pages{};
    // The table's order matters: a page or frame must stand before the controls in it, because the
    // parent is looked up among the widgets already made. A control listed too early would get a
    // null parent and become a window of its own. A frame takes precedence over the page, and its
    // name must be in the table.
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlInfo& info = table[row];
        QWidget* parent = this;
        if (info.page != Page::dialog) parent = pages[static_cast<std::size_t>(info.page)];
        if (!info.frame.empty()) parent = widgets_[*find_control(info.frame)];
        QWidget* w = make_widget(info, parent);
        w->setObjectName(object_name(info));
        if (!info.tool_tip.empty()) w->setToolTip(text(info.tool_tip));
        if (info.kind == ControlKind::page) pages[static_cast<std::size_t>(info.index)] = w;
        widgets_[row] = w;
    }
}

QButtonGroup* SettingsDialog::option_group(std::string_view name) const {
    for (const auto& [group_name, group] : option_groups_)
        if (group_name == name) return group;
    return nullptr;
}

QWidget* SettingsDialog::make_widget(const ControlInfo& info, QWidget* parent) {
    const Twips& p = info.place;
    switch (info.kind) {
    case ControlKind::tab_strip: {
        auto* tabs = new QTabBar(parent);
        for (std::string_view caption : tab_captions) tabs->addTab(text(caption));
        tabs->setExpanding(false);
        tabs->setDrawBase(false);
        tabs->move(twips(p.x), twips(p.y));
        tabs->resize(tabs->sizeHint());
        // The tab strip's client area, framed like a tab widget's pane.
        auto* pane = new QFrame(parent);
        pane->setFrameShape(QFrame::StyledPanel);
        // bottom() is the strip's last pixel row, so the pane overlaps the strip by one row while
        // its lower edge stays as designed. With y 120 and height 3000 twips and a strip 25 pixels
        // tall, the pane starts at 8 + 25 - 1 = 32 and is 208 - 32 = 176 tall.
        const int pane_top = tabs->geometry().bottom();
        pane->setGeometry(twips(p.x), pane_top, twips(p.width), twips(p.y) + twips(p.height) - pane_top);
        return tabs;
    }
    case ControlKind::page: {
        auto* page = new QWidget(parent);
        place(page, p.x, p.y, p.width, p.height);
        // A child widget is see-through by default; filled, the page covers the pane under it.
        page->setAutoFillBackground(true);
        return page;
    }
    case ControlKind::group_frame: {
        auto* frame = new QGroupBox(text(info.caption), parent);
        if (info.small_font) frame->setFont(small_font());
        place(frame, p.x, p.y, p.width, p.height);
        return frame;
    }
    case ControlKind::title:
    case ControlKind::value_label: {
        auto* label = new QLabel(text(info.caption), parent);
        const Qt::Alignment horizontal = info.align == Align::right    ? Qt::AlignRight
                                         : info.align == Align::centre ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        place(label, p.x, p.y, p.width, p.height);
        return label;
    }
    case ControlKind::slider: {
        // The class chosen here is what connect_handlers and show_state later test with
        // qobject_cast, so the selection and the mouse signals exist for these sliders only.
        QSlider* slider = range_slider_info(info.index) ? new RangeSlider(parent) : new PlainSlider(parent);
        configure_slider(slider, info.minimum, info.maximum, p.x, p.y, p.width, p.height);
        return slider;
    }
    case ControlKind::check_box: {
        auto* box = new QCheckBox(text(info.caption), parent);
        if (info.small_font) box->setFont(small_font());
        place(box, p.x, p.y, p.width, p.height);
        return box;
    }
    case ControlKind::toggle_button: {
        auto* button = new QPushButton(text(info.caption), parent);
        button->setCheckable(true);
        button->setAutoDefault(false);
        place(button, p.x, p.y, p.width, p.height);
        return button;
    }
    case ControlKind::option_button: {
        auto* option = new QRadioButton(text(info.caption), parent);
        // The caption's size decides the button's, so the font comes first.
        if (info.small_font) option->setFont(small_font());
        place(option, p.x, p.y, p.width, p.height);
        // The first option of a name makes the group and later ones join it. The index becomes the
        // button's id, by which show_state asks the model for the tick and select_option finds the
        // button; it must not be -1, which Qt takes as a request to choose an id itself.
        QButtonGroup* group = option_group(info.name);
        if (!group) {
            group = new QButtonGroup(this);
            option_groups_.emplace_back(info.name, group);
        }
        group->addButton(option, info.index);
        return option;
    }
    case ControlKind::drop_down: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        place(combo, p.x, p.y, p.width, p.height);
        // A list without entries in the table starts empty; show_state fills the one whose command
        // is pick_preset.
        if (!info.entries.empty()) {
            for (std::string_view entry : info.entries) combo->addItem(text(entry));
            // The closed box keeps its designed width, cutting a long entry
            // as the Windows box does; the open list shows every entry whole.
            combo->view()->setTextElideMode(Qt::ElideNone);
        }
        return combo;
    }
    case ControlKind::swatch: {
        auto* swatch = new ColourSwatch(parent);
        place(swatch, p.x, p.y, p.width, p.height);
        return swatch;
    }
    case ControlKind::push_button: {
        auto* b = new QPushButton(text(info.caption), parent);
        // Neither Enter nor Escape presses a button of this dialog.
        b->setAutoDefault(false);
        b->setDefault(false);
        place(b, p.x, p.y, p.width, p.height);
        return b;
    }
    }
    return nullptr;
}

void SettingsDialog::connect_handlers() {
    const auto table = dialog_controls();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlInfo& info = table[row];
        QWidget* w = widgets_[row];
        // Which signal of the widget is the event; what it means is the model's.
        switch (info.kind) {
        case ControlKind::tab_strip:
            // Qt counts tabs from 0 and reports -1 for none; the model counts from 1, so the first
            // tab arrives as 1. show_state subtracts the 1 again.
            connect(static_cast<QTabBar*>(w), &QTabBar::currentChanged, this, [this, row](int tab) {
                if (tab >= 0) on_event(row, {EventKind::pick, tab + 1});
            });
            break;
        case ControlKind::slider: {
            auto* slider = static_cast<QSlider*>(w);
            connect(slider, &QSlider::valueChanged, this,
                    [this, row](int value) { on_event(row, {EventKind::scroll, value}); });
            if (auto* range = qobject_cast<RangeSlider*>(slider)) {
                connect(range, &RangeSlider::mouse_down, this,
                        [this, row, range] { on_event(row, {EventKind::press, range->value()}); });
                connect(range, &RangeSlider::mouse_up, this,
                        [this, row, range] { on_event(row, {EventKind::release, range->value()}); });
            }
            break;
        }
        case ControlKind::check_box:
        case ControlKind::toggle_button:
        case ControlKind::option_button:
        case ControlKind::push_button: {
            auto* button = static_cast<QAbstractButton*>(w);
            // Qt emits clicked for the user's action but not for setChecked, so showing a state
            // raises no event. The button has already flipped by then, so isChecked is the new
            // state; a button that is not checkable sends 0.
            connect(button, &QAbstractButton::clicked, this,
                    [this, row, button] { on_event(row, {EventKind::click, button->isChecked() ? 1 : 0}); });
            // Qt's own arrow-key walk between buttons must not act beside the model's.
            if (info.kind == ControlKind::option_button) button->installEventFilter(this);
            break;
        }
        case ControlKind::drop_down:
            // activated comes only from the user's pick, and also when the entry already shown is
            // picked again, which currentIndexChanged would not report.
            connect(static_cast<QComboBox*>(w), &QComboBox::activated, this,
                    [this, row](int position) { on_event(row, {EventKind::pick, position}); });
            break;
        default:
            break;
        }
    }
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    int direction = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: direction = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: direction = 1; break;
    default: return QWidget::eventFilter(watched, event);
    }
    // The position in widgets_ is the table row by which the model knows the button.
    const auto at = std::find(widgets_.begin(), widgets_.end(), watched);
    if (at == widgets_.end()) return QWidget::eventFilter(watched, event);
    on_event(static_cast<std::size_t>(at - widgets_.begin()), {EventKind::arrow, direction});
    return true;
}

// Handles one event of the control in table row `row`. Once the end has been requested, events
// still arriving are dropped, so neither the model nor the host hears of them.
void SettingsDialog::on_event(std::size_t row, ControlEvent event) {
    if (ended_) return;
    const DialogReply reply = model_.handle(row, event);
    // Shown before the saver window hears of it: the length slider is
    // greyed before the preview starts.
    show_state();
    carry_out(reply.requests);
    // The preview comes up below the dialog, which keeps the focus.
    if (reply.requests.preview) {
        raise();
        activateWindow();
    }
    // Comes after show_state because Qt gives no focus to a disabled control, and the one named
    // may have been enabled by this very event.
    if (reply.focus >= 0) widgets_[static_cast<std::size_t>(reply.focus)]->setFocus(Qt::TabFocusReason);
    if (!reply.message.empty()) open_message(reply.message, false, QStringLiteral("preset_message"));
    switch (reply.command) {
    case Command::about: open_box(about_opener_); break;
    case Command::save_as: open_box(save_as_opener_); break;
    case Command::ok: save_and_end(); break;
    case Command::cancel: request_end(); break;
    default: break;
    }
}

// Follows on_event's order: the model first, then the widgets, then the host.
void SettingsDialog::set_par() {
    const HostRequests requests = model_.set_par();
    show_state();
    carry_out(requests);
}

// Qualified, since the bare name would find this method instead of the free function.
void SettingsDialog::carry_out(const HostRequests& requests) { mokemoke::carry_out(requests, host_); }

void SettingsDialog::preset_saved(const PresetResult& saved) {
    const HostRequests requests = model_.preset_saved(presets_, saved);
    show_state();
    carry_out(requests);
}

// Brings every widget in line with the model's state and can be called at any time: what already
// matches is mostly left alone, so a repeated call causes little repainting.
void SettingsDialog::show_state() {
    const auto table = dialog_controls();
    const auto& state = model_.state();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const ControlInfo& info = table[row];
        const ControlState& s = state[row];
        QWidget* w = widgets_[row];
        // Without this, setValue would emit valueChanged and on_event would run again from inside
        // this loop. It lasts until the end of the row, `continue` included.
        const QSignalBlocker block(w);
        switch (info.kind) {
        case ControlKind::tab_strip:
            static_cast<QTabBar*>(w)->setCurrentIndex(s.value - 1);
            break;
        case ControlKind::page:
            // The front page covers the others; those behind are also hidden
            // so that the keyboard focus cannot wander onto a covered control.
            if (w->isHidden() == s.visible) {
                w->setVisible(s.visible);
                if (s.visible) w->raise();
            }
            // Skips the common steps at the end of the loop: the page's visibility is set above,
            // and its enabled state is not taken from the model.
            continue;
        case ControlKind::value_label:
            show_value_label(static_cast<QLabel*>(w), info.place, text(s.text));
            break;
        case ControlKind::slider: {
            auto* slider = static_cast<QSlider*>(w);
            slider->setValue(s.value);
            // The model can change a slider's height, in twips; the width stays as placed.
            if (slider->height() != twips(s.height)) slider->resize(slider->width(), twips(s.height));
            if (auto* range = qobject_cast<RangeSlider*>(slider)) {
                if (range->selection_start() != s.selection_start || range->selection_length() != s.selection_length)
                    range->set_selection(s.selection_start, s.selection_length);
                if (range->selection_shown() != s.selection_shown) range->set_selection_shown(s.selection_shown);
            }
            break;
        }
        case ControlKind::check_box:
        case ControlKind::toggle_button:
            show_tick(static_cast<QAbstractButton*>(w), s.tick);
            break;
        case ControlKind::drop_down: {
            auto* combo = static_cast<QComboBox*>(w);
            if (info.command == Command::pick_preset) {
                const auto& names = model_.preset_names();
                // The list is rebuilt only when a name or their number differs. Rebuilding drops
                // the current entry, so setCurrentIndex must come after it; an index of -1 shows
                // no entry.
                bool same = combo->count() == static_cast<int>(names.size());
                for (int i = 0; same && i < combo->count(); ++i)
                    same = combo->itemText(i) == QString::fromStdString(names[static_cast<std::size_t>(i)]);
                if (!same) {
                    combo->clear();
                    for (const std::string& name : names) combo->addItem(QString::fromStdString(name));
                }
            }
            combo->setCurrentIndex(s.value);
            break;
        }
        case ControlKind::swatch:
            static_cast<ColourSwatch*>(w)->set_colour(colour_of(s.colour));
            break;
        default:
            break;
        }
        set_enabled(w, s.enabled);
        set_shown(w, s.visible);
    }
    // The option groups, as a whole: a choice outside a group picks none.
    for (const auto& [name, group] : option_groups_) {
        // Stays -1 when no option is ticked, and select_option then clears the group. Option
        // buttons have no case in the switch above; their ticks are set only here.
        int picked = -1;
        for (QAbstractButton* b : group->buttons())
            if (model_.at(name, group->id(b)).tick == Tick::on) picked = group->id(b);
        const QSignalBlocker block(group);
        select_option(group, picked);
    }
    // A box has the dialog: nothing of it takes the mouse or the keyboard.
    if (isEnabled() == model_.inert()) {
        if (model_.inert()) focus_before_box_ = focusWidget();
        setEnabled(!model_.inert());
        if (isEnabled() && focus_before_box_ && focus_before_box_->isEnabled())
            focus_before_box_->setFocus(Qt::OtherFocusReason);
    }
}

namespace {

// OK's save, which may wait some seconds for another program's save to end,
// on a thread of its own while the dialog, taking no input, still draws itself.
// Where no thread can be made, the save is made here.
std::optional<std::string> save_responsively(const RayStyle& style, const std::filesystem::path& path) {
    std::optional<std::string> failure;
    QEventLoop wait;
    std::thread saver;
    try {
        saver = std::thread([&] {
            failure = ok_click(style, path);
            // Queued to the thread that owns the loop: should the save finish before exec starts,
            // the quit waits in the event queue and ends the loop once it runs. A direct call that
            // early would be lost.
            QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // Reached only when the thread could not be started, so the save has not been made twice.
        return ok_click(style, path);
    }
    // Painting and timers go on; Qt holds mouse and key events back until a later loop takes them.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // After the join, `failure` is fully written and can be read here. The lambda uses it and
    // `wait` by reference, so neither may go before this, and destroying a thread not yet joined
    // would terminate the program.
    saver.join();
    return failure;
}

}  // namespace

// An empty result means the settings were saved and the dialog ends; otherwise it stays open under
// a warning with the returned text, so nothing entered is lost.
void SettingsDialog::save_and_end() {
    const auto failure = save_responsively(model_.style(), settings_path_);
    if (!failure) {
        request_end();
        return;
    }
    // The failure is known only here, so the model is told here that a box opens; box_closed makes
    // the matching close_box call.
    model_.open_box();
    show_state();
    open_message(*failure, true, QStringLiteral("save_failed_box"));
}

// Returns as soon as the box is shown; its end arrives later through box_closed. The box is
// deleted when it closes, or with the dialog through show_box_over.
void SettingsDialog::open_message(const std::string& text, bool warning, const QString& name) {
    // No parent: a child would be greyed with the dialog it makes inert.
    auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                                warning ? windowTitle().trimmed() : QString::fromUtf8(saver_title),
                                QString::fromStdString(text), QMessageBox::Ok);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Its OK, Escape and its close box all end in finished.
    connect(box, &QMessageBox::finished, this, &SettingsDialog::box_closed);
    message_ = box;
    show_box_over(box, this);
}

void SettingsDialog::set_box_opener(DialogBox box, std::function<void()> open) {
    (box == DialogBox::about ? about_opener_ : save_as_opener_) = std::move(open);
}

// An opener takes on the duty of having box_closed called when its box ends, for the dialog stays
// disabled until then.
void SettingsDialog::open_box(const std::function<void()>& opener) {
    if (opener) opener();
    else box_closed();  // nothing to open: the dialog must not stay inert
}

void SettingsDialog::box_closed() {
    model_.close_box();
    show_state();
    // The model can still be inert after close_box; the dialog then stays disabled and is not
    // brought to the front.
    if (!model_.inert()) {
        raise();
        activateWindow();
    }
}

void SettingsDialog::request_end() {
    if (ended_) return;
    // Set before the signal, so that a receiver that closes the dialog comes back here through
    // closeEvent without raising end_program twice.
    ended_ = true;
    emit end_program();
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
    // While a box has the dialog, the dialog cannot be closed.
    if (model_.inert()) {
        event->ignore();
        return;
    }
    request_end();
    event->accept();
}

}  // namespace mokemoke::qt
