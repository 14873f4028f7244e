#include "import/CellText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kodrix {

QString numberCellText(double value) {
    // Every whole number below 2^53 is exact in a double, so it prints as plain digits.
    constexpr double kExactIntegerLimit = 9007199254740992.0;
    char buffer[64];
    std::to_chars_result written{};
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < kExactIntegerLimit) {
        const auto whole = static_cast<std::int64_t>(value); // -0.0 becomes 0
        written = std::to_chars(buffer, buffer + sizeof buffer, whole);
    } else {
        written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    }
    QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
    // Spreadsheets write the exponent with a capital E.
    return text.replace(QLatin1Char('e'), QLatin1Char('E'));
}

std::optional<DateKind> dateKindOfFormat(QStringView code) {
    bool date = false;
    bool time = false;
    bool month = false; // "m" is a month or, beside hours or seconds, minutes
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u';')
            break; // only the first section counts
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is shown as it is, or fills
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const QStringView inside = code.mid(i + 1, close < 0 ? -1 : close - i - 1);
            // [h], [mm], [ss]: elapsed time; colours and locales are no part of the value.
            if (!inside.isEmpty() && QStringLiteral("hms").contains(inside[0].toLower()))
                time = true;
            i = close < 0 ? code.size() : close;
        } else if (code.mid(i).startsWith(u"am/pm", Qt::CaseInsensitive)) {
            i += 4;
        } else if (code.mid(i).startsWith(u"a/p", Qt::CaseInsensitive)) {
            i += 2;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        } else if (c == u'0' || c == u'#' || c == u'?' || c == u'@') {
            return std::nullopt; // a number or a text placeholder
        }
    }
    date = date || (month && !time);
    if (date && time)
        return DateKind::DateTime;
    if (date)
        return DateKind::Date;
    if (time)
        return DateKind::Time;
    return std::nullopt;
}

std::optional<DateKind> dateKindOfBuiltInFormat(int id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return DateKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47) || id == 32 || id == 33)
        return DateKind::Time;
    if (id == 22)
        return DateKind::DateTime;
    return std::nullopt;
}

QString dateCellText(QDate date, QTime time, DateKind kind) {
    switch (kind) {
    case DateKind::Date:
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    case DateKind::DateTime:
        return date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("HH:mm:ss"));
    case DateKind::Time:
        return time.toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

QString serialDateCellText(double serial, DateKind kind, bool from1904) {
    // Beyond the year 9999 no spreadsheet shows a date.
    constexpr double kLastSerial = 2958466.0;
    if (!std::isfinite(serial) || serial < 0 || serial >= kLastSerial)
        return numberCellText(serial);
    const auto seconds = static_cast<std::int64_t>(std::llround(serial * 86400.0));
    const std::int64_t days = seconds / 86400;
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(seconds % 86400));
    QDate date;
    if (from1904)
        date = QDate(1904, 1, 1).addDays(days);
    else // serial 1 is 1900-01-01; from serial 61 on, one day counts the 29 February 1900
        date = days < 61 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    return dateCellText(date, time, kind);
}

} // namespace kodrix
