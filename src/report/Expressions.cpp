#include "report/Layout.h"

namespace kodrix::report {

namespace {

// A field reference `DataSet."field"`: the data set name (no quotes or brackets, at least one
// character), a full stop, the field name in quotes; spaces may stand around the full stop.
// Read by hand, in one pass: a pattern with a lazy name and optional spaces backtracks on
// every space of a long expression.
struct FieldReference {
    QStringView dataSet;
    QStringView field;
};
std::optional<FieldReference> fieldReference(QStringView e) {
    if (e.size() < 4 || !e.endsWith(u'"'))
        return std::nullopt;
    const qsizetype openQuote = e.lastIndexOf(u'"', e.size() - 2);
    if (openQuote < 0)
        return std::nullopt;
    qsizetype dot = openQuote;
    while (dot > 0 && e[dot - 1].isSpace())
        --dot;
    if (dot == 0 || e[dot - 1] != u'.')
        return std::nullopt;
    const QStringView dataSet = e.left(dot - 1).trimmed();
    if (dot - 1 == 0 || dataSet.isEmpty())
        return std::nullopt;
    for (QChar c : e.left(dot - 1))
        if (c == u'"' || c == u'[' || c == u']')
            return std::nullopt;
    return FieldReference{dataSet, e.mid(openQuote + 1, e.size() - openQuote - 2)};
}

// The text for one bracketed expression, or nothing to print it as written.
std::optional<QString> evaluate(const QString &expression, const ExpressionContext &context) {
    const QString e = expression.trimmed();
    auto is = [&](const char *word) { return e.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    auto now = [&] { return context.now.isValid() ? context.now : QDateTime::currentDateTime(); };
    if (is("Date"))
        return now().date().toString(context.dateFormat);
    if (is("Time"))
        return now().time().toString(context.timeFormat);
    // The engine's system variables come with and without the "#".
    if (is("Page#") || is("Page"))
        return QString::number(context.page);
    if (is("TotalPages#") || is("TotalPages"))
        return context.totalPages > 0 ? std::optional<QString>(QString::number(context.totalPages))
                                      : std::nullopt;
    if (is("Line#") || is("Line"))
        return context.line > 0 ? std::optional<QString>(QString::number(context.line)) : std::nullopt;
    const std::optional<FieldReference> reference = fieldReference(e);
    if (!reference || !context.data)
        return std::nullopt;
    const QString dataSet = reference->dataSet.toString();
    const std::optional<int> rows = context.data->rowCount(dataSet);
    if (!rows)
        return std::nullopt;
    // Outside its band a field shows the data set's first row, as a report engine does before
    // the data set is moved.
    const int row = context.row >= 0 ? context.row : 0;
    if (row >= *rows)
        return QString();
    return context.data->value(dataSet, reference->field.toString(), row);
}

} // namespace

QString expandExpressions(const QString &text, const ExpressionContext &context) {
    qint64 examined = text.size(); // the search for a first bracket
    auto count = [&] {
        if (context.charactersExamined)
            *context.charactersExamined += examined;
    };
    if (!text.contains(QLatin1Char('['))) {
        count();
        return text;
    }
    QString out;
    out.reserve(text.size());
    // Each character is looked at a bounded number of times: the expression is the text
    // between the first "]" and the last "[" before it; earlier "[" (nested brackets) print
    // as written.
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        open = text.lastIndexOf(QLatin1Char('['), close);
        out += QStringView(text).mid(i, open - i);
        // Scanned up to the closing bracket, back to the opening one, and the expression read.
        examined += (close - i + 1) + 2 * (close - open);
        if (const std::optional<QString> value = evaluate(text.mid(open + 1, close - open - 1), context))
            out += *value;
        else
            out += QStringView(text).mid(open, close - open + 1);
        i = close + 1;
    }
    count();
    return out;
}

} // namespace kodrix::report
