// The compact form of a Record: one allocation holding the row's non-empty values.
//
//   header   three masks of 64 bits, one bit per column: not null, not empty, UTF-16;
//            bit 63 of the third says the end offsets below take 32 bits (else 16)
//   ends     for each non-empty value in column order, the byte offset just past it,
//            counted from the start of the values
//   values   Latin-1 or UTF-16 bytes; every value starts on an even offset, so that
//            UTF-16 values are aligned
#include "store/Record.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kodrix {

namespace {

struct Header {
    std::uint64_t nonNull;
    std::uint64_t nonEmpty;
    std::uint64_t wide;
};
constexpr std::uint64_t kWideEnds = std::uint64_t{1} << 63;
static_assert(kColumnCount < 63);

constexpr std::uint64_t bit(Column c) { return std::uint64_t{1} << static_cast<int>(c); }
constexpr std::size_t roundUp2(std::size_t n) { return (n + 1) & ~std::size_t{1}; }

Header headerOf(const unsigned char *block) {
    Header header;
    std::memcpy(&header, block, sizeof header);
    return header;
}

std::size_t endSize(const Header &header) { return (header.wide & kWideEnds) ? 4 : 2; }

std::size_t valuesStart(const Header &header) {
    return sizeof(Header) + static_cast<std::size_t>(std::popcount(header.nonEmpty)) * endSize(header);
}

// The end offset of the index-th non-empty value.
std::size_t endAt(const unsigned char *block, const Header &header, int index) {
    const unsigned char *at = block + sizeof(Header) + static_cast<std::size_t>(index) * endSize(header);
    if (header.wide & kWideEnds) {
        std::uint32_t end;
        std::memcpy(&end, at, sizeof end);
        return end;
    }
    std::uint16_t end;
    std::memcpy(&end, at, sizeof end);
    return end;
}

std::size_t blockSize(const unsigned char *block) {
    const Header header = headerOf(block);
    const int count = std::popcount(header.nonEmpty);
    return valuesStart(header) + (count > 0 ? endAt(block, header, count - 1) : 0);
}

bool fitsLatin1(const char16_t *data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
        if (data[i] > 0xFF)
            return false;
    return true;
}

bool isAscii(const char *data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

// --- RecordText ---

QString RecordText::toString() const {
    if (wide_)
        return QString(reinterpret_cast<const QChar *>(data_), size_);
    return QString::fromLatin1(static_cast<const char *>(data_), size_);
}

bool RecordText::startsWith(QStringView text) const {
    return visit([&](auto value) { return value.startsWith(text); });
}

bool RecordText::contains(QStringView text) const {
    return visit([&](auto value) { return value.contains(text, Qt::CaseSensitive); });
}

int RecordText::compare(const RecordText &other) const {
    return visit([&](auto value) { return other.visit([&](auto theirs) { return value.compare(theirs); }); });
}

bool RecordText::operator==(const RecordText &other) const { return size_ == other.size_ && compare(other) == 0; }

bool RecordText::operator==(QStringView text) const {
    return size_ == text.size() && visit([&](auto value) { return value.compare(text) == 0; });
}

// --- Record ---

Record::Record(const Record &other) {
    if (other.block_) {
        const std::size_t size = blockSize(other.block_.get());
        block_ = std::make_unique_for_overwrite<unsigned char[]>(size);
        std::memcpy(block_.get(), other.block_.get(), size);
    }
}

Record &Record::operator=(const Record &other) {
    if (this != &other)
        *this = Record(other);
    return *this;
}

RecordText Record::text(Column c) const {
    if (!block_)
        return {};
    const Header header = headerOf(block_.get());
    if (!(header.nonEmpty & bit(c)))
        return {};
    const int index = std::popcount(header.nonEmpty & (bit(c) - 1));
    const std::size_t begin = index == 0 ? 0 : roundUp2(endAt(block_.get(), header, index - 1));
    const std::size_t end = endAt(block_.get(), header, index);
    const unsigned char *values = block_.get() + valuesStart(header);
    if (header.wide & bit(c))
        return RecordText::utf16(reinterpret_cast<const char16_t *>(values + begin),
                                 static_cast<qsizetype>((end - begin) / 2));
    return RecordText::latin1(reinterpret_cast<const char *>(values + begin), static_cast<qsizetype>(end - begin));
}

bool Record::isNull(Column c) const { return !block_ || !(headerOf(block_.get()).nonNull & bit(c)); }

QString Record::operator[](Column c) const {
    const RecordText value = text(c);
    if (value.isEmpty())
        return isNull(c) ? QString() : QStringLiteral("");
    return value.toString();
}

void Record::set(Column c, QStringView value) {
    RecordBuilder builder;
    builder.setFrom(*this);
    builder.set(c, value);
    *this = builder.build();
}

void Record::setNull(Column c) { set(c, QStringView()); }

bool Record::operator==(const Record &other) const {
    for (int c = 0; c < kColumnCount; ++c)
        if (!(text(static_cast<Column>(c)) == other.text(static_cast<Column>(c))))
            return false;
    return true;
}

std::size_t Record::heapSize() const { return block_ ? blockSize(block_.get()) : 0; }

Record::Field &Record::Field::operator=(const QString &value) {
    record_.set(column_, value);
    return *this;
}

// --- RecordBuilder ---

RecordBuilder::RecordBuilder() { scratch_.reserve(256); }

void RecordBuilder::clear() {
    slots_.fill({});
    scratch_.clear();
}

void RecordBuilder::setNull(Column c) { slots_[static_cast<size_t>(c)] = {}; }

void RecordBuilder::storeLatin1(Column c, const char *data, qsizetype size) {
    Slot &slot = slots_[static_cast<size_t>(c)];
    slot.state = size == 0 ? Slot::State::Empty : Slot::State::Latin1;
    slot.offset = static_cast<qsizetype>(scratch_.size());
    slot.bytes = size;
    scratch_.insert(scratch_.end(), data, data + size);
}

void RecordBuilder::storeUtf16(Column c, const char16_t *data, qsizetype size) {
    if (fitsLatin1(data, size)) {
        Slot &slot = slots_[static_cast<size_t>(c)];
        slot.state = size == 0 ? Slot::State::Empty : Slot::State::Latin1;
        slot.offset = static_cast<qsizetype>(scratch_.size());
        slot.bytes = size;
        for (qsizetype i = 0; i < size; ++i)
            scratch_.push_back(static_cast<unsigned char>(data[i]));
        return;
    }
    Slot &slot = slots_[static_cast<size_t>(c)];
    slot.state = Slot::State::Utf16;
    slot.offset = static_cast<qsizetype>(scratch_.size());
    slot.bytes = size * 2;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    scratch_.insert(scratch_.end(), bytes, bytes + size * 2);
}

void RecordBuilder::set(Column c, QStringView value) {
    if (value.isNull())
        setNull(c);
    else
        storeUtf16(c, reinterpret_cast<const char16_t *>(value.utf16()), value.size());
}

void RecordBuilder::setUtf8(Column c, const char *data, qsizetype size) {
    if (isAscii(data, size)) {
        storeLatin1(c, data, size);
        return;
    }
    const QString decoded = QString::fromUtf8(data, size);
    storeUtf16(c, reinterpret_cast<const char16_t *>(decoded.utf16()), decoded.size());
}

void RecordBuilder::setFrom(const Record &record) {
    clear();
    for (int c = 0; c < kColumnCount; ++c) {
        const auto column = static_cast<Column>(c);
        if (record.isNull(column))
            continue;
        const RecordText value = record.text(column);
        if (value.isEmpty())
            storeLatin1(column, "", 0);
        else
            value.visit([&](auto view) {
                if constexpr (std::is_same_v<decltype(view), QStringView>)
                    storeUtf16(column, reinterpret_cast<const char16_t *>(view.utf16()), view.size());
                else
                    storeLatin1(column, view.data(), view.size());
            });
    }
}

Record RecordBuilder::build() const {
    Header header{0, 0, 0};
    std::size_t valueBytes = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        const Slot &slot = slots_[static_cast<size_t>(c)];
        const auto column = static_cast<Column>(c);
        if (slot.state == Slot::State::Null)
            continue;
        header.nonNull |= bit(column);
        if (slot.state == Slot::State::Empty)
            continue;
        header.nonEmpty |= bit(column);
        if (slot.state == Slot::State::Utf16)
            header.wide |= bit(column);
        valueBytes = roundUp2(valueBytes) + static_cast<std::size_t>(slot.bytes);
    }
    if (header.nonNull == 0)
        return Record();
    if (valueBytes > 0xFFFF)
        header.wide |= kWideEnds;

    const std::size_t start = valuesStart(header);
    auto block = std::make_unique_for_overwrite<unsigned char[]>(start + valueBytes);
    std::memcpy(block.get(), &header, sizeof header);
    unsigned char *ends = block.get() + sizeof(Header);
    unsigned char *values = block.get() + start;
    std::size_t at = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        const Slot &slot = slots_[static_cast<size_t>(c)];
        if (slot.state != Slot::State::Latin1 && slot.state != Slot::State::Utf16)
            continue;
        if (at % 2)
            values[at++] = 0; // padding before the next value
        std::memcpy(values + at, scratch_.data() + slot.offset, static_cast<std::size_t>(slot.bytes));
        at += static_cast<std::size_t>(slot.bytes);
        if (header.wide & kWideEnds) {
            const auto end = static_cast<std::uint32_t>(at);
            std::memcpy(ends, &end, sizeof end);
            ends += sizeof end;
        } else {
            const auto end = static_cast<std::uint16_t>(at);
            std::memcpy(ends, &end, sizeof end);
            ends += sizeof end;
        }
    }
    return Record(std::move(block));
}

} // namespace kodrix
