// The About box (Form3): the saver's name and version and a link label that
// hands the home-page address to the desktop's handler.
#pragma once

#include <QLabel>
#include <QString>

#include "linux/dialog_boxes/box_window.h"

class QPushButton;

namespace mokemoke::qt {

class SettingsDialog;

// The home-page address, a build setting (core/settings/product.h).
QString home_page_address();

// A label that acts as a link: red while a mouse button is held on it, blue
// otherwise, and a left click (press and release on it) emits `clicked`.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void set_colour(const QColor& colour);
    bool left_pressed_ = false;
};

class AboutBox : public BoxWindow {
    Q_OBJECT

public:
    // The link shows `address` followed by one blank; a click opens
    // `address` with QDesktopServices::openUrl, whatever the result.
    explicit AboutBox(const QString& address = home_page_address());

    LinkLabel* label1() const { return label1_; }
    QLabel* label2() const { return label2_; }
    QLabel* label3() const { return label3_; }
    QPushButton* command1() const { return command1_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open_address();

    QString address_;
    LinkLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QPushButton* command1_;
};

// What About (Command1) of the settings dialog opens, over `dialog`, which
// stays inert until the box closes.
AboutBox* open_about_box(SettingsDialog& dialog, const QString& address = home_page_address());

}  // namespace mokemoke::qt
