// The settings dialog (Form2) as a Qt view of the dialog model: its widgets
// are made from the control table, every user event goes to the model, and
// the widgets then show the state the model returns. OK / キャンセル and the
// boxes are the view's own.
#pragma once

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dialog_model/preview_host.h"
#include "core/dialog_model/dialog_model.h"
#include "core/settings/ray_style.h"

class QButtonGroup;

namespace mokemoke {
struct SharedRayState;
}

namespace mokemoke::qt {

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

    // The widget made for `name`(`index`) of the control table, as `W`; null
    // for a control not in the table or of another class.
    template <typename W = QWidget>
    W* control(std::string_view name, int index = -1) const {
        const auto row = find_control(name, index);
        return row ? dynamic_cast<W*>(widgets_[*row]) : nullptr;
    }
    // The buttons of the option group `name` (Option1..Option4), null for none.
    QButtonGroup* option_group(std::string_view name) const;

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

    std::filesystem::path settings_path_;
    PreviewHost& host_;
    DialogModel model_;
    // Parallel to dialog_controls().
    std::vector<QWidget*> widgets_;
    // One for each name of an option group, in the table's order.
    std::vector<std::pair<std::string_view, QButtonGroup*>> option_groups_;
    std::function<void()> about_opener_;
    std::function<void()> save_as_opener_;
    bool ended_ = false;
};

}  // namespace mokemoke::qt
