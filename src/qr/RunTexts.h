#pragma once

#include "picture/PictureTexts.h"
#include "settings/SettingsMessages.h"

#include <QString>

namespace kodrix {

// What the user is told about a run of the generation: the checks before it, the pictures it
// makes, its progress and its closing report.
namespace run_text {

// The settings are checked before anything is touched.
inline const QString kSizeNotWhole = QStringLiteral("高或宽输入错误，高或宽必须是整数，请检查！");
inline const QString kSizeZero = QStringLiteral("高或宽输入错误，高和宽必须大于0，请检查！");
inline const QString kSizeTooLarge = // the largest side, the most pixels
    QStringLiteral("高或宽输入错误，图片尺寸过大（每边最多%1像素，总共最多%2像素），请检查！");
inline const QString kNoOutputFolder = QStringLiteral("二维码保存目录不能为空！");
inline const QString kWrongPictureType = QStringLiteral("错误的图片类型，图片类型必须为JPG、BMP、PNG或SVG！");
inline const QString &kSvgUniformColoursOnly = kodrix::kSvgUniformColoursOnly;
inline const QString kWrongColourSource =
    QStringLiteral("错误的二维码颜色来源，二维码颜色来源必须为统一颜色或图片颜色！");

// The problems with the colour and background pictures are listed one after the other, each
// starting with ",", and closed by kCorrectThem.
inline const QString kCorrectThem = QStringLiteral("，请检查并纠正，谢谢！");
inline const QString kColourPictureEmpty =
    QStringLiteral(",因为二维码颜色来源你选择了图片颜色，所以二维码颜色图片不能为空");
inline const QString kColourPictureMissing = // followed by the path
    QStringLiteral(",因为二维码颜色来源你选择了图片颜色，而经过检查，二维码颜色图片不存在：");
inline const QString kBackgroundPictureEmpty =
    QStringLiteral(",因为背景颜色来源你选择了图片颜色，所以背景颜色图片不能为空");
// A picture the code is dragged on must be at least as wide and as high as the code.
// %1 is the choice that needs the picture, %2 the picture, %3 its side, %4 the code's side.
inline const QString kPictureNarrower =
    QStringLiteral(",因为%1（该项选择需拖动条码，所以条码的宽度应比%2的宽度小），而经过检查，%"
                   "2宽度为：%3，而你填写的条码宽度为%4，请修改");
inline const QString kPictureLower =
    QStringLiteral(",因为%1（该项选择需拖动条码，所以条码的高度应比%2的高度小），而经过检查，%"
                   "2高度为：%3，而你填写的条码高度为%4，请修改");
inline const QString kColourPictureChoice = QStringLiteral("二维码颜色来源你选择了图片颜色");
inline const QString kColourPictureName = QStringLiteral("二维码颜色图片");
inline const QString kBackgroundChoice = QStringLiteral("你选择了连同背景图一起做为条码");
inline const QString kBackgroundName = QStringLiteral("背景图");

inline QString pictureNarrower(const QString &choice, const QString &picture, int pictureWidth,
                               int codeWidth) {
    return kPictureNarrower.arg(choice, picture).arg(pictureWidth).arg(codeWidth);
}
inline QString pictureLower(const QString &choice, const QString &picture, int pictureHeight,
                            int codeHeight) {
    return kPictureLower.arg(choice, picture).arg(pictureHeight).arg(codeHeight);
}

// The output folder is emptied before a run, unless it is one of these.
inline const QString kFolderRefused = // the folder, what it is
    QStringLiteral("二维码保存目录“%1”是%2，不能清空，请在软件设置里另选保存目录！");
inline const QString kRootFolder = QStringLiteral("文件系统的根目录");
inline const QString kHomeFolder = QStringLiteral("用户主目录或包含用户主目录的目录");
inline const QString kProgramFolder = QStringLiteral("程序目录或包含程序目录的目录");
inline const QString kFolderNotMade = QStringLiteral("无法创建二维码保存目录：%1（%2）"); // folder, reason

// The encoder modules next to the program.
inline const QString kModuleMissing = // module, path
    QStringLiteral("%1文件丢失，无法生成二维码，重新安装软件可以解决此问题。（%2）");
inline const QString kModuleNotLoaded = // module, the system's reason
    QStringLiteral("%1无法加载，重新安装软件可以解决此问题。（%2）");
inline const QString kModuleEntriesMissing = // module, the missing entry points joined by kNameSeparator
    QStringLiteral("%1缺少入口%2，重新安装软件可以解决此问题。");
inline const QString kNameSeparator = QStringLiteral("、");
inline const QString kContentTooLong = QStringLiteral("内容太长，超出了二维码的容量。");
inline const QString kEncoderOptionInvalid = QStringLiteral("二维码编码参数无效。");
inline const QString kEncoderNoMemory = QStringLiteral("内存不足，无法生成二维码。");
inline const QString kEncoderFailed = QStringLiteral("二维码编码失败（错误代码%1）。");
inline const QString kContentHasZeroByte = QStringLiteral("内容中含有零字节，无法生成二维码。");
inline const QString kContentEmpty = QStringLiteral("内容为空，无法生成二维码。");
inline const QString kEncodedNotWritten = QStringLiteral("%1无法写入。");
inline const QString kNoScratchFile = QStringLiteral("无法创建临时文件，无法生成二维码。");
inline const QString kEncodedUnreadable = QStringLiteral("PtImageRW.dll写出的二维码图片无法读取。");

// One record's picture.
inline const QString kFileNameEmpty = QStringLiteral("文件名为空，图片没有名字，无法保存");
inline const QString kFileNameHasSeparator = // the name as visibleFileName() shows it
    QStringLiteral("文件名“%1”含有路径分隔符“/”或“\\”，图片只能直接保存在保存目录里");
inline const QString kFileNameHasZero = QStringLiteral("文件名“%1”含有零字符，不能用作文件名");
inline const QString kPictureNotEncoded = QStringLiteral("图片编码失败：%1");
inline const QString kColourPictureUnreadable = QStringLiteral("二维码颜色图片不存在或无法读取：%1");
inline const QString kColourPlacementMissing = QStringLiteral("二维码在颜色图片上的位置还没有确定");
inline const QString kBackgroundPlacementMissing = QStringLiteral("二维码在背景图上的位置还没有确定");
inline const QString &kSidePictureKind = picture_text::kSidePictureKind;
inline const QString kReplacedByRow = QStringLiteral("图片被第%1行文件名相同的图片替换");

// What the user is told while a run from the window goes on and when it ends.
inline const QString kMaking = QStringLiteral("正在生成二维码图片……");
inline const QString kReadingBack = QStringLiteral("正在逐张识别校验图片……");
inline const QString kDoneOfAll = QStringLiteral("（%1/%2）"); // after kMaking or kReadingBack
inline const QString kCancel = QStringLiteral("取消");
inline const QString kCancelledBeforeStart = QStringLiteral("已取消生成，保存目录中的文件没有改动。");
inline const QString kReportTitle = QStringLiteral("生成结果");
inline const QString kOk = QStringLiteral("确定");
inline const QString kColourPrompt = QStringLiteral("请您拖动条形码，选择条形码颜色，满意后，按回车键，谢谢");
inline const QString kBackgroundPrompt =
    QStringLiteral("请您拖动条形码，选择条形码的位置，满意后，按回车键，谢谢");
inline const QString kPlacementCaption = QStringLiteral("二维码生成");
inline const QString kProgressCaption = QStringLiteral("生成进度");
inline const QString kAlreadyRunning = QStringLiteral("正在生成二维码，请等待本次生成结束");

// The output folder, in the completion message.
inline const QString kLastRunTrashed = QStringLiteral("保存目录里上次生成的%1张图片已移到回收站。");
inline const QString kLastRunDeleted = QStringLiteral("保存目录里上次生成的%1张图片已删除。");
inline const QString kLastRunStuck = QStringLiteral("保存目录里上次生成的%1张图片无法删除，仍然保留。");
inline const QString kOthersKept =
    QStringLiteral("保存目录里另有%1个文件或文件夹不是本软件生成的，已保留，没有删除。");
// A record whose picture would replace a file the program did not write.
inline const QString kNotOursExists =
    QStringLiteral("保存目录里已有同名文件“%1”，它不是本软件生成的，没有覆盖；请移走或删除该文件后重新生成");

// The closing message and report of the making; kMadeOfNeeded, then kMakingCancelled if so,
// then kFullStop.
// kDoneSavedIn or kNothingMadeIn is followed by the folder.
inline const QString kDoneSavedIn = QStringLiteral("批量生成完毕，已经保存在：");
inline const QString kNothingMadeIn = QStringLiteral("没有生成任何图片。保存目录：");
inline const QString kMadeOfNeeded = QStringLiteral("共有%1条记录需要生成图片，已生成%2张");
inline const QString kMakingCancelled = QStringLiteral("，生成已取消");
inline const QString kFullStop = QStringLiteral("。");
inline const QString kNotMadeList = QStringLiteral("\n以下%1条记录没有生成图片：");
inline const QString kReplacedList = QStringLiteral("以下%1条记录的图片被后面文件名相同的记录替换：");

// The closing report of the reading back.
inline const QString kReadBackExact = QStringLiteral("已生成%1张图片，其中%2张已逐张识别校验无误。");
inline const QString kReadBackCancelled = QStringLiteral("识别校验已取消，其余图片没有校验。");
inline const QString kReadBackFailures = QStringLiteral("以下%1张图片未能识别校验通过：");

// Both reports list their records one a line.
inline const QString kRecordLine = QStringLiteral("第%1行（文件名：%2）：%3");
// One record's line of a report: kRecordLine with the file name made visible (control
// characters written as "\xNN", see visibleFileName()).
QString recordLine(int row, const QString &fileName, const QString &reason);

// Why a picture did not read back.
inline const QString kNothingToDecode = QStringLiteral("图片为空，无法识别二维码。");
inline const QString kNoCodeFound = QStringLiteral("图片中没有可识别的二维码。");
inline const QString kPictureMissing = QStringLiteral("图片不存在：%1");
inline const QString kPictureProblem = QStringLiteral("%1：%2"); // path, reason
inline const QString kPictureDiffers = QStringLiteral("%1：二维码内容与记录不一致");

} // namespace run_text

} // namespace kodrix
