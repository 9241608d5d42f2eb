// The settings dialog (Form2) as a Qt view of the dialog model: its widgets
// are made from the control table, every user event goes to the model, and
// the widgets then show the state the model returns. OK / キャンセル and the
// boxes are the view's own.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/dialog_model/preview_host.h"
#include "core/dialog_model/dialog_model.h"
#include "core/settings/ray_style.h"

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
}

namespace mokemoke::qt {

class RangeSlider;
class ColourSwatch;

// The dialog's widgets, by the names and indices of the control table.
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
    // Builds the dialog from the control table, runs set_par on `style`
    // (which tells `host` the draw mode) and leaves it hidden; the caller
    // shows it. `style`, `host` and `shared` must outlive the dialog.
    // `shared`, when given, receives the start-colour swatch's colour as the
    // colour target, as the walker's own colour change does.
    SettingsDialog(RayStyle& style, std::filesystem::path settings_path, PreviewHost& host,
                   SharedRayState* shared = nullptr, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // The model's set_par, shown. Also for the preset load.
    void set_par();

    // The rules behind the controls; after changing it from outside, call
    // show_state and carry_out with what it returned.
    DialogModel& model() { return model_; }
    const DialogModel& model() const { return model_; }
    // Every widget shows the model's state; no handler runs.
    void show_state();
    // Tells the saver window what the model asked for.
    void carry_out(const HostRequests& requests);

    // The widgets, for tests.
    const DialogControls& controls() const { return c_; }

    // The box that About (`command` 1) or 名前を付けて保存 (`command` 2)
    // opens; the boxes sit above the dialog, so the program gives them.
    // The opener shows its box and disables the dialog until the box closes.
    void set_box_opener(int command, std::function<void()> open);

    // True once end_program has been emitted.
    bool ended() const { return ended_; }

signals:
    // The run is over (OK saved, キャンセル, or the dialog was closed): the
    // program must end now, closing the saver window with it. Emitted at
    // most once.
    void end_program();
    // The user picked entry `position` of the preset list (Combo1).
    void preset_picked(int position);
    // 削除 (Command3) was pressed.
    void delete_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    QWidget* make_widget(const ControlInfo& info, QWidget* parent);
    void connect_handlers();

    void btn_click(int index);
    void command1_click();
    void command2_click();
    void request_end();

    RangeSlider* range_slider(int bar_index) const;

    std::filesystem::path settings_path_;
    PreviewHost& host_;
    DialogModel model_;
    DialogControls c_;
    // Parallel to dialog_controls().
    std::vector<QWidget*> widgets_;
    std::function<void()> about_opener_;
    std::function<void()> save_as_opener_;
    bool ended_ = false;
};

}  // namespace mokemoke::qt
