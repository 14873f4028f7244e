/*
 * Holds the fixed texts of the settings dialog as inline QString constants, so every file that
 * includes the header shares one instance of each. The saved message is a reference to the
 * settings message that the command-line tool also prints, so the two cannot drift apart. The
 * others are built with QStringLiteral and fall into three groups: messages and dialog filters,
 * hints of the controls, and captions. Nothing here decides when a text is shown.
 */
#pragma once

#include "settings/SettingsMessages.h"

#include <QString>

namespace kodrix {

// What the settings dialog shows the user.
namespace settings_text {

// The same sentence the command-line tool prints.
inline const QString &kSaved = kSettingsSavedMessage;
inline const QString kFolderMissing = QStringLiteral("目录不存在，请您检查看是否删除了该目录");
inline const QString kChooseFolder = QStringLiteral("请指定文件夹");
// A file-dialog name filter: the text before the parentheses is the label, and the space-separated
// patterns inside limit the listing to BMP, JPEG and PNG files.
inline const QString kPictureFilter = QStringLiteral("图片文件(*.bmp *.jpg *.png)");

// Hints of the controls.
inline const QString kClose = QStringLiteral("关闭");
// The save-folder control has two hints because it answers a double click and a single click
// differently.
inline const QString kOpenFolderHint = QStringLiteral("双击打开保存目录");
inline const QString kChooseFolderHint = QStringLiteral("单击选择保存目录");
inline const QString kClearLogoHint = QStringLiteral("双击清空logo");
inline const QString kChooseLogoHint = QStringLiteral("选择logo");
// The colour hints come in pairs, one for a uniform colour and one for a picture, first for the
// code and then for the background.
inline const QString kCodeColourHint = QStringLiteral("点击此处选择二维码的“统一颜色”，该颜色即二维码的颜色");
inline const QString kCodePictureHint = QStringLiteral("点击此处选择二维码的颜色图片");
inline const QString kBackColourHint = QStringLiteral("点击此处选择“统一颜色”，该颜色为背景的颜色");
inline const QString kBackPictureHint = QStringLiteral("点击此处选择背景的颜色图片");
inline const QString kOkHint = QStringLiteral("确定，点此保存设置，这样下次打开软件继续使用该设置");
inline const QString kCancelHint = QStringLiteral("取消，点此返回主界面");

// Captions painted on the face and beside the check boxes.
inline const QString kTitle = QStringLiteral("软件设置");
inline const QString kSavePath = QStringLiteral("保存目录");
inline const QString kLogo = QStringLiteral("Logo图片");
inline const QString kHeight = QStringLiteral("高度");
inline const QString kWidth = QStringLiteral("宽度");
inline const QString kPictureType = QStringLiteral("图片类型");
inline const QString kCodeColourFrom = QStringLiteral("二维码颜色");
inline const QString kCodePicture = QStringLiteral("颜色图片");
inline const QString kBackColourFrom = QStringLiteral("背景颜色");
inline const QString kBackPicture = QStringLiteral("背景图片");
inline const QString kChoose = QStringLiteral("选择…");
inline const QString kOk = QStringLiteral("确定");
inline const QString kCancel = QStringLiteral("取消");
// The last four captions go beside the check boxes rather than on the face.
inline const QString kLogoTransparent = QStringLiteral("logo透明");
inline const QString kCodeWhiteTransparent = QStringLiteral("二维码白色部分透明");
inline const QString kBackStretch = QStringLiteral("背景图拉伸到二维码大小");
inline const QString kVerifyPictures = QStringLiteral("生成后逐张识别校验图片");

} // namespace settings_text

} // namespace kodrix
