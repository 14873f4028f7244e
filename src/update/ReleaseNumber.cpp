/*
 * Compares release numbers exactly as signed decimals by working on their canonical digit strings
 * rather than on floating point, so any number of digits compares correctly. If either text is not
 * a plain decimal, the result is empty. Example: "1.10" against "1.9" compares fractions "1" and
 * "9", so 1.10 comes before 1.9.
 */
#include "update/ReleaseNumber.h"

#include <QString>

namespace kodrix::update {

namespace {

// A decimal number in canonical form: no leading zeros in the whole part, no trailing
// zeros in the fraction, and zero is never negative.
struct Decimal {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Takes an optional sign, digits and at most one point: "5." and ".5" pass, while ".", an empty
// text and a second point fail.
std::optional<Decimal> parseDecimal(QStringView text) {
    text = text.trimmed();
    Decimal number;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        number.negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    for (QStringView part : {whole, fraction})
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    number.whole = whole.toString();
    // "007" becomes "7", and "000" becomes empty, so a value like "-0.00" turns into an unsigned
    // zero below.
    while (number.whole.startsWith(u'0'))
        number.whole.remove(0, 1);
    number.fraction = fraction.toString();
    while (number.fraction.endsWith(u'0'))
        number.fraction.chop(1);
    if (number.whole.isEmpty() && number.fraction.isEmpty())
        number.negative = false;
    return number;
}

// With no leading zeros, a longer whole part means a larger number; parts of equal length compare
// digit by digit as text. Fractions compare correctly as text as well, for example "5" > "25",
// just as 0.5 > 0.25.
int compareMagnitudes(const Decimal &a, const Decimal &b) {
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int c = a.whole.compare(b.whole); c != 0)
        return c < 0 ? -1 : 1;
    const int c = a.fraction.compare(b.fraction); // canonical fractions compare as texts
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

std::optional<int> compareReleaseNumbers(QStringView left, QStringView right) {
    const auto a = parseDecimal(left);
    const auto b = parseDecimal(right);
    if (!a || !b)
        return std::nullopt;
    // With different signs the negative number is smaller; zero is never negative, so "-0" and "0"
    // are equal.
    if (a->negative != b->negative)
        return a->negative ? -1 : 1;
    const int magnitude = compareMagnitudes(*a, *b);
    // For two negative numbers the larger magnitude is the smaller number, so the magnitude result
    // is flipped.
    return a->negative ? -magnitude : magnitude;
}

} // namespace kodrix::update
