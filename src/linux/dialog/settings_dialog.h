// The settings dialog (Form2) as a Qt view of the dialog model: its widgets
// are made from the control table, every user event goes to the model's one
// entry as (row, event), and the widgets then show the state the model
// returns. The boxes, OK's save and キャンセル's end are the view's own.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dialog_model/dialog_model.h"
#include "core/dialog_model/preset_list.h"
#include "core/dialog_model/preview_host.h"
#include "core/settings/ray_style.h"

class QButtonGroup;

namespace mokemoke {
struct SharedRayState;
}

namespace mokemoke::qt {

class SettingsDialog : public QWidget {
    Q_OBJECT

public:
    // Builds the dialog from the control table, gives the model the preset
    // list of `settings_path`, runs set_par on `style` (which tells `host`
    // the draw mode) and leaves it hidden; the caller shows it. `style`,
    // `host` and `shared` must outlive the dialog. `shared`, when given,
    // receives the start-colour swatch's colour as the colour target, as the
    // walker's own colour change does.
    SettingsDialog(RayStyle& style, std::filesystem::path settings_path, PreviewHost& host,
                   SharedRayState* shared = nullptr, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // The model's set_par, shown.
    void set_par();

    DialogModel& model() { return model_; }
    const DialogModel& model() const { return model_; }
    // Every widget shows the model's state, the dialog inert while a box is
    // open; no handler runs.
    void show_state();

    // The widget made for `name`(`index`) of the control table, as `W`; null
    // for a control not in the table or of another class.
    template <typename W = QWidget>
    W* control(std::string_view name, int index = -1) const {
        const auto row = find_control(name, index);
        return row ? dynamic_cast<W*>(widgets_[*row]) : nullptr;
    }
    // The buttons of the option group `name` (Option1..Option4), null for none.
    QButtonGroup* option_group(std::string_view name) const;

    // What opens the About box or the save-as box (`box`); the boxes sit
    // above the dialog, so the program gives them. The box must call
    // box_closed however it closes. Without an opener the box closes at once.
    void set_box_opener(DialogBox box, std::function<void()> open);
    // A box over the dialog closed (its OK, its close box, Escape): the
    // dialog takes the input and the focus back.
    void box_closed();
    // The save-as box saved `saved`: the list shows it picked, read back.
    void preset_saved(const PresetResult& saved);

    // The message box the dialog has open (OK's failure, a preset's
    // message), if any.
    QMessageBox* message_box() const { return message_.data(); }

    // True once end_program has been emitted.
    bool ended() const { return ended_; }

signals:
    // The run is over (OK saved, キャンセル, or the dialog was closed): the
    // program must end now, closing the saver window with it. Emitted at
    // most once.
    void end_program();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Arrow keys on the option buttons go to the model.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* make_widget(const ControlInfo& info, QWidget* parent);
    void connect_handlers();

    // The one path of a user's event: the model, the widgets, the saver
    // window, then the reply's command.
    void on_event(std::size_t row, ControlEvent event);
    void carry_out(const HostRequests& requests);
    void open_box(const std::function<void()>& opener);
    void save_and_end();
    void open_message(const std::string& text, bool warning, const QString& name);
    void request_end();

    std::filesystem::path settings_path_;
    PreviewHost& host_;
    PresetList presets_;  // before the model, which keeps a pointer to it
    DialogModel model_;
    // Parallel to dialog_controls().
    std::vector<QWidget*> widgets_;
    // One for each name of an option group, in the table's order.
    std::vector<std::pair<std::string_view, QButtonGroup*>> option_groups_;
    std::function<void()> about_opener_;
    std::function<void()> save_as_opener_;
    QPointer<QMessageBox> message_;
    // The focus when a box made the dialog inert, given back when it closes.
    QPointer<QWidget> focus_before_box_;
    bool ended_ = false;
};

}  // namespace mokemoke::qt
