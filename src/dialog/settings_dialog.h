// The settings dialog (Form2): three pages of controls bound to the live
// parameter record, the range sliders for speed and width, OK / キャンセル and
// the live-preview switch. The dialog keeps no copy of the record: every
// control writes its field at once, and set_par copies the whole record back.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "desktop/preview_host.h"
#include "settings/ray_style.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabBar;

namespace mokemoke {

struct SharedRayState;
class RangeSlider;
class ColourSwatch;
class MotionPage;
class ColourPage;
class OtherPage;

// Every control of the dialog, by the names and indices the handlers use.
// The pages fill it in as they build themselves; null where not built.
struct DialogControls {
    std::array<QSlider*, 19> bar{};
    std::array<QLabel*, 20> par{};
    std::array<QLabel*, 21> tit{};

    QCheckBox* check1 = nullptr;  // leave_painted
    QCheckBox* check2 = nullptr;  // keep_spinning
    QCheckBox* check3 = nullptr;  // the preview, not a parameter
    std::array<QPushButton*, 4> check4{};  // the symmetric copies, as toggle buttons
    QCheckBox* check5 = nullptr;  // crisp_turn
    QCheckBox* check6 = nullptr;  // hide_pointer
    QCheckBox* check7 = nullptr;  // save_shuffled (in the hidden Frame6)
    QCheckBox* check8 = nullptr;  // gravity

    std::array<QRadioButton*, 9> option1{};  // color_scheme
    std::array<QRadioButton*, 4> option2{};  // edge_mode
    std::array<QRadioButton*, 4> option3{};  // join_style
    std::array<QRadioButton*, 3> option4{};  // startup_mode (hidden Frame6)
    QButtonGroup* group1 = nullptr;
    QButtonGroup* group2 = nullptr;
    QButtonGroup* group3 = nullptr;
    QButtonGroup* group4 = nullptr;

    QGroupBox* frame1 = nullptr;
    QGroupBox* frame2 = nullptr;
    QGroupBox* frame4 = nullptr;
    QGroupBox* frame5 = nullptr;
    QGroupBox* frame6 = nullptr;

    QComboBox* combo1 = nullptr;  // the preset list
    QComboBox* combo2 = nullptr;  // the draw mode
    ColourSwatch* shape1 = nullptr;

    std::array<QPushButton*, 2> btn{};  // OK, キャンセル
    QPushButton* command1 = nullptr;    // About
    QPushButton* command2 = nullptr;    // 名前を付けて保存
    QPushButton* command3 = nullptr;    // 削除

    QTabBar* tab_strip = nullptr;
    std::array<QWidget*, 3> frame3{};  // the pages
};

class SettingsDialog : public QWidget {
    Q_OBJECT

public:
    // Builds the dialog, runs set_par on `style` (which tells `host` the draw
    // mode) and leaves it hidden; the caller shows it. `style`, `host` and
    // `shared` must outlive the dialog. `shared`, when given, receives the
    // start-colour swatch's colour as the colour target, as the walker's own
    // colour change does; without it the swatch only shows the colour.
    SettingsDialog(RayStyle& style, std::filesystem::path settings_path, PreviewHost& host,
                   SharedRayState* shared = nullptr, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Copies the whole record into the controls. Raises no handler and
    // writes nothing back; it sets the host's draw mode and the enabled and
    // visible states. Also for the preset load.
    void set_par();

    // The controls, for the preset code and for tests.
    const DialogControls& controls() const { return c_; }

    // The box that About (`command` 1) or 名前を付けて保存 (`command` 2)
    // opens. Until one is given the dialog shows a stand-in box of its own.
    // The opener shows its box and disables the dialog until the box closes.
    void set_box_opener(int command, std::function<void()> open);

    // True once end_program has been emitted.
    bool ended() const { return ended_; }

signals:
    // The run is over (OK saved, キャンセル, or the dialog was closed): the
    // program must end now, closing the saver window with it. Emitted at
    // most once.
    void end_program();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void connect_handlers();

    // The handlers, named after control and event.
    void bar_scroll(int index);
    void bar_mouse_down(int index);
    void bar_mouse_up(int index);
    void check_click(QAbstractButton* button, std::int32_t RayStyle::*field);
    void check1_click();
    void check3_click();
    void preview_closed();
    void check4_click(int index);
    void option_click(std::int32_t RayStyle::*field, int index);
    void option4_click(int index);
    void combo2_click(int position);
    void tab_strip_click(int tab);
    void btn_click(int index);
    void command1_click();
    void command2_click();

    // The range state of Bar(0) (speed) or Bar(2) (width) from the record.
    void apply_range_state(int bar_index);
    // Every enabled and visible state that follows the record and the
    // preview, set from them in one place.
    void update_states();
    void update_swatch();
    void show_placeholder_box(const QString& title);
    void request_end();

    RangeSlider* range_slider(int bar_index) const;

    RayStyle& style_;
    std::filesystem::path settings_path_;
    PreviewHost& host_;
    SharedRayState* shared_;
    DialogControls c_;
    MotionPage* motion_page_ = nullptr;
    ColourPage* colour_page_ = nullptr;
    OtherPage* other_page_ = nullptr;
    std::function<void()> about_opener_;
    std::function<void()> save_as_opener_;
    QPointer<QWidget> open_box_;
    bool ended_ = false;
};

}  // namespace mokemoke
