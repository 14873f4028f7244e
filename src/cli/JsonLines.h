#pragma once

#include "store/Record.h"

#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace kodrix::cli {

// Writes JSON lines to a stream, UTF-8, through one buffer that is reused from line to line
// and handed to the stream in large pieces. Every value is escaped straight from where it is
// held (a record's compact values, a QString's characters) into the buffer; the bytes are
// those of jsonQuote(text).toUtf8(), an unpaired surrogate included ("?").
class JsonLines {
  public:
    explicit JsonLines(std::FILE *stream);
    ~JsonLines();
    JsonLines(const JsonLines &) = delete;
    JsonLines &operator=(const JsonLines &) = delete;

    // One line: the record as an object of every column in table order, a null value as "".
    void writeRecord(const Record &record);
    // One line: `text` as a JSON string.
    void writeString(QStringView text);
    // Hands what is buffered to the stream.
    void flush();

  private:
    // Room for `bytes` more bytes; flushes first when the buffer is too full.
    char *room(std::size_t bytes) {
        if (used_ + bytes > capacity_)
            makeRoom(bytes);
        return buffer_.get() + used_;
    }
    void makeRoom(std::size_t bytes);
    void writeRecordInPieces(const std::array<RecordText, kColumnCount> &texts);
    void quote(const RecordText &text);
    void quoteLatin1(const unsigned char *data, std::size_t size);
    void quoteUtf16(const char16_t *data, std::size_t size);
    void endLine();

    std::FILE *stream_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::size_t capacity_;
    // For each column what goes before its value, `{"id":` for the first and `,"name":` after,
    // followed by `""`: the whole of it is copied at once, and stands for an empty value too.
    struct Key {
        std::array<char, 32> text{};
        std::size_t size = 0; // without the `""`
    };
    std::array<Key, kColumnCount> keys_;
    std::size_t keysSize_ = 0; // all keys with empty values
};

} // namespace kodrix::cli
