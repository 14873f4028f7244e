#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kodrix {

// The columns of table `list`, in table order. Every value is held as text.
enum class Column {
    id,
    mainid,
    wenben,
    xingming,
    cardname,
    nickname,
    gongsi,
    zhiwei,
    dianhua,
    worktel,
    hometel,
    cell,
    workfax,
    homefax,
    workaddr,
    homeaddr,
    qq,
    email,
    dizhi,
    gerenzhuye,
    wangzhi,
    shoujihaoma,
    xinxi,
    zhanghao,
    mima,
    jiamileixing,
    filename,
    chuanzhi1,
    chuanzhi2,
    chuanzhi3,
    chuanzhi4,
    chuanzhi5,
    chuanzhi6,
    chuanzhi7,
    chuanzhi8,
    chuanzhi9,
    chuanzhi10,
};

inline constexpr int kColumnCount = static_cast<int>(Column::chuanzhi10) + 1;

struct ColumnInfo {
    Column column;
    const char *name;  // column name in the database
    const char *title; // grid title shown to the user; empty when the column is not shown
};

// All columns in table order.
std::span<const ColumnInfo> allColumns();
const ColumnInfo &columnInfo(Column column);
QString columnName(Column column);
QString columnTitle(Column column);
std::optional<Column> columnByName(const QString &name);

// The pass-through column `chuanzhi<n>` for n in 1..10.
Column passThroughColumn(int n);

// The text of one value inside a Record, without a copy: Latin-1 when every character of it
// fits in one byte, else UTF-16. Valid while the record is neither changed nor destroyed.
class RecordText {
  public:
    RecordText() = default;
    static RecordText latin1(const char *data, qsizetype size) { return {data, size, false}; }
    static RecordText utf16(const char16_t *data, qsizetype size) { return {data, size, true}; }

    bool isEmpty() const { return size_ == 0; }
    // A null value, as opposed to an empty one; views and searches keep QString's rules.
    bool isNull() const { return data_ == nullptr; }
    qsizetype size() const { return size_; }
    QString toString() const;

    // Calls `f` with the value as a QLatin1StringView or a QStringView.
    template <typename F> decltype(auto) visit(F &&f) const {
        if (wide_)
            return f(QStringView(static_cast<const char16_t *>(data_), size_));
        return f(QLatin1StringView(static_cast<const char *>(data_), size_));
    }

    // The code unit at `i` (0 <= i < size()).
    char16_t at(qsizetype i) const {
        return wide_ ? static_cast<const char16_t *>(data_)[i]
                     : static_cast<char16_t>(static_cast<const unsigned char *>(data_)[i]);
    }

    bool startsWith(QStringView text) const;
    bool contains(QStringView text, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) const;
    // Compares by UTF-16 code units, as QString does.
    int compare(const RecordText &other) const;
    bool operator==(const RecordText &other) const;
    bool operator==(QStringView text) const;

  private:
    RecordText(const void *data, qsizetype size, bool wide) : data_(data), size_(size), wide_(wide) {}
    const void *data_ = nullptr;
    qsizetype size_ = 0;
    bool wide_ = false;
};

// One row of table `list`: one QR code to make. The row is held compactly: its non-empty
// values share one allocation, each in Latin-1 when it fits there and in UTF-16 otherwise,
// so an empty column costs nothing. A null value and an empty one are told apart, as the
// table does. Reading a value by `[]` gives a copy; text() reads it in place.
class Record {
  public:
    class Field;

    Record() = default;
    Record(const Record &other); // the copy always owns its values
    Record &operator=(const Record &other);
    Record(Record &&other) noexcept : block_(std::exchange(other.block_, 0)) {}
    Record &operator=(Record &&other) noexcept;
    ~Record() { release(); }

    // The value as a QString: null for a null value.
    QString operator[](Column c) const;
    Field operator[](Column c);

    RecordText text(Column c) const;
    // Every value, in column order: what text() gives for each column, read in one pass.
    std::array<RecordText, kColumnCount> texts() const;
    bool isNull(Column c) const;
    // Replaces one value; the other values stay as they are.
    void set(Column c, QStringView value);
    void setNull(Column c);

    // Values compare as QString does: a null value equals an empty one.
    bool operator==(const Record &other) const;

    // Bytes held by the values (the allocation), without the Record itself.
    std::size_t heapSize() const;

  private:
    friend class RecordBuilder;
    // The lowest bit of block_ marks values that live in a RecordArena (blocks start on even
    // addresses); others were allocated for this record alone.
    static constexpr std::uintptr_t kBorrowed = 1;
    Record(unsigned char *block, bool borrowed)
        : block_(reinterpret_cast<std::uintptr_t>(block) | (borrowed ? kBorrowed : 0)) {}
    const unsigned char *block() const {
        return reinterpret_cast<const unsigned char *>(block_ & ~kBorrowed);
    }
    void release();
    std::uintptr_t block_ = 0; // 0 when every value is null
};

// Storage for many records' values, in large chunks: records built into it cost no
// allocation of their own. The arena must outlive them; copies of them own their values.
class RecordArena {
  public:
    unsigned char *allocate(std::size_t size);
    void clear() {
        chunks_.clear();
        used_ = capacity_ = 0;
    }
    bool isEmpty() const { return chunks_.empty(); }

  private:
    std::vector<std::unique_ptr<unsigned char[]>> chunks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

// Writes and reads one value of a non-const Record: `record[c] = text`.
class Record::Field {
  public:
    Field &operator=(const QString &value);
    Field &operator=(QStringView value) { return *this = value.toString(); }
    Field &operator=(const char16_t *value) { return *this = QStringView(value); }
    Field &operator=(const Field &other) { return *this = QString(other); }
    operator QString() const { return record_.text(column_).toString(); }
    QString toString() const { return *this; }
    bool isEmpty() const { return record_.text(column_).isEmpty(); }
    friend bool operator==(const Field &a, const QString &b) { return QString(a) == b; }

  private:
    friend class Record;
    Field(Record &record, Column column) : record_(record), column_(column) {}
    Record &record_;
    Column column_;
};

inline Record::Field Record::operator[](Column c) {
    return Field(*this, c);
}

// Gathers the values of one row, in any order, and makes the compact Record of them in one
// allocation. Reused from row to row, so that reading many rows allocates little besides
// the records themselves.
class RecordBuilder {
  public:
    RecordBuilder();
    void clear();
    void set(Column c, QStringView value); // a null view gives a null value
    void setUtf8(Column c, const char *data, qsizetype size);
    void setNull(Column c);
    void setFrom(const Record &record);
    Record build() const;
    // The same record with its values in `arena`.
    Record build(RecordArena &arena) const;

  private:
    struct Slot {
        enum class State : unsigned char { Null, Empty, Latin1, Utf16 } state = State::Null;
        qsizetype offset = 0; // into scratch_, in bytes
        qsizetype bytes = 0;
    };
    Record build(RecordArena *arena) const;
    void storeLatin1(Column c, const char *data, qsizetype size);
    void storeUtf16(Column c, const char16_t *data, qsizetype size);

    std::array<Slot, kColumnCount> slots_;
    std::vector<unsigned char> scratch_;
};

} // namespace kodrix
