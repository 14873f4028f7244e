/*
 * Guesses which template type entry a style was made from, judged by the record fields its memos
 * show. shownFields collects the fields bound in memo Descriptions, and styleContentType picks the
 * smallest content type holding them all. styleTypeFor maps that type to its one-per-row entry,
 * and styleTypeOf swaps in the label or card entry with the same leading word when a page has more
 * than one column. styleTypesOf repeats this for each listed row, reading each style file.
 */
#include "styles/StyleKind.h"

#include "report/Fr3Reader.h"
#include "report/ObjectStyle.h"
#include "styles/SheetBinding.h"
#include "styles/StyleRegistry.h"
#include "styles/StyleTypes.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace kodrix {

namespace {

// The word of an entry that names its content type: "电话样式", "电话标签样式（A4每行三个）" →
// "电话"; "MECARD格式名片样式", "MECARD名片卡片样式（A4每页十张）" → "MECARD".
QString typeWord(const QString &entry) {
    // Marks are tried in this order and the first found past index 0 cuts the entry:
    // "MECARD名片卡片样式（A4每页十张）" has neither of the first two, so "名片卡片" at index 6 gives "MECARD". An
    // entry with no mark is returned whole.
    for (const QString mark :
         {QStringLiteral("格式"), QStringLiteral("标签"), QStringLiteral("名片卡片"), QStringLiteral("样式")})
        if (const qsizetype at = entry.indexOf(mark); at > 0)
            return entry.left(at);
    return entry;
}

// The fields the style's memos show through their Description.
QSet<QString> shownFields(const report::Document &style) {
    QSet<QString> fields;
    style.walk([&fields](const report::Node &node, const report::NodePath &, const report::Node &) {
        if (node.kind() != report::NodeKind::Memo)
            return;
        // Descriptions that bind no field, or whose field starts with "chuanzhi", add nothing.
        if (auto field = boundField(node.attribute(QStringLiteral("Description")));
            field && !field->startsWith(QStringLiteral("chuanzhi")))
            fields.insert(*field);
    });
    return fields;
}

bool laidInColumns(const report::Document &style) {
    const auto pages = style.pages();
    return std::any_of(pages.begin(), pages.end(),
                       [](const report::Node *page) { return report::pageSetup(*page).columns > 1; });
}

} // namespace

QString styleTypeFor(ContentType type) {
    // The entry of each content type in the order of ContentType: both text types use 文本样式.
    static constexpr int kEntry[] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
    return styleTypes()[kEntry[static_cast<int>(type)]];
}

std::optional<ContentType> styleContentType(const report::Document &style) {
    const QSet<QString> fields = shownFields(style);
    // Without this, an empty set would be held by every type.
    if (fields.isEmpty())
        return std::nullopt;
    std::optional<ContentType> best;
    size_t bestSize = 0;
    for (const ContentTypeInfo &info : allContentTypes()) {
        QSet<QString> own;
        for (Column column : info.fields)
            own.insert(columnName(column));
        // The strict < keeps the earliest type among equal sizes; e.g. shown fields {A}, held by a
        // three-field and a two-field type, pick the two-field one.
        if (own.contains(fields) && (!best || info.fields.size() < bestSize)) {
            best = info.type;
            bestSize = info.fields.size();
        }
    }
    return best;
}

QString styleTypeOf(const report::Document &style) {
    const std::optional<ContentType> type = styleContentType(style);
    if (!type)
        return {};
    const QString row = styleTypeFor(*type);
    if (laidInColumns(style)) {
        // "电话样式" → "电话标签样式（A4每行三个）", where the program has a sheet template of
        // that type.
        const QStringList &entries = styleTypes();
        // Only entries past the row types are searched: "文本样式" cuts to "文本" and finds
        // "文本标签样式（A4每行三个）"; "邮箱样式" finds none and stays.
        for (qsizetype i = kRowStyleTypes; i < entries.size(); ++i)
            if (typeWord(entries[i]) == typeWord(row))
                return entries[i];
    }
    return row;
}

QStringList styleTypesOf(const StyleRegistry &styles, const QList<StyleRow> &rows) {
    QStringList types;
    for (const StyleRow &row : rows) {
        const auto file = styles.styleFile(row.name);
        // An unlisted or missing file becomes an empty failure, so each row still gets one entry
        // and the types stay aligned with the rows.
        const auto style = file && QFileInfo(*file).isFile() ? report::readFr3File(*file)
                                                             : Result<report::Document>::failure(QString());
        types << (style ? styleTypeOf(*style) : QString());
    }
    return types;
}

} // namespace kodrix
