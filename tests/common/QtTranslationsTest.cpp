// Qt's own dialogs and standard buttons speak the system's language once its translations are
// installed: English stays English, Chinese reads 确定/取消 and the file chooser is Chinese.
#include "common/QtTranslations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kodrix;

namespace {

// A button's words without its mnemonic: "打开(&O)" → "打开", "&Open" → "Open".
QString words(const QAbstractButton *button) {
    QString text = button ? button->text() : QString();
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(u'&');
    return text.trimmed();
}

QStringList messageBoxButtons() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("问题"), QStringLiteral("继续吗？"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    return {words(box.button(QMessageBox::Ok)), words(box.button(QMessageBox::Cancel))};
}

QStringList fileChooserButtons() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const auto *box = dialog.findChild<QDialogButtonBox *>();
    if (!box)
        return {};
    return {words(box->button(QDialogButtonBox::Open)), words(box->button(QDialogButtonBox::Cancel))};
}

} // namespace

// One process can only add translations, so English is looked at before Chinese is installed.
TEST(QtTranslations, EnglishSystemKeepsQtsEnglishWords) {
    installQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(messageBoxButtons(), QStringList({QStringLiteral("OK"), QStringLiteral("Cancel")}));
    EXPECT_EQ(fileChooserButtons(), QStringList({QStringLiteral("Open"), QStringLiteral("Cancel")}));
}

TEST(QtTranslations, ChineseSystemGivesChineseButtonsAndFileChooser) {
    ASSERT_TRUE(installQtTranslations(QLocale(QLocale::Chinese, QLocale::China)));
    EXPECT_EQ(messageBoxButtons(), QStringList({QStringLiteral("确定"), QStringLiteral("取消")}));
    EXPECT_EQ(fileChooserButtons(), QStringList({QStringLiteral("打开"), QStringLiteral("取消")}));
}
