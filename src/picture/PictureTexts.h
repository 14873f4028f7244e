#pragma once

#include <QString>

namespace kodrix {

// What the user is told when a picture file cannot be read, written or stretched. %1 is the
// file's path unless said otherwise.
namespace picture_text {

// Reading.
inline const QString kNotOpened = QStringLiteral("%1无法打开，请检查文件是否存在。");
inline const QString kFileTooLarge = QStringLiteral("%1的文件过大，无法读取。");
inline const QString kNotRead = QStringLiteral("%1无法读取。");
inline const QString kTruncated = QStringLiteral("%1不完整，可能已损坏，无法读取。");
inline const QString kSizeTooLarge = QStringLiteral("%1的尺寸过大，无法读取。");
inline const QString kNoMemoryToRead = QStringLiteral("内存不足，无法读取%1。");
inline const QString kNotAPicture = QStringLiteral("%1不是有效的图片文件，可能已损坏，无法读取。");
// A logo, colour or background picture of a kind the program does not read.
inline const QString kSidePictureKind = QStringLiteral("%1：无法读取，图片必须是JPG、BMP或PNG文件");

// Writing.
inline const QString kCheckFolder = // follows the system's reason
    QStringLiteral("。请检查文件夹是否存在、是否有写入权限。");
inline const QString kUnsupportedType = // %1 is the file ending asked for
    QStringLiteral("不支持的图片类型%1，只能保存为.JPG、.BMP或.PNG。");
inline const QString kNothingToSave = QStringLiteral("图片为空，无法保存%1。");
inline const QString kNoMemoryToSave = QStringLiteral("内存不足，无法保存%1。");

// Stretching; %1 × %2 is the size asked for.
inline const QString kStretchSizeNotPositive =
    QStringLiteral("图片缩放失败：宽度和高度必须大于0（现为%1 × %2）。");
inline const QString kStretchSizeTooLarge = QStringLiteral("图片缩放失败：%1 × %2的尺寸过大。");
inline const QString kStretchNothing = QStringLiteral("图片缩放失败：图片为空。");
inline const QString kStretchNoMemory = QStringLiteral("图片缩放失败：内存不足。");
inline const QString kNotStretchable = QStringLiteral("%1不是.JPG、.BMP、.PNG或.SVG图片，无法缩放。");

} // namespace picture_text

} // namespace kodrix
