// The .csv and .tsv reader: a text table behind the Workbook interface.
//
// The whole file is read and decoded at once, under a size cap, and the fields are then
// unquoted in place inside the decoded text (a field never grows when its quotes go), so the
// sheet is one string and one offset per field.
#include "import/ImportMessages.h"
#include "import/TextLines.h"
#include "import/Workbook.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kodrix {

namespace {

// The decoded text takes at most twice the bytes of the file.
constexpr qint64 kMaxBytes = qint64(kCsvMaxMegabytes) * 1024 * 1024;
// The lines that choose the separator.
constexpr int kSniffedLines = 5;

class CsvWorkbook final : public Workbook {
  public:
    CsvWorkbook(QString text, std::vector<std::uint32_t> fieldEnds, std::vector<std::uint32_t> rowEnds,
                int columns)
        : text_(std::move(text)), fieldEnds_(std::move(fieldEnds)), rowEnds_(std::move(rowEnds)),
          columns_(columns) {}

    QString cell(int row, int column) const override {
        if (row < 1 || column < 1 || row > rowCount())
            return {};
        const std::size_t first = row == 1 ? 0 : rowEnds_[static_cast<std::size_t>(row - 2)];
        const std::size_t index = first + static_cast<std::size_t>(column - 1);
        if (index >= rowEnds_[static_cast<std::size_t>(row - 1)])
            return {};
        const std::uint32_t begin = index == 0 ? 0 : fieldEnds_[index - 1];
        return text_.mid(begin, fieldEnds_[index] - begin);
    }

    int rowCount() const override { return static_cast<int>(rowEnds_.size()); }
    int columnCount() const override { return columns_; }

  private:
    QString text_;                         // the fields one after another
    std::vector<std::uint32_t> fieldEnds_; // where each field ends in text_
    std::vector<std::uint32_t> rowEnds_;   // the index after each row's last field
    int columns_;
};

// The separator the first lines use most outside quotes: comma, semicolon or tab, in that
// order when they are used equally; a comma when none is used.
QChar sniffSeparator(QStringView text) {
    constexpr std::array<char16_t, 3> candidates = {u',', u';', u'\t'};
    std::array<int, 3> counts{};
    bool quoted = false;
    int lines = 0;
    for (qsizetype i = 0; i < text.size() && lines < kSniffedLines; ++i) {
        const QChar c = text[i];
        if (c == u'"')
            quoted = !quoted; // a doubled quote toggles twice
        else if (!quoted && c == u'\n')
            ++lines;
        else if (!quoted)
            for (std::size_t k = 0; k < candidates.size(); ++k)
                counts[k] += c == candidates[k] ? 1 : 0;
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    return *most == 0 ? QChar(u',') : QChar(candidates[static_cast<std::size_t>(most - counts.begin())]);
}

// Splits `text` into fields in place. Fails with the message for `file`.
class FieldSplitter {
  public:
    FieldSplitter(const QString &file, QChar separator) : file_(file), separator_(separator) {}

    Result<std::unique_ptr<Workbook>> split(QString text) {
        using R = Result<std::unique_ptr<Workbook>>;
        QChar *data = text.data();
        const qsizetype size = text.size();
        qsizetype read = 0;
        bool rowOpen = false;
        while (read < size) {
            fieldLine_ = line_;
            if (data[read] == u'"') {
                const int quoteLine = line_;
                ++read;
                for (;;) {
                    if (read >= size)
                        return R::failure(csvUnterminatedQuoteMessage(file_, quoteLine));
                    const QChar c = data[read];
                    if (c == u'"') {
                        if (read + 1 < size && data[read + 1] == u'"') {
                            if (!put(data, u'"'))
                                return R::failure(*fault_);
                            read += 2;
                            continue;
                        }
                        ++read;
                        break;
                    }
                    countLine(data, read, size);
                    if (!put(data, c))
                        return R::failure(*fault_);
                    ++read;
                }
            }
            // The rest of the field as it stands, up to a separator or the end of the line;
            // text after a closing quote is kept, as spreadsheet programs keep it.
            while (read < size && data[read] != separator_ && data[read] != u'\r' && data[read] != u'\n') {
                if (!put(data, data[read]))
                    return R::failure(*fault_);
                ++read;
            }
            rowOpen = true;
            if (!endField())
                return R::failure(*fault_);
            if (read >= size)
                break;
            if (data[read] == separator_) {
                ++read;
                if (read == size && !endField()) // a separator at the very end leaves an empty field
                    return R::failure(*fault_);
                continue;
            }
            ++line_;
            read += data[read] == u'\r' && read + 1 < size && data[read + 1] == u'\n' ? 2 : 1;
            endRow();
            rowOpen = false;
        }
        if (rowOpen)
            endRow();
        text.truncate(write_);
        return R(std::make_unique<CsvWorkbook>(std::move(text), std::move(fieldEnds_), std::move(rowEnds_),
                                               columns_));
    }

  private:
    bool put(QChar *data, QChar c) {
        if (c == u'\0')
            return fail(csvZeroCharacterMessage(file_, line_));
        if (write_ - fieldStart_ >= kCsvMaxFieldChars)
            return fail(csvFieldTooLongMessage(file_, fieldLine_, kCsvMaxFieldChars));
        data[write_++] = c;
        return true;
    }

    // Counts a line inside a quoted field that ends at `at`: LF, or CR not followed by LF.
    void countLine(const QChar *data, qsizetype at, qsizetype size) {
        if (data[at] == u'\n' || (data[at] == u'\r' && (at + 1 >= size || data[at + 1] != u'\n')))
            ++line_;
    }

    bool endField() {
        if (fieldEnds_.size() >= static_cast<std::size_t>(kCsvMaxFields))
            return fail(csvTooManyFieldsMessage(file_, kCsvMaxFields));
        fieldEnds_.push_back(static_cast<std::uint32_t>(write_));
        fieldStart_ = write_;
        return true;
    }

    void endRow() {
        const std::size_t first = rowEnds_.empty() ? 0 : rowEnds_.back();
        columns_ = std::max(columns_, static_cast<int>(fieldEnds_.size() - first));
        rowEnds_.push_back(static_cast<std::uint32_t>(fieldEnds_.size()));
    }

    bool fail(QString message) {
        fault_ = std::move(message);
        return false;
    }

    const QString &file_;
    QChar separator_;
    qsizetype write_ = 0;
    qsizetype fieldStart_ = 0;
    int line_ = 1;
    int fieldLine_ = 1;
    std::vector<std::uint32_t> fieldEnds_;
    std::vector<std::uint32_t> rowEnds_;
    int columns_ = 0;
    std::optional<QString> fault_;
};

} // namespace

Result<std::unique_ptr<Workbook>> openCsvWorkbook(const QString &file, bool tabs) {
    using R = Result<std::unique_ptr<Workbook>>;
    const QFileInfo info(file);
    if (!info.isFile())
        return R::failure(workbookNotOpenedMessage(file));
    if (info.size() > kMaxBytes)
        return R::failure(csvTooLargeMessage(file, kCsvMaxMegabytes));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return R::failure(workbookNotOpenedMessage(file));
    // The file may have grown since it was measured: read no more than the cap and one byte,
    // in pieces, so that a small file costs no buffer of the cap's size.
    QByteArray bytes;
    bytes.reserve(info.size() + 1);
    while (bytes.size() <= kMaxBytes) {
        const QByteArray piece = in.read(std::min<qint64>(qint64(1) << 20, kMaxBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (in.error() != QFileDevice::NoError)
        return R::failure(textFileUnreadableMessage(file, in.errorString()));
    if (bytes.size() > kMaxBytes)
        return R::failure(csvTooLargeMessage(file, kCsvMaxMegabytes));
    in.close();

    Result<QString> text = decodeImportText(bytes, ZeroCharacter::Kept);
    bytes = QByteArray();
    if (!text)
        return R::failure(textFileUnreadableMessage(file, text.error()));
    const QChar separator = tabs ? QChar(u'\t') : sniffSeparator(*text);
    return FieldSplitter(file, separator).split(std::move(text).value());
}

} // namespace kodrix
