#pragma once

#include "report/Document.h"
#include "store/ContentType.h"
#include "store/StyleTable.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kodrix {

class StyleRegistry;

// The template type entry (styleTypes()) that lays out a list of `type` one code per row:
// "文本样式" for both text types, "VCARD格式名片样式" for vCards, ...
QString styleTypeFor(ContentType type);

// The content type a style lays out, judged by the record fields its memos show: the type
// with the fewest fields that holds all of them (the first such in list order). Nothing
// when the style shows no type's field, or fields no single type holds.
std::optional<ContentType> styleContentType(const report::Document &style);

// The type entry a style was most likely made from, as the style list shows it: the label
// entry when its page lays the codes out in columns and one exists; empty when unknown.
QString styleTypeOf(const report::Document &style);

// The type entry of each listed style, read from its file; empty for a file that is missing
// or cannot be read.
QStringList styleTypesOf(const StyleRegistry &styles, const QList<StyleRow> &rows);

} // namespace kodrix
