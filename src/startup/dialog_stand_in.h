// A plain stand-in for the settings dialog: the dialog's caption with OK and
// キャンセル. OK saves "RayStyle" and ends the program, キャンセル ends it.
#pragma once

#include <QWidget>

#include <filesystem>

#include "startup/ray_style.h"

namespace mokemoke {

class DialogStandIn final : public QWidget {
    Q_OBJECT
public:
    DialogStandIn(RayStyle& style, std::filesystem::path settings_file);

signals:
    void end_program();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RayStyle& style_;
    std::filesystem::path settings_file_;
};

}  // namespace mokemoke
