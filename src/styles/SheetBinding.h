#pragma once

#include "common/Result.h"
#include "report/Document.h"
#include "store/ContentType.h"
#include "store/Record.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kodrix {

// The data set the sheet's band repeats over and that field expressions name.
inline const QString kSheetDataSet = QStringLiteral("frxDBDataset2");
inline const QString kSheetBandName = QStringLiteral("MasterData1");
inline const QString kSheetPageName = QStringLiteral("Page1");
inline const QString kPictureCarrierName = QStringLiteral("MemoTest");
// A memo with this TagStr (and no field of its own) prints "1".
inline const QString kFixedOneTag = QStringLiteral("lcyearcn");

// The expression a memo prints for a record field: [frxDBDataset2."email"].
QString fieldExpression(const QString &field);

// The text of the sheet's picture carrier: `savepath` + [frxDBDataset2."filename"] +
// `picturetype`, which names each record's picture file.
QString pictureCarrierText(const QString &savepath, const QString &picturetype);

// The record field a memo shows by its Description: the binding table, then the
// pass-through columns ("传值3" → chuanzhi3). Nothing when the Description binds no field.
std::optional<QString> boundField(const QString &description);

// The Descriptions a designer offers for field memos: the binding table's, in its order, then
// the pass-through columns' "传值1" to "传值10".
QStringList boundDescriptions();

// The Descriptions the designer's field menu offers for a list of `type`: the type's fields in
// its import template's column order, then the pass-through columns.
QStringList fieldMenuDescriptions(ContentType type);

// Turns a style into a sheet of records, in memory (the style file is not touched):
// a band "MasterData1" on the page "Page1" repeats once per record of kSheetDataSet; the
// invisible carrier memo "MemoTest" first in it holds each record's picture file
// (`savepath` + filename + `picturetype`); every memo and picture of the style moves into the
// band; memos bound by their Description show their field, "lcyearcn" memos show 1.
// Fails with a message the user can act on when the style has no page "Page1" or already
// has an object named "MasterData1".
Status bindSheet(report::Document &document, const QString &savepath, const QString &picturetype);

} // namespace kodrix
