/*
 * Drives the about box through its widgets, both by itself and opened from a settings dialog with
 * Command1. The link tests register a UrlRecorder for the mmtest scheme before they click, so an
 * opened address lands in a list and not in the desktop's browser. The dialog tests build a
 * DialogWithBoxes on a settings path in a temporary folder and check that the dialog is disabled
 * while the box is open and usable once it closes. They hold the box in a QPointer and send the
 * deferred deletions themselves, since no event loop is running to do it.
 */
#include "linux/dialog_boxes/about_box.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "box_fixture.h"
#include "linux/dialog_boxes/save_as_box.h"
#include "support/temp_folder.h"

namespace mokemoke::qt {
namespace {

// Stands in for the desktop's handler of one URL scheme while it lives.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // Qt calls the slot by its name, "open", through the meta-object. That is why the class needs
    // Q_OBJECT and why the moc output is included at the end of the file.
    explicit UrlRecorder(const QString& scheme) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    // The handler table belongs to the whole process, so an entry left behind would outlive this
    // object and reach into later tests.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(scheme_); }

    // In order of arrival and with duplicates kept, so two clicks on one link give two entries.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }

private:
    QString scheme_;
};

// The scheme has to match the one given to UrlRecorder, or the recorder would not receive the
// address.
const QString test_address = QStringLiteral("mmtest://example.invalid/home");

// Reads the palette role a label draws its text with, so the link's colour is checked without
// looking at pixels.
QColor text_colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

TEST(AboutBox, ShowsItsTextsAndTheAddressFollowedByOneBlank) {
    AboutBox box(test_address);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("もけもけポルメナ光線"));
    EXPECT_EQ(box.label2()->text().toUtf8(), QByteArray("もけもけポルメナ光線95　　　　　"));
    EXPECT_EQ(box.label3()->text().toUtf8(), QByteArray("　スクリーンセーバー　Ver 0.9"));
    EXPECT_EQ(box.label1()->text(), test_address + QStringLiteral(" "));
    EXPECT_EQ(box.command1()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.label1()->font().underline());
    EXPECT_EQ(box.label1()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(text_colour(box.label1()), QColor(0, 0, 255));
}

TEST(AboutBox, TheDefaultAddressIsTheProgramsReadme) {
    const QUrl url(home_page_address());
    // For an address that is not a local file toLocalFile gives an empty path, so the check below
    // would tell nothing.
    ASSERT_TRUE(url.isLocalFile()) << home_page_address().toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(url.toLocalFile().toStdString()));
    EXPECT_EQ(url.fileName(), QStringLiteral("README.md"));
    EXPECT_EQ(AboutBox().label1()->text(), home_page_address() + QStringLiteral(" "));
}

TEST(AboutBox, EachClickOnTheLinkOpensTheAddress) {
    UrlRecorder handler(QStringLiteral("mmtest"));
    AboutBox box(test_address);
    box.show();
    QTest::mouseClick(box.label1(), Qt::LeftButton);
    QTest::mouseClick(box.label1(), Qt::LeftButton);
    EXPECT_EQ(handler.opened, (QList<QUrl>{QUrl(test_address), QUrl(test_address)}));
    EXPECT_TRUE(box.isVisible());  // the box stays open
}

TEST(AboutBox, TheLinkIsRedWhileAnyButtonIsHeldOnItAndOnlyTheLeftOpens) {
    UrlRecorder handler(QStringLiteral("mmtest"));
    AboutBox box(test_address);
    box.show();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(static_cast<int>(button));
        // Emptied for each button, so the size checked below counts this round alone: 1 for the
        // left button, 0 for the others.
        handler.opened.clear();
        QTest::mousePress(box.label1(), button);
        EXPECT_EQ(text_colour(box.label1()), QColor(255, 0, 0));
        // The press only changes the colour; the address opens on release.
        EXPECT_TRUE(handler.opened.isEmpty());
        QTest::mouseRelease(box.label1(), button);
        EXPECT_EQ(text_colour(box.label1()), QColor(0, 0, 255));
        EXPECT_EQ(handler.opened.size(), button == Qt::LeftButton ? 1 : 0);
    }
    // Let go outside the label: no click.
    handler.opened.clear();
    QTest::mousePress(box.label1(), Qt::LeftButton);
    // The point is relative to the label, so (-5, -5) lies above and to the left of it. The
    // release must still turn the link blue again.
    QTest::mouseRelease(box.label1(), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(handler.opened.isEmpty());
    EXPECT_EQ(text_colour(box.label1()), QColor(0, 0, 255));
}

TEST(AboutBox, TheDialogIsInertWhileItIsOpenAndTakesTheFocusBackHoweverItCloses) {
    test::TempFolder folder;
    for (const bool by_frame : {false, true}) {
        SCOPED_TRACE(by_frame ? "close box" : "OK");
        test::DialogWithBoxes rig(folder / "もけもけ光線.ini", test_address);
        QPointer<AboutBox> box = test::click_open<AboutBox>(rig.dialog, "Command1");
        ASSERT_TRUE(box);
        EXPECT_TRUE(rig.dialog.model().inert());
        EXPECT_FALSE(rig.dialog.isEnabled());
        EXPECT_TRUE(box->isEnabled());  // not a child of the disabled dialog

        if (by_frame)
            box->close();  // what the title bar's close box and the system's close command do
        else
            QTest::mouseClick(box->command1(), Qt::LeftButton);
        // The dialog has to be usable as soon as the box closes, before the box object itself is
        // deleted.
        EXPECT_FALSE(rig.dialog.model().inert());
        EXPECT_TRUE(rig.dialog.isEnabled());
        // deleteLater only posts an event. Until that is sent the QPointer still holds the closed
        // box, and the check below would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(box);  // released when closed
    }
}

TEST(AboutBox, EnterAndEscapeCloseItAsOkDoes) {
    test::TempFolder folder;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        test::DialogWithBoxes rig(folder / "もけもけ光線.ini", test_address);
        QPointer<AboutBox> box = test::click_open<AboutBox>(rig.dialog, "Command1");
        ASSERT_TRUE(box);
        QTest::keyClick(box.data(), key);
        EXPECT_TRUE(rig.dialog.isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(box);
    }
    // Other keys leave it open.
    test::DialogWithBoxes rig(folder / "もけもけ光線.ini", test_address);
    QPointer<AboutBox> box = test::click_open<AboutBox>(rig.dialog, "Command1");
    ASSERT_TRUE(box);
    QTest::keyClick(box.data(), Qt::Key_A);
    EXPECT_TRUE(box && box->isVisible());
    EXPECT_FALSE(rig.dialog.isEnabled());
    // The box is still open after the ignored key, so it is deleted here, before the rig and its
    // dialog go.
    delete box.data();
}

// Both boxes belong to the dialog itself, not to the hidden saver window:
// transient for it, and the focus goes back to the box whenever the greyed
// dialog is activated (a click on it).
TEST(DialogBoxes, AreTransientForTheDialogAndStayInFrontOfIt) {
    test::TempFolder folder;
    QWidget saver_window;  // another window of ours, shown first
    saver_window.show();
    test::DialogWithBoxes rig(folder / "もけもけ光線.ini", test_address);
    SettingsDialog& dialog = rig.dialog;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Both boxes come back as BoxWindow pointers, so one loop puts them through the same checks.
    const std::vector<std::function<BoxWindow*()>> openers = {
        [&] { return test::click_open<AboutBox>(dialog, "Command1"); },
        [&] { return test::click_open<SaveAsBox>(dialog, "Command2"); },
    };
    for (const auto& open : openers) {
        QPointer<BoxWindow> box = open();
        ASSERT_TRUE(box);
        ASSERT_NE(box->windowHandle(), nullptr);
        EXPECT_EQ(box->windowHandle()->transientParent(), dialog.windowHandle());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.data()));

        // The user goes to another window, then clicks the greyed dialog.
        saver_window.activateWindow();
        // The focus must really have left the box first; otherwise the wait below would succeed
        // without anything having brought the box back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return saver_window.isActiveWindow(); }, 2000));
        QEvent activated(QEvent::WindowActivate);
        QApplication::sendEvent(&dialog, &activated);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->isActiveWindow(); }, 2000)) << "the box is back in front";
        box->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 2000)) << "the dialog has the focus again";
        EXPECT_TRUE(dialog.isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(AboutBox, GoesWithTheDialog) {
    test::TempFolder folder;
    // Held by pointer so that the dialog can be destroyed in mid-test, while its box is still
    // open.
    auto rig = std::make_unique<test::DialogWithBoxes>(folder / "もけもけ光線.ini", test_address);
    QPointer<AboutBox> box = test::click_open<AboutBox>(rig->dialog, "Command1");
    ASSERT_TRUE(box);
    rig.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(box);
}

}  // namespace
}  // namespace mokemoke::qt

#include "about_box_test.moc"
