#include "report/Layout.h"

#include <QRegularExpression>

namespace kodrix::report {

namespace {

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
    static const QRegularExpression field(QStringLiteral("^([^\"\\[\\]]+?)\\s*\\.\\s*\"([^\"]*)\"$"));
    const QRegularExpressionMatch m = field.match(e);
    if (!m.hasMatch() || !context.data)
        return std::nullopt;
    const QString dataSet = m.captured(1).trimmed();
    const std::optional<int> rows = context.data->rowCount(dataSet);
    if (!rows)
        return std::nullopt;
    // Outside its band a field shows the data set's first row, as a report engine does before
    // the data set is moved.
    const int row = context.row >= 0 ? context.row : 0;
    if (row >= *rows)
        return QString();
    return context.data->value(dataSet, m.captured(2), row);
}

} // namespace

QString expandExpressions(const QString &text, const ExpressionContext &context) {
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            out += QStringView(text).mid(open);
            break;
        }
        const QString inner = text.mid(open + 1, close - open - 1);
        if (inner.contains(QLatin1Char('['))) {
            // A nested bracket: this one is not an expression we know; keep its opening bracket.
            out += QLatin1Char('[');
            i = open + 1;
            continue;
        }
        if (const std::optional<QString> value = evaluate(inner, context))
            out += *value;
        else
            out += QStringView(text).mid(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

} // namespace kodrix::report
