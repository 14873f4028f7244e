#include "cli/JsonLines.h"

#include "cli/Json.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kodrix::cli {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// A long value is escaped in pieces of this many code units, so that the buffer stays small.
constexpr std::size_t kPiece = 16384;
// The most bytes one code unit becomes: a control character as \u001f.
constexpr std::size_t kMostPerUnit = 6;

constexpr char kHex[] = "0123456789abcdef";

// An ASCII character as jsonQuote writes it; false when it stands for itself.
inline bool escapeAscii(unsigned char c, char *&out) {
    if (c >= 0x20 && c != '"' && c != '\\')
        return false;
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
    return true;
}

inline bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

JsonLines::JsonLines(std::FILE *stream)
    : stream_(stream), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)), capacity_(kBufferSize) {
    // The column names are quoted once, as jsonQuote quotes them.
    for (const ColumnInfo &info : allColumns()) {
        const int c = static_cast<int>(info.column);
        keys_[static_cast<std::size_t>(c)] =
            (c == 0 ? "{" : ",") + jsonQuote(QString::fromLatin1(info.name)).toStdString() + ':';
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

char *JsonLines::room(std::size_t bytes) {
    if (used_ + bytes > capacity_) {
        flush();
        if (bytes > capacity_) {
            buffer_ = std::make_unique_for_overwrite<char[]>(bytes);
            capacity_ = bytes;
        }
    }
    return buffer_.get() + used_;
}

void JsonLines::writeRecord(const Record &record) {
    for (int c = 0; c < kColumnCount; ++c) {
        const std::string &key = keys_[static_cast<std::size_t>(c)];
        std::memcpy(room(key.size()), key.data(), key.size());
        used_ += key.size();
        quote(record.text(static_cast<Column>(c)));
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
    for (std::size_t begin = 0; begin < size; begin += kPiece) {
        const std::size_t end = std::min(size, begin + kPiece);
        char *const start = room((end - begin) * kMostPerUnit);
        char *out = start;
        for (std::size_t i = begin; i < end; ++i) {
            const unsigned char c = data[i];
            if (c >= 0x80) {
                *out++ = static_cast<char>(0xC0 | (c >> 6));
                *out++ = static_cast<char>(0x80 | (c & 0x3F));
            } else if (!escapeAscii(c, out)) {
                *out++ = static_cast<char>(c);
            }
        }
        used_ += static_cast<std::size_t>(out - start);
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
        while (end < size && isHighSurrogate(data[end - 1]))
            ++end;
        char *const start = room((end - begin) * kMostPerUnit);
        char *out = start;
        for (std::size_t i = begin; i < end; ++i) {
            const char16_t u = data[i];
            if (u < 0x80) {
                if (!escapeAscii(static_cast<unsigned char>(u), out))
                    *out++ = static_cast<char>(u);
            } else if (u < 0x800) {
                *out++ = static_cast<char>(0xC0 | (u >> 6));
                *out++ = static_cast<char>(0x80 | (u & 0x3F));
            } else if (isHighSurrogate(u) && i + 1 < end && isLowSurrogate(data[i + 1])) {
                const char32_t code =
                    0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{data[i + 1]} - 0xDC00);
                *out++ = static_cast<char>(0xF0 | (code >> 18));
                *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (code & 0x3F));
                ++i;
            } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
                *out++ = '?'; // as QString::toUtf8 writes an unpaired half
            } else {
                *out++ = static_cast<char>(0xE0 | (u >> 12));
                *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        used_ += static_cast<std::size_t>(out - start);
        begin = end;
    }
    *room(1) = '"';
    ++used_;
}

} // namespace kodrix::cli
