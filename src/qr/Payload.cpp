/*
 * Builds the text a record's code carries for each content type. Plain types pass one field
 * through. MECARD, vCard, SMS and WIFI payloads are assembled by join from tables of literal,
 * field, literal elements, each table with its own escape: escapeReservedCharacters,
 * escapeVcardText, or verbatim, which leaves a value untouched.
 */
#include "qr/Payload.h"

#include "store/ContentType.h"

namespace kodrix {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One element of a payload: literal before, field value, literal after.
struct Element {
    const char *before;
    Column field;
    const char *after;
};

// How a field value is written into its element.
using Escape = QString (*)(const QString &);

QString verbatim(const QString &value) {
    return value;
}

// Every element is written even when its field is empty, so an empty field still yields its prefix
// and suffix, for example "N:;" in a MECARD.
QString join(const Record &record, std::span<const Element> elements, Escape escape) {
    QString out;
    for (const Element &e : elements) {
        out += QString::fromUtf8(e.before);
        out += escape(record[e.field]);
        out += QString::fromUtf8(e.after);
    }
    return out;
}

QString mecard(const Record &record) {
    static constexpr Element elements[] = {
        {"N:", Column::xingming, ";"},  {"ORG:", Column::gongsi, ";"},     {"TIL:", Column::zhiwei, ";"},
        {"TEL:", Column::dianhua, ";"}, {"NOTE:QQ :", Column::qq, ";"},    {"EMAIL:", Column::email, ";"},
        {"ADR:", Column::dizhi, ";"},   {"URL:", Column::gerenzhuye, ";"},
    };
    // The closing ';' after the last element's own ';' ends the card with ";;".
    return QStringLiteral("MECARD:") + join(record, elements, escapeReservedCharacters) + QLatin1Char(';');
}

QString vcard(const Record &record, Channel channel) {
    static constexpr Element nameLine[] = {{"N:", Column::xingming, "\r\n"}};
    static constexpr Element fullNameLine[] = {{"FN:", Column::xingming, "\r\n"}};
    static constexpr Element rest[] = {
        {"NICKNAME:", Column::nickname, "\r\n"},
        {"ORG:", Column::gongsi, "\r\n"},
        {"TITLE:", Column::zhiwei, "\r\n"},
        {"TEL;WORK;VOICE:", Column::worktel, "\r\n"},
        {"TEL;HOME;VOICE:", Column::hometel, "\r\n"},
        {"TEL;CELL;VOICE:", Column::cell, "\r\n"},
        {"TEL;WORK;FAX:", Column::workfax, "\r\n"},
        {"TEL;HOME;FAX:", Column::homefax, "\r\n"},
        {"ADR;WORK:", Column::workaddr, "\r\n"},
        {"ADR;HOME:", Column::homeaddr, "\r\n"},
        {"NOTE:QQ :", Column::qq, "\r\n"},
        {"EMAIL;PREF;INTERNET:", Column::email, "\r\n"},
    };
    // A URI value: carried as typed, with nothing after it.
    static constexpr Element urlLine[] = {{"URL:", Column::gerenzhuye, "\r\n"}};
    QString body = join(record, nameLine, escapeVcardText);
    // Only Channel::Tervik1 leaves out the FN line; every other channel gets both an N and an FN
    // line with the same name.
    if (channel != Channel::Tervik1)
        body += join(record, fullNameLine, escapeVcardText);
    body += join(record, rest, escapeVcardText);
    body += join(record, urlLine, verbatim);
    return QStringLiteral("BEGIN:VCARD") + kCrLf + QStringLiteral("VERSION:3.0") + kCrLf + body +
           QStringLiteral("END:VCARD");
}

QString sms(const Record &record) {
    // Gives "smsto:" + number + ":" + message, for example "smsto:123:hi", with neither value
    // escaped.
    static constexpr Element elements[] = {{"smsto:", Column::shoujihaoma, ""}, {":", Column::xinxi, ""}};
    return join(record, elements, verbatim);
}

QString wifi(const Record &record) {
    static constexpr Element elements[] = {
        {"WIFI:T:", Column::jiamileixing, ""}, {";S:", Column::zhanghao, ""}, {";P:", Column::mima, ""}};
    // The type, name and password are escaped, and the closing ";;" ends the last field and the
    // record.
    return join(record, elements, escapeReservedCharacters) + QStringLiteral(";;");
}

} // namespace

QString escapeReservedCharacters(const QString &value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        // Each reserved character gets one backslash before it: "a;b" becomes "a\;b", and "\"
        // becomes "\\".
        if (c == u'\\' || c == u';' || c == u',' || c == u':' || c == u'"')
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString escapeVcardText(const QString &value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' || c == u';' || c == u',') {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\\n");
            if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString buildPayload(ContentType type, const Record &record, Channel channel) {
    switch (type) {
    case ContentType::SingleText:
    case ContentType::MultiText:
        return record[Column::wenben];
    case ContentType::Mecard:
        return mecard(record);
    case ContentType::Vcard:
        return vcard(record, channel);
    case ContentType::Phone:
        return record[Column::dianhua];
    case ContentType::Url:
        return record[Column::wangzhi];
    case ContentType::Email:
        return record[Column::email];
    case ContentType::Sms:
        return sms(record);
    case ContentType::Wifi:
        return wifi(record);
    }
    // Reached only for a value outside the listed enumerators. The resulting empty payload is one
    // that readBackPictures treats as nothing to check.
    return {};
}

} // namespace kodrix
