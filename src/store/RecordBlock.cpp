// The compact form of a Record: one allocation holding the row's non-empty values.
//
//   header   16 bytes: one bit per column for "has a non-empty value", "held in UTF-16"
//            and "empty but not null", and the width of the end offsets (1, 2 or 4 bytes)
//   ends     for each non-empty value, the byte offset just past it, counted from the
//            start of the values
//   values   the UTF-16 values first, then the Latin-1 ones, each group in column order;
//            so UTF-16 values are aligned and no padding is needed
#include "store/Record.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kodrix {

namespace {

static_assert(kColumnCount == 37, "the header packs three masks of 37 bits into 16 bytes");
// kColumnMask has the low 37 bits set, one per column; readHeader uses it to cut the nonEmpty and
// wide masks out of words whose upper bits hold other fields.
constexpr std::uint64_t kColumnMask = (std::uint64_t{1} << kColumnCount) - 1;

// The decoded header. build puts a column in at most one of nonEmpty and emptyOnly: Empty slots go
// to emptyOnly, Latin1 and Utf16 slots to nonEmpty. endWidth is 1, 2 or 4, the byte width of each
// entry in the ends array.
struct Masks {
    std::uint64_t nonEmpty = 0;
    std::uint64_t wide = 0;      // a subset of nonEmpty
    std::uint64_t emptyOnly = 0; // not null, but empty
    int endWidth = 1;
};

// word 0: nonEmpty (bits 0-36), emptyOnly bits 0-24 (37-61), end width code (62-63)
// word 1: wide (bits 0-36), emptyOnly bits 25-36 (37-48)
void writeHeader(unsigned char *block, const Masks &masks) {
    // Width codes 0, 1 and 2 stand for 1, 2 and 4 bytes, so readHeader recovers the width as 1 <<
    // code. emptyOnly does not fit beside a 37-bit mask in one word, so its low 25 bits go to word
    // 0 and the other 12 to word 1; column 30, for example, lands in word 1 at bit 37 + 5 = 42.
    const std::uint64_t code = masks.endWidth == 1 ? 0 : masks.endWidth == 2 ? 1 : 2;
    const std::uint64_t words[2] = {
        masks.nonEmpty | ((masks.emptyOnly & 0x1FFFFFF) << 37) | (code << 62),
        masks.wide | ((masks.emptyOnly >> 25) << 37),
    };
    // memcpy assumes nothing about the block's alignment.
    std::memcpy(block, words, sizeof words);
}

Masks readHeader(const unsigned char *block) {
    std::uint64_t words[2];
    std::memcpy(words, block, sizeof words);
    Masks masks;
    masks.nonEmpty = words[0] & kColumnMask;
    masks.wide = words[1] & kColumnMask;
    masks.emptyOnly = ((words[0] >> 37) & 0x1FFFFFF) | (((words[1] >> 37) & 0xFFF) << 25);
    // The top two bits of word 0 hold the width code, so the shift alone isolates it: code 2 gives
    // 1 << 2 = 4.
    masks.endWidth = 1 << (words[0] >> 62);
    return masks;
}

constexpr std::size_t kHeaderSize = 16;

// Bits set in a mask. Written out because without a CPU-specific build flag std::popcount
// becomes a library call, and every read of a value counts bits three times.
inline int bitCount(std::uint64_t n) {
    // A SWAR count: first each pair of bits, then each nibble, then each byte holds its own bit
    // count, and the multiply sums the eight byte counts into the top byte.
    n = n - ((n >> 1) & 0x5555555555555555ULL);
    n = (n & 0x3333333333333333ULL) + ((n >> 2) & 0x3333333333333333ULL);
    n = (n + (n >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((n * 0x0101010101010101ULL) >> 56);
}

// c must be below kColumnCount, so the shift stays inside the 37 column bits.
constexpr std::uint64_t bit(Column c) {
    return std::uint64_t{1} << static_cast<int>(c);
}

// Even, so that UTF-16 values stay aligned after an odd number of one-byte offsets.
std::size_t valuesStart(const Masks &masks) {
    // Example: five non-empty values with 1-byte ends give 16 + 5 = 21, rounded up to 22; four
    // values give 20, which stays as it is.
    return (kHeaderSize + static_cast<std::size_t>(bitCount(masks.nonEmpty) * masks.endWidth) + 1) &
           ~std::size_t{1};
}

// Reads the index-th entry of the ends array in the block's width. Because ends count from the
// first stored value, value i starts at the end of value i-1 (0 for i = 0), and the last end is
// the byte count of all values. memcpy reads the 2- and 4-byte entries in native byte order
// without assuming alignment.
std::size_t endAt(const unsigned char *block, const Masks &masks, int index) {
    const unsigned char *at = block + kHeaderSize + static_cast<std::size_t>(index * masks.endWidth);
    switch (masks.endWidth) {
    case 1:
        return *at;
    case 2: {
        std::uint16_t end;
        std::memcpy(&end, at, sizeof end);
        return end;
    }
    // Covers width 4, the only other width build chooses.
    default: {
        std::uint32_t end;
        std::memcpy(&end, at, sizeof end);
        return end;
    }
    }
}

// The end is narrowed to the width without a check; it fits because build picks the width from the
// total value bytes, and no end exceeds that total.
void writeEnd(unsigned char *block, const Masks &masks, int index, std::size_t end) {
    unsigned char *at = block + kHeaderSize + static_cast<std::size_t>(index * masks.endWidth);
    if (masks.endWidth == 1) {
        *at = static_cast<unsigned char>(end);
    } else if (masks.endWidth == 2) {
        const auto value = static_cast<std::uint16_t>(end);
        std::memcpy(at, &value, sizeof value);
    } else {
        const auto value = static_cast<std::uint32_t>(end);
        std::memcpy(at, &value, sizeof value);
    }
}

// The position of a non-empty value among the stored ones: UTF-16 values first.
int storedIndex(const Masks &masks, Column c) {
    // Example: wide = {2, 5}, nonEmpty = {0, 2, 3, 5} stores columns in the order 2, 5, 0, 3.
    // Column 5 is wide, with one wide column below it, so its index is 1; column 3 is Latin-1, so
    // its index is 2 wide values plus 1 Latin-1 value below it (column 0), which gives 3.
    const std::uint64_t below = bit(c) - 1;
    if (masks.wide & bit(c))
        return bitCount(masks.wide & below);
    return bitCount(masks.wide) + bitCount(masks.nonEmpty & ~masks.wide & below);
}

// Header, ends and padding, plus the last end, which is the byte count of all values. A block with
// no stored values (only empty-but-not-null columns) is just the 16 header bytes, since (16 + 0 +
// 1) & ~1 is 16.
std::size_t blockSize(const unsigned char *block) {
    const Masks masks = readHeader(block);
    const int count = bitCount(masks.nonEmpty);
    return valuesStart(masks) + (count > 0 ? endAt(block, masks, count - 1) : 0);
}

// True when every UTF-16 unit is at most 0xFF, so the text can be kept one byte per character;
// surrogates are above 0xFF, and an empty text fits.
bool fitsLatin1(const char16_t *data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
        if (data[i] > 0xFF)
            return false;
    return true;
}

// ASCII bytes mean the same in UTF-8 and Latin-1, which lets setUtf8 store them without decoding.
bool isAscii(const char *data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

// --- RecordText ---

QString RecordText::toString() const {
    // size_ counts UTF-16 units for a wide text and bytes for a Latin-1 one; either way it is the
    // QString length.
    if (wide_)
        return QString(reinterpret_cast<const QChar *>(data_), size_);
    return QString::fromLatin1(static_cast<const char *>(data_), size_);
}

bool RecordText::startsWith(QStringView text) const {
    if (isNull() || text.isNull()) // QString's rules for null texts
        return visit([&](auto value) { return value.startsWith(text); });
    // size_ counts characters in both encodings, so a longer text cannot be a prefix.
    if (text.size() > size_)
        return false;
    // Both sides are UTF-16 here, so the prefix is compared as raw memory, two bytes per unit.
    if (wide_)
        return std::memcmp(data_, text.utf16(), static_cast<std::size_t>(text.size()) * 2) == 0;
    // A Latin-1 byte's value is its Unicode code point, so each byte is compared with the unit
    // directly; a unit above 0xFF never matches.
    const auto *bytes = static_cast<const unsigned char *>(data_);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (bytes[i] != text[i].unicode())
            return false;
    return true;
}

bool RecordText::contains(QStringView text, Qt::CaseSensitivity sensitivity) const {
    // Only a case-insensitive search in a one-byte value needs the checks below; every other case
    // goes to Qt's own search on the value's view.
    if (wide_ || sensitivity == Qt::CaseSensitive)
        return visit([&](auto value) { return value.contains(text, sensitivity); });
    // A one-byte value ignoring case: Qt folds the case of a Latin-1 text within Latin-1 only,
    // QString by Unicode, where a few other characters fold onto Latin-1 ones ("Ÿ" onto "ÿ",
    // "Μ" with "µ" onto "μ"). A searched text with such a character is compared as QString
    // does; one with a character no Latin-1 character folds with is in no one-byte value.
    bool latin1 = true;
    for (QChar c : text) {
        if (c.unicode() <= 0xff)
            continue;
        const char16_t folded = c.toCaseFolded().unicode();
        if (folded > 0xff && folded != u'\u03bc')
            return false;
        latin1 = false;
    }
    // A text made only of Latin-1 characters keeps latin1 set and is searched in the one-byte view
    // without converting the value; an empty text does too, since the loop does not run. Any
    // character above 0xFF that passed the check forces a conversion to QString.
    if (!latin1)
        return toString().contains(text, Qt::CaseInsensitive);
    return visit([&](auto value) { return value.contains(text, Qt::CaseInsensitive); });
}

int RecordText::compare(const RecordText &other) const {
    // The nested visit pairs the two views in whatever encodings they hold, so a Latin-1 value and
    // a UTF-16 value compare through the views' own compare.
    return visit([&](auto value) { return other.visit([&](auto theirs) { return value.compare(theirs); }); });
}

bool RecordText::operator==(const RecordText &other) const {
    // Unequal sizes settle the answer without a comparison; size_ counts characters in either
    // encoding.
    return size_ == other.size_ && compare(other) == 0;
}

bool RecordText::operator==(QStringView text) const {
    return size_ == text.size() && visit([&](auto value) { return value.compare(text) == 0; });
}

// --- Record ---

Record::Record(const Record &other) {
    // A copy always gets a block of its own from new[], without the borrowed flag, even when the
    // source lives in an arena, so the copy does not depend on that arena.
    if (const unsigned char *source = other.block()) {
        const std::size_t size = blockSize(source);
        auto *copy = new unsigned char[size];
        std::memcpy(copy, source, size);
        block_ = reinterpret_cast<std::uintptr_t>(copy);
    }
}

// Copies into a temporary and move-assigns it, so the move assignment releases the old block.
Record &Record::operator=(const Record &other) {
    if (this != &other)
        *this = Record(other);
    return *this;
}

Record &Record::operator=(Record &&other) noexcept {
    if (this != &other) {
        // The old block is freed (unless borrowed) before taking the other's, and the other is
        // left with 0 so it no longer refers to the block.
        release();
        block_ = std::exchange(other.block_, 0);
    }
    return *this;
}

void Record::release() {
    // A borrowed block lies inside a RecordArena chunk and goes away with that chunk, never here.
    if (block_ && !(block_ & kBorrowed))
        delete[] reinterpret_cast<unsigned char *>(block_);
    block_ = 0;
}

// Bump allocation from 1 MiB chunks; blocks are never freed one by one. A block that does not fit
// in what is left of the current chunk opens a new one, and the tail of the old chunk goes unused;
// a block over 1 MiB gets a chunk of exactly its size. Example: with 1 MiB - 10 bytes used, a
// 21-byte block rounds to 22 and opens a new chunk.
unsigned char *RecordArena::allocate(std::size_t size) {
    constexpr std::size_t kChunk = 1 << 20;
    size = (size + 1) & ~std::size_t{1}; // the next block starts on an even address too
    if (used_ + size > capacity_) {
        capacity_ = std::max(kChunk, size);
        chunks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(capacity_));
        used_ = 0;
    }
    unsigned char *at = chunks_.back().get() + used_;
    used_ += size;
    return at;
}

RecordText Record::text(Column c) const {
    const unsigned char *block = this->block();
    if (!block)
        return {};
    const Masks masks = readHeader(block);
    // Without a stored value the column is either empty but not null, returned as an empty
    // non-null Latin-1 text, or null.
    if (!(masks.nonEmpty & bit(c)))
        return (masks.emptyOnly & bit(c)) ? RecordText::latin1("", 0) : RecordText();
    const int index = storedIndex(masks, c);
    const std::size_t begin = index == 0 ? 0 : endAt(block, masks, index - 1);
    const std::size_t end = endAt(block, masks, index);
    const unsigned char *values = block + valuesStart(masks);
    // A UTF-16 length is in units, half the byte span.
    if (masks.wide & bit(c))
        return RecordText::utf16(reinterpret_cast<const char16_t *>(values + begin),
                                 static_cast<qsizetype>((end - begin) / 2));
    return RecordText::latin1(reinterpret_cast<const char *>(values + begin),
                              static_cast<qsizetype>(end - begin));
}

// Decodes every column in one pass. Rather than calling storedIndex per column, it walks the ends
// array in stored order, which the two loops below follow. Columns it never touches stay
// default-constructed, which is what text() returns for null.
std::array<RecordText, kColumnCount> Record::texts() const {
    std::array<RecordText, kColumnCount> texts;
    const unsigned char *block = this->block();
    if (!block)
        return texts;
    const Masks masks = readHeader(block);
    // empty &= empty - 1 clears the lowest set bit, and countr_zero of what remains gives the next
    // column.
    for (std::uint64_t empty = masks.emptyOnly; empty; empty &= empty - 1)
        texts[static_cast<std::size_t>(std::countr_zero(empty))] = RecordText::latin1("", 0);
    const unsigned char *values = block + valuesStart(masks);
    std::size_t begin = 0;
    int index = 0;
    // The stored values in their order: the UTF-16 ones, then the Latin-1 ones.
    for (std::uint64_t wide = masks.wide; wide; wide &= wide - 1) {
        const std::size_t end = endAt(block, masks, index++);
        texts[static_cast<std::size_t>(std::countr_zero(wide))] = RecordText::utf16(
            reinterpret_cast<const char16_t *>(values + begin), static_cast<qsizetype>((end - begin) / 2));
        begin = end;
    }
    for (std::uint64_t narrow = masks.nonEmpty & ~masks.wide; narrow; narrow &= narrow - 1) {
        const std::size_t end = endAt(block, masks, index++);
        texts[static_cast<std::size_t>(std::countr_zero(narrow))] = RecordText::latin1(
            reinterpret_cast<const char *>(values + begin), static_cast<qsizetype>(end - begin));
        begin = end;
    }
    return texts;
}

bool Record::isNull(Column c) const {
    // A record without a block has every column null.
    if (!block_)
        return true;
    const Masks masks = readHeader(block());
    return !((masks.nonEmpty | masks.emptyOnly) & bit(c));
}

QString Record::operator[](Column c) const {
    const RecordText value = text(c);
    // Keeps the null/empty distinction: QString() for null, a non-null empty string for a column
    // set to empty.
    if (value.isEmpty())
        return value.isNull() ? QString() : QStringLiteral("");
    return value.toString();
}

void Record::set(Column c, QStringView value) {
    // Rebuilds the whole block. The builder copies every value, and value itself, into its scratch
    // buffer before *this is replaced, so value may view into this record's own block. The result
    // is always an owned block from new[].
    RecordBuilder builder;
    builder.setFrom(*this);
    builder.set(c, value);
    *this = builder.build();
}

void Record::setNull(Column c) {
    set(c, QStringView());
}

bool Record::operator==(const Record &other) const {
    // Stops at the first column whose texts differ.
    for (int c = 0; c < kColumnCount; ++c)
        if (!(text(static_cast<Column>(c)) == other.text(static_cast<Column>(c))))
            return false;
    return true;
}

std::size_t Record::heapSize() const {
    return block_ ? blockSize(block()) : 0;
}

Record::Field &Record::Field::operator=(const QString &value) {
    // Assigning through a field rebuilds the whole record via set.
    record_.set(column_, value);
    return *this;
}

// --- RecordBuilder ---

RecordBuilder::RecordBuilder() {
    // A row whose values total up to 256 bytes does not grow the scratch buffer.
    scratch_.reserve(256);
}

void RecordBuilder::clear() {
    slots_.fill({});
    scratch_.clear();
}

void RecordBuilder::setNull(Column c) {
    // Only the slot is reset; bytes stored earlier for the column stay in scratch_, unreferenced,
    // until clear().
    slots_[static_cast<size_t>(c)] = {};
}

void RecordBuilder::storeLatin1(Column c, const char *data, qsizetype size) {
    // Appends the bytes to scratch_ and points the slot at them; setting a column twice appends
    // again and leaves the earlier bytes unreferenced. A size of 0 marks the column empty but not
    // null.
    Slot &slot = slots_[static_cast<size_t>(c)];
    slot.state = size == 0 ? Slot::State::Empty : Slot::State::Latin1;
    slot.offset = static_cast<qsizetype>(scratch_.size());
    slot.bytes = size;
    scratch_.insert(scratch_.end(), data, data + size);
}

void RecordBuilder::storeUtf16(Column c, const char16_t *data, qsizetype size) {
    // A text whose units all fit in one byte is stored narrowed, so a value is held as UTF-16 only
    // when it has a character above U+00FF; for example, "café" takes four bytes instead of eight.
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
    // Raw UTF-16 units in native byte order, two bytes each.
    slot.bytes = size * 2;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    scratch_.insert(scratch_.end(), bytes, bytes + size * 2);
}

void RecordBuilder::set(Column c, QStringView value) {
    // A null view clears the column; an empty non-null view makes it empty but not null.
    if (value.isNull())
        setNull(c);
    else
        storeUtf16(c, reinterpret_cast<const char16_t *>(value.utf16()), value.size());
}

void RecordBuilder::setUtf8(Column c, const char *data, qsizetype size) {
    // Anything not pure ASCII is decoded and handed to storeUtf16, which still narrows it when it
    // can: the two UTF-8 bytes of "é" become one Latin-1 byte.
    if (isAscii(data, size)) {
        storeLatin1(c, data, size);
        return;
    }
    const QString decoded = QString::fromUtf8(data, size);
    storeUtf16(c, reinterpret_cast<const char16_t *>(decoded.utf16()), decoded.size());
}

void RecordBuilder::setFrom(const Record &record) {
    // Cleared first, so no value from an earlier use of the builder survives.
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
                // The view's type gives the encoding: a QStringView is UTF-16; any other view
                // holds Latin-1 bytes.
                if constexpr (std::is_same_v<decltype(view), QStringView>)
                    storeUtf16(column, reinterpret_cast<const char16_t *>(view.utf16()), view.size());
                else
                    storeLatin1(column, view.data(), view.size());
            });
    }
}

Record RecordBuilder::build() const {
    // Without an arena the block comes from new[] and is owned by the record.
    return build(nullptr);
}

Record RecordBuilder::build(RecordArena &arena) const {
    // The record borrows a block that lives until the arena is cleared.
    return build(&arena);
}

Record RecordBuilder::build(RecordArena *arena) const {
    // The first pass builds the masks and sums the bytes of the stored values.
    Masks masks;
    std::size_t valueBytes = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        const Slot &slot = slots_[static_cast<size_t>(c)];
        const auto column = static_cast<Column>(c);
        switch (slot.state) {
        case Slot::State::Null:
            break;
        case Slot::State::Empty:
            masks.emptyOnly |= bit(column);
            break;
        case Slot::State::Utf16:
            masks.wide |= bit(column);
            [[fallthrough]];
        case Slot::State::Latin1:
            masks.nonEmpty |= bit(column);
            valueBytes += static_cast<std::size_t>(slot.bytes);
            break;
        }
    }
    // A record whose columns are all null gets no block at all.
    if ((masks.nonEmpty | masks.emptyOnly) == 0)
        return Record();
    // The largest end equals the total value bytes, so the width is chosen from that total: 300
    // bytes, for example, need 2-byte ends.
    masks.endWidth = valueBytes <= 0xFF ? 1 : valueBytes <= 0xFFFF ? 2 : 4;

    const std::size_t start = valuesStart(masks);
    unsigned char *block =
        arena ? arena->allocate(start + valueBytes) : new unsigned char[start + valueBytes];
    writeHeader(block, masks);
    unsigned char *values = block + start;
    std::size_t at = 0;
    int index = 0;
    // The second pass copies values in the order storedIndex and texts() assume: all UTF-16 values
    // in column order, then all Latin-1 ones; each end written is the running total.
    for (const bool wide : {true, false}) {
        for (int c = 0; c < kColumnCount; ++c) {
            const Slot &slot = slots_[static_cast<size_t>(c)];
            if (slot.state != (wide ? Slot::State::Utf16 : Slot::State::Latin1))
                continue;
            std::memcpy(values + at, scratch_.data() + slot.offset, static_cast<std::size_t>(slot.bytes));
            at += static_cast<std::size_t>(slot.bytes);
            writeEnd(block, masks, index++, at);
        }
    }
    // The flag marks an arena block as borrowed, so release() leaves it alone.
    return Record(block, arena != nullptr);
}

} // namespace kodrix
