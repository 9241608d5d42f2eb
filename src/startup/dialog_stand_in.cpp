/*
 * Builds a small window with two buttons, whose clicks, like closing the window, emit end_program.
 */
#include "startup/dialog_stand_in.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>

#include "startup/settings_file.h"

namespace mokemoke {

// `style` is kept by reference: it must outlive the widget, and OK saves what it holds at the
// moment of the click.
DialogStandIn::DialogStandIn(RayStyle& style, std::filesystem::path settings_file)
    : style_(style), settings_file_(std::move(settings_file)) {
    setWindowTitle(QString::fromUtf8("　 もけもけ! ポルメナ光線 95"));
    auto* layout = new QHBoxLayout(this);
    auto* ok = new QPushButton(QString::fromUtf8("OK"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, [this] {
        SettingsFile(settings_file_).save_style(style_, "RayStyle");
        emit end_program();
    });
    connect(cancel, &QPushButton::clicked, this, &DialogStandIn::end_program);
}

// Closing the window saves nothing.
void DialogStandIn::closeEvent(QCloseEvent* event) {
    event->accept();
    emit end_program();
}

}  // namespace mokemoke
