/*
 * Builds the about dialog in its constructor. It shows a title label in heitiFont with the product
 * name, a line with the release, and a rich-text list of the libraries and their licences. A
 * single OK button, relabelled, accepts the dialog.
 */
#include "app/ui/AboutBox.h"

#include "common/ProductInfo.h"
#include "common/ui/HeitiFont.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kodrix {

AboutBox::AboutBox(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("关于软件"));
    // Being modal, the dialog makes the caller's exec block input to the main window until it is
    // closed.
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(QString::fromUtf16(kProductName), this);
    title->setFont(heitiFont(20, true));
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("版本：") + QString::fromUtf16(kProductRelease), this));

    auto *libraries = new QLabel(this);
    // Rich text is set explicitly so that the br tags always break lines rather than depending on
    // automatic format detection.
    libraries->setTextFormat(Qt::RichText);
    libraries->setText(QStringLiteral("本软件使用了下列程序库，谨此致谢：<br>"
                                      "Qt 6（LGPL-3.0）<br>"
                                      "libqrencode（LGPL-2.1）<br>"
                                      "ZXing-C++（Apache-2.0）<br>"
                                      "libjpeg-turbo（IJG 许可与 BSD-3-Clause）<br>"
                                      "FreeXL（MPL-1.1 / GPL-2.0 / LGPL-2.1 三选一）<br>"
                                      "SQLite（公有领域）<br>"
                                      "文泉驿正黑字体（GPL-2.0，附字体例外条款）"));
    layout->addWidget(libraries);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    // Only accepted is connected here; closing through the window frame or Escape rejects through
    // QDialog itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace kodrix
