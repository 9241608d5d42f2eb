// The parameter table's captions, which --help shows, are the dialog's own
// texts: each one is on a title, check box or group of the dialog.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <set>

#include "dialog_fixture.h"

namespace mokemoke::qt::testing {
namespace {

TEST_F(DialogTest, EveryParameterCaptionIsATextOfTheDialog) {
    SettingsDialog& d = open();
    std::set<QString> texts;
    for (const QLabel* w : d.findChildren<QLabel*>()) texts.insert(w->text());
    for (const QAbstractButton* w : d.findChildren<QAbstractButton*>()) texts.insert(w->text());
    for (const QGroupBox* w : d.findChildren<QGroupBox*>()) texts.insert(w->title());
    for (const ParameterInfo& info : parameter_table) {
        const QString caption = QString::fromUtf8(info.caption.data(), static_cast<qsizetype>(info.caption.size()));
        EXPECT_EQ(texts.count(caption), 1u) << info.name << ": " << caption.toStdString();
    }
}

}  // namespace
}  // namespace mokemoke::qt::testing
