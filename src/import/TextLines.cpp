#include "import/TextLines.h"

#include "common/TextDecoding.h"
#include "import/ImportMessages.h"

#include <QStringDecoder>

namespace kodrix {

namespace {

struct ByteOrderMark {
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
};

// UTF-16 marks first: "FF FE" also begins a UTF-32 LE mark, which we do not read.
const ByteOrderMark kMarks[] = {
    {QByteArrayView("\xFF\xFE"), QStringConverter::Utf16LE},
    {QByteArrayView("\xFE\xFF"), QStringConverter::Utf16BE},
    {QByteArrayView("\xEF\xBB\xBF"), QStringConverter::Utf8},
};

// Qt's UTF-16 decoder passes a lone surrogate through; such text is not valid UTF-16.
bool hasLoneSurrogate(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

QString upToZero(QString text) {
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace

Result<QString> decodeImportText(const QByteArray &bytes, ZeroCharacter zero) {
    for (const ByteOrderMark &mark : kMarks) {
        if (!bytes.startsWith(mark.bytes))
            continue;
        const QByteArrayView body = QByteArrayView(bytes).sliced(mark.bytes.size());
        QStringDecoder decoder(mark.encoding, QStringDecoder::Flag::Stateless);
        QString text = decoder(body);
        // Qt drops a half character at the end without a word; it is a broken file too.
        const bool halfUnit = mark.encoding != QStringConverter::Utf8 && body.size() % 2 != 0;
        if (decoder.hasError() || halfUnit || hasLoneSurrogate(text))
            return Result<QString>::failure(invalidTextEncodingReason(
                QString::fromLatin1(QStringConverter::nameForEncoding(mark.encoding))));
        return zero == ZeroCharacter::Kept ? std::move(text) : upToZero(std::move(text));
    }
    // Neither UTF-8 nor GBK uses the byte 0 inside a character, so the cut is safe in both.
    QByteArray body = bytes;
    if (const qsizetype nul = body.indexOf('\0'); nul >= 0 && zero == ZeroCharacter::EndsText)
        body.truncate(nul);
    if (isValidUtf8(body))
        return QString::fromUtf8(body);
    if (std::optional<QString> text = fromGbkStrict(body))
        return std::move(*text);
    return Result<QString>::failure(invalidTextEncodingReason(kUtf8OrGbkEncoding));
}

void forEachTextLine(QStringView text, const std::function<void(QStringView line)> &take) {
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        take(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        take(text.mid(start));
}

} // namespace kodrix
