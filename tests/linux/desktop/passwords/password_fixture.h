// A temporary desktop settings file and a way to answer a modal dialog.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>

#include "linux/desktop/desktop_settings.h"

namespace mokemoke::qt {

class PasswordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mm-passwords-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        file_.path = root_ / "mokemoke" / "desktop.ini";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void store_password(const std::string& password) { ASSERT_TRUE(set_password(file_, password)); }

    std::string read_raw() const {
        std::ifstream in(file_.path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Types `text` key by key, as a user would; QTest::keyClicks takes only
    // ASCII.
    static void type_text(QWidget* field, const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Runs `answer` on the modal dialog of type T once its event loop runs.
    // A dialog left open is cancelled after a while, so that a fault fails
    // the test instead of hanging it.
    template <typename T>
    static void answer_modal(std::function<void(T*)> answer) {
        QTimer::singleShot(0, [answer] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<T*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no modal dialog of the expected type is open";
                if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
                return;
            }
            QTimer::singleShot(10000, dialog, [dialog] {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            });
            answer(dialog);
        });
    }

    // Every line of a message shows whole: the label has the height its
    // text needs at its width, and lies inside its window.
    static void expect_shown_whole(QLabel* label) {
        QApplication::processEvents();
        const QRect in_window(label->mapTo(label->window(), QPoint(0, 0)), label->size());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()))
            << label->text().toStdString() << " in " << label->width() << " x " << label->height();
        EXPECT_TRUE(label->window()->rect().contains(in_window))
            << label->text().toStdString() << " at " << in_window.x() << ", " << in_window.y() << " "
            << in_window.width() << " x " << in_window.height() << " in " << label->window()->width()
            << " x " << label->window()->height();
    }

    std::filesystem::path root_;
    DesktopSettingsFile file_;
};

}  // namespace mokemoke::qt
