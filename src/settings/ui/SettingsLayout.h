/*
 * Fixes the dialog's geometry in absolute pixels: SettingsDialog places each control at its
 * rectangle, and paintSettingsFace draws captions, frames and buttons relative to the same
 * rectangles, so moving a rectangle here moves both the control and what is painted around it.
 */
#pragma once

#include <QRect>
#include <QSize>

namespace kodrix::settings_layout {

// Where the dialog's controls lie on its 602 × 503 face; the face paints its captions,
// frames and buttons around these.
inline constexpr QSize kDialog(602, 503);
inline constexpr QRect kTitleBar(0, 0, 602, 44);
inline constexpr QRect kClose(562, 8, 30, 28);

// Left edge of the captions; the caption column ends 8 px before the controls at x 140.
inline constexpr int kCaptionX = 36;
inline constexpr QRect kSavePathEdit(140, 64, 318, 26);
inline constexpr QRect kSavePathButton(470, 64, 96, 26);
inline constexpr QRect kLogoEdit(140, 102, 283, 26);
// The previews fill the gap between the 283-wide edits, which end at 423, and the buttons at 470,
// starting 10 px after each edit.
inline constexpr QRect kLogoPreview(433, 102, 25, 25);
inline constexpr QRect kLogoButton(470, 102, 96, 26);
inline constexpr QRect kHeightEdit(140, 140, 70, 26);
inline constexpr QRect kWidthEdit(286, 140, 70, 26);
inline constexpr QRect kPictureType(470, 140, 96, 26);

// Each frame encloses its two rows: 184 to 268 around the rows at 196 and 232, the lower ending at
// 258.
inline constexpr QRect kCodeFrame(24, 184, 554, 84);
inline constexpr QRect kCodeColourFrom(140, 196, 120, 26);
inline constexpr QRect kCodeSwatch(272, 196, 44, 26);
inline constexpr QRect kCodePictureEdit(140, 232, 283, 26);
inline constexpr QRect kCodePicturePreview(433, 232, 25, 25);
inline constexpr QRect kCodePictureButton(470, 232, 96, 26);

inline constexpr QRect kBackFrame(24, 280, 554, 84);
inline constexpr QRect kBackColourFrom(140, 292, 120, 26);
inline constexpr QRect kBackSwatch(272, 292, 44, 26);
inline constexpr QRect kBackPictureEdit(140, 328, 283, 26);
inline constexpr QRect kBackPicturePreview(433, 328, 25, 25);
inline constexpr QRect kBackPictureButton(470, 328, 96, 26);

inline constexpr QRect kLogoTransparent(36, 378, 160, 24);
inline constexpr QRect kCodeWhiteTransparent(200, 378, 190, 24);
inline constexpr QRect kBackStretch(394, 378, 190, 24);
inline constexpr QRect kVerifyPictures(36, 408, 260, 24);
// The SVG note shares the row of the verify check box, to its right.
inline constexpr QRect kSvgNote(300, 404, 284, 36);

inline constexpr QRect kOk(176, 446, 110, 38);
inline constexpr QRect kCancel(316, 446, 110, 38);

} // namespace kodrix::settings_layout
