/*
 * Writes JSON lines by escaping record values and strings directly into one byte buffer, which is
 * written to the FILE stream when it lacks room and on destruction. The constructor pre-renders
 * every column's key together with an empty value, so writeRecord can copy fixed-size slots; a
 * record whose values exceed kPiece code units in total goes through writeRecordInPieces, which
 * reserves room per key and per piece of value instead. room() is the only way into the buffer: it
 * flushes first, and it grows the buffer past 1 MiB only when a single request is larger. Latin-1
 * and UTF-16 values have their own encoders, which share escapeAscii.
 */
#include "cli/JsonLines.h"

#include "cli/Json.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kodrix::cli {

namespace {

// 1 MiB; the buffer grows beyond this only when one room() request asks for more.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// A long value is escaped in pieces of this many code units, so that the buffer stays small;
// a record whose values are shorter than this in all is written with one check for room.
constexpr std::size_t kPiece = 16384;
// The most bytes one code unit becomes: a control character as \u001f.
constexpr std::size_t kMostPerUnit = 6;

constexpr char kHex[] = "0123456789abcdef";

// An ASCII character that jsonQuote escapes, as it escapes it.
inline char *escapeAscii(unsigned char c, char *out) {
    *out++ = '\\';
    switch (c) {
    case '"':
    case '\\':
        *out++ = static_cast<char>(c);
        break;
    case '\n':
        *out++ = 'n';
        break;
    case '\r':
        *out++ = 'r';
        break;
    case '\t':
        *out++ = 't';
        break;
    default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = kHex[c >> 4];
        *out++ = kHex[c & 0xF];
    }
    return out;
}

// Printable ASCII and DEL (0x7F) are copied as they are; the quote and backslash are not.
inline bool isPlainAscii(char16_t c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}
inline bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The characters of a value, escaped and in UTF-8, without the quotes; at most
// kMostPerUnit bytes per code unit.
char *escapeLatin1(const unsigned char *data, std::size_t size, char *out) {
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = data[i];
        // A Latin-1 byte is its own code point, so a byte of 0x80 or more becomes two UTF-8 bytes;
        // e.g. 0xE9 gives C3 A9.
        if (isPlainAscii(c)) {
            *out++ = static_cast<char>(c);
        } else if (c >= 0x80) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out = escapeAscii(c, out);
        }
    }
    return out;
}

// The same for UTF-16; a pair split at `size` counts as two unpaired halves.
char *escapeUtf16(const char16_t *data, std::size_t size, char *out) {
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t u = data[i];
        if (isPlainAscii(u)) {
            *out++ = static_cast<char>(u);
        } else if (u < 0x80) {
            out = escapeAscii(static_cast<unsigned char>(u), out);
        } else if (u < 0x800) {
            *out++ = static_cast<char>(0xC0 | (u >> 6));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (isHighSurrogate(u) && i + 1 < size && isLowSurrogate(data[i + 1])) {
            // Combines the two halves into one code point; e.g. D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600, written as four bytes.
            const char32_t code = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{data[i + 1]} - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
            // Skips the low half, which has been consumed with its high half.
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            *out++ = '?'; // as QString::toUtf8 writes an unpaired half
        } else {
            *out++ = static_cast<char>(0xE0 | (u >> 12));
            *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Chooses the encoder by the form RecordText holds: a QStringView goes to the UTF-16 encoder,
// anything else to the Latin-1 one.
char *escape(const RecordText &text, char *out) {
    return text.visit([out](auto value) {
        if constexpr (std::is_same_v<decltype(value), QStringView>)
            return escapeUtf16(reinterpret_cast<const char16_t *>(value.utf16()),
                               static_cast<std::size_t>(value.size()), out);
        else
            return escapeLatin1(reinterpret_cast<const unsigned char *>(value.data()),
                                static_cast<std::size_t>(value.size()), out);
    });
}

} // namespace

JsonLines::JsonLines(std::FILE *stream)
    : stream_(stream), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)), capacity_(kBufferSize) {
    // The column names are quoted once, as jsonQuote quotes them.
    for (const ColumnInfo &info : allColumns()) {
        // The column's value is the slot index, and column 0 opens the object with "{" whatever
        // the order of allColumns; every other key starts with ",".
        const int c = static_cast<int>(info.column);
        const QByteArray key =
            QByteArray(c == 0 ? "{" : ",") + jsonQuote(QString::fromLatin1(info.name)).toUtf8() + ':';
        const auto size = static_cast<std::size_t>(key.size());
        Key &slot = keys_[static_cast<std::size_t>(c)];
        // The slot must hold the key plus the two quote characters; a key that does not fit stops
        // the program with qFatal instead of being cut.
        if (size + 2 > slot.text.size())
            qFatal("JsonLines: the key of column %s does not fit its slot", info.name);
        std::memcpy(slot.text.data(), key.constData(), size);
        std::memcpy(slot.text.data() + size, "\"\"", 2);
        slot.size = size;
        // Sums every key with its empty value: the bytes of a record whose values are all empty,
        // before the closing "}\n".
        keysSize_ += size + 2;
    }
}

JsonLines::~JsonLines() {
    flush();
}

void JsonLines::flush() {
    if (used_ > 0)
        std::fwrite(buffer_.get(), 1, used_, stream_);
    used_ = 0;
}

// Always flushes first, so anything it discards has already been written; it reallocates only when
// one request is larger than the whole buffer.
void JsonLines::makeRoom(std::size_t bytes) {
    flush();
    if (bytes > capacity_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(bytes);
        capacity_ = bytes;
    }
}

void JsonLines::writeRecord(const Record &record) {
    const std::array<RecordText, kColumnCount> texts = record.texts();
    std::size_t units = 0;
    for (const RecordText &text : texts)
        units += static_cast<std::size_t>(text.size());
    // Keeps the one-shot reservation below bounded to at most kPiece * kMostPerUnit bytes of
    // values plus the keys.
    if (units > kPiece) {
        writeRecordInPieces(texts);
        return;
    }
    // Each key is copied whole, `""` and the rest of its slot included, and the value, when
    // there is one, written over the quotes.
    const std::size_t keySlot = keys_[0].text.size();
    // Reserves every key with its "", six bytes per value unit, one extra slot width because each
    // memcpy below copies the full slot and may run past the kept bytes, and 2 for "}\n".
    char *const start = room(keysSize_ + units * kMostPerUnit + keySlot + 2);
    char *out = start;
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const Key &key = keys_[c];
        // Copies the full slot, which can be more than the key; the surplus is overwritten by the
        // value or the next key, or lies beyond used_.
        std::memcpy(out, key.text.data(), keySlot);
        if (texts[c].isEmpty()) {
            // An empty value keeps the slot's own "".
            out += key.size + 2;
            continue;
        }
        out += key.size;
        *out++ = '"';
        out = escape(texts[c], out);
        *out++ = '"';
    }
    *out++ = '}';
    *out++ = '\n';
    // Only the bytes up to out count as used; the slot surplus past it is dropped.
    used_ += static_cast<std::size_t>(out - start);
}

void JsonLines::writeRecordInPieces(const std::array<RecordText, kColumnCount> &texts) {
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const Key &key = keys_[c];
        // Only the key itself is copied here, without the "" after it, because quote writes the
        // value's quotes.
        std::memcpy(room(key.size), key.text.data(), key.size);
        used_ += key.size;
        quote(texts[c]);
    }
    *room(1) = '}';
    ++used_;
    endLine();
}

void JsonLines::writeString(QStringView text) {
    quoteUtf16(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size()));
    endLine();
}

void JsonLines::endLine() {
    *room(1) = '\n';
    ++used_;
}

void JsonLines::quote(const RecordText &text) {
    text.visit([&](auto value) {
        if constexpr (std::is_same_v<decltype(value), QStringView>)
            quoteUtf16(reinterpret_cast<const char16_t *>(value.utf16()),
                       static_cast<std::size_t>(value.size()));
        else
            quoteLatin1(reinterpret_cast<const unsigned char *>(value.data()),
                        static_cast<std::size_t>(value.size()));
    });
}

void JsonLines::quoteLatin1(const unsigned char *data, std::size_t size) {
    *room(1) = '"';
    ++used_;
    // Escapes the value in pieces of at most kPiece bytes, reserving kMostPerUnit bytes per unit
    // for each piece.
    for (std::size_t begin = 0; begin < size; begin += kPiece) {
        const std::size_t count = std::min(size - begin, kPiece);
        char *const start = room(count * kMostPerUnit);
        used_ += static_cast<std::size_t>(escapeLatin1(data + begin, count, start) - start);
    }
    *room(1) = '"';
    ++used_;
}

void JsonLines::quoteUtf16(const char16_t *data, std::size_t size) {
    *room(1) = '"';
    ++used_;
    std::size_t begin = 0;
    while (begin < size) {
        // A piece never ends between the two halves of a pair.
        std::size_t end = std::min(size, begin + kPiece);
        // While the last unit of the piece is a high half, the piece is extended by one unit; the
        // loop stops at size, so a high half at the very end is still written as "?".
        while (end < size && isHighSurrogate(data[end - 1]))
            ++end;
        char *const start = room((end - begin) * kMostPerUnit);
        used_ += static_cast<std::size_t>(escapeUtf16(data + begin, end - begin, start) - start);
        begin = end;
    }
    *room(1) = '"';
    ++used_;
}

} // namespace kodrix::cli
