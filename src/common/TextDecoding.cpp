/*
 * Converts bytes between UTF-8, GBK and other code pages through one iconv helper, which converts
 * in 4096-byte output chunks and puts a replacement in place of each bad input sequence.
 * fromCodePage, fromGbk and fromGbkStrict convert to UTF-8 with U+FFFD, skipping one byte per
 * error. toGbk converts from UTF-32LE, so a skip drops exactly one code point. decodeUtf8OrGbk
 * checks for valid UTF-8 first and falls back to GBK. trimBlanksAndControls cuts code units 0 to
 * 32 from both ends.
 */
#include "common/TextDecoding.h"

#include <QList>
#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace kodrix {

bool isValidUtf8(const QByteArray &bytes) {
    // Stateless, so each call judges `bytes` on its own; only the decoder's error flag decides the
    // result.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    return !decoder.hasError();
}

namespace {

// Converts with iconv; an unconvertible sequence becomes U+FFFD / "?" and is skipped, and
// `clean` (when given) is set to false, as it is for an unknown code page.
QByteArray convert(const char *to, const char *from, const QByteArray &input, const QByteArray &replacement,
                   int skipOnError, bool *clean = nullptr) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open gives (iconv_t)-1 for a pair it cannot convert, and the result is then an empty
    // array.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (clean)
            *clean = false;
        return {};
    }
    // The guard closes the descriptor on every return path.
    std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);

    QByteArray output;
    // iconv needs a mutable char pointer; data() on this local array gives one without touching
    // `input`.
    QByteArray source = input;
    char *in = source.data();
    size_t inLeft = static_cast<size_t>(source.size());
    char buffer[4096];
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        // Each pass converts as much as fits in the buffer; the bytes it produced are appended
        // even when iconv stops with an error.
        size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<qsizetype>(out - buffer));
        if (rc == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer is full, so the loop runs again with an empty buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence at the end): replace and move on.
            if (clean)
                *clean = false;
            output.append(replacement);
            // The skip is clamped to what is left: a truncated 2-byte tail with skipOnError 4
            // consumes just 2 bytes and ends the loop.
            size_t skip = std::min<size_t>(static_cast<size_t>(skipOnError), inLeft);
            in += skip;
            inLeft -= skip;
        }
    }
    return output;
}

} // namespace

QString fromGbk(const QByteArray &bytes) {
    return fromCodePage(bytes, "GBK");
}

QString fromCodePage(const QByteArray &bytes, const char *codePage) {
    // Three bytes are U+FFFD in UTF-8; each bad sequence costs one input byte.
    return QString::fromUtf8(convert("UTF-8", codePage, bytes, QByteArray("\xEF\xBF\xBD"), 1));
}

std::optional<QString> fromGbkStrict(const QByteArray &bytes) {
    bool clean = true;
    // The same conversion as fromCodePage, but any replacement, or a failed iconv_open, clears
    // `clean`.
    const QByteArray utf8 = convert("UTF-8", "GBK", bytes, QByteArray("\xEF\xBF\xBD"), 1, &clean);
    if (!clean)
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

QByteArray toGbk(const QString &text) {
    // Work in UTF-32 so that a skipped character is always one whole code point.
    const QList<uint> codePoints = text.toUcs4();
    // Raw bytes of the code points, 4 per character, which matches the skip of 4 below.
    QByteArray utf32(reinterpret_cast<const char *>(codePoints.constData()),
                     static_cast<qsizetype>(codePoints.size() * 4));
    return convert("GBK", "UTF-32LE", utf32, QByteArray("?"), 4);
}

QString decodeUtf8OrGbk(const QByteArray &bytes) {
    if (isValidUtf8(bytes)) {
        // A valid text may start with a BOM; it is dropped before decoding.
        QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        return QString::fromUtf8(body);
    }
    return fromGbk(bytes);
}

} // namespace kodrix

namespace kodrix {

QString trimBlanksAndControls(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Example: "\t ab \n" gives "ab"; an all-blank text gives an empty one because begin reaches
    // end.
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace kodrix
