// The block writer leans on libjpeg for everything that decides a byte: the markers are those
// libjpeg writes for a small picture, with the size put in; the Huffman codes are read from
// those markers; a block's quantised coefficients are what libjpeg makes of that block when it
// encodes a strip of new blocks (with 4:4:4 sampling every 8 × 8 block is coded on its own, and
// a block cut by the right or bottom edge is filled by repeating its last column and row, as
// libjpeg fills it). What is left here is the baseline Huffman coding of those coefficients.
#include "picture/BlockJpeg.h"

#include "picture/JpegCodec.h"
#include "picture/JpegErrors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kodrix::jpeg {
namespace {

constexpr int kBlockSide = 8;
constexpr int kBlockPixels = kBlockSide * kBlockSide;
constexpr int kComponents = 3;
// The cache is emptied before a picture once it holds this many blocks (about 4 MB).
constexpr std::size_t kCacheBlocks = 8192;
// New blocks in one strip handed to libjpeg: the strip's width in blocks.
constexpr int kStripBlocks = 512;

// The natural (row by row) place of each coefficient in zig-zag order.
constexpr std::array<std::uint8_t, kBlockPixels> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct HuffmanCodes {
    std::array<std::uint32_t, 256> code{};
    std::array<std::uint8_t, 256> length{};
};

// What every file shares: the markers up to and including the start of scan, where the
// picture's height and width go in them, and the Huffman codes of each component.
struct FileFrame {
    QByteArray header;
    int sizeAt = -1;
    std::array<HuffmanCodes, kComponents> dc;
    std::array<HuffmanCodes, kComponents> ac;
    bool valid = false;
};

int be16(const QByteArray &bytes, int at) {
    return (static_cast<std::uint8_t>(bytes[at]) << 8) | static_cast<std::uint8_t>(bytes[at + 1]);
}

// The codes of one table (bits per length, then the symbols), assigned as the standard does.
HuffmanCodes codesOf(const std::uint8_t *counts, const std::uint8_t *symbols) {
    HuffmanCodes codes;
    std::uint32_t code = 0;
    int next = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < counts[length - 1]; ++i, ++next) {
            codes.code[symbols[next]] = code++;
            codes.length[symbols[next]] = static_cast<std::uint8_t>(length);
        }
        code <<= 1;
    }
    return codes;
}

// Reads the frame from a file libjpeg wrote; invalid when it is not laid out as expected.
FileFrame frameOf(const QByteArray &file) {
    FileFrame frame;
    std::array<std::array<HuffmanCodes, 4>, 2> tables{}; // [class][id]
    std::array<int, kComponents> ids{};
    int at = 2;
    while (at + 4 <= file.size() && static_cast<std::uint8_t>(file[at]) == 0xFF) {
        const int marker = static_cast<std::uint8_t>(file[at + 1]);
        const int length = be16(file, at + 2);
        const int data = at + 4;
        const int end = at + 2 + length;
        if (end > file.size())
            return frame;
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(file.constData());
        if (marker == 0xC0) { // baseline frame: precision, height, width, components
            if (bytes[data + 5] != kComponents)
                return frame;
            frame.sizeAt = data + 1;
            for (int c = 0; c < kComponents; ++c)
                ids[c] = bytes[data + 6 + 3 * c];
        } else if (marker == 0xC4) {
            for (int p = data; p + 17 <= end;) {
                const int tableClass = bytes[p] >> 4;
                const int id = bytes[p] & 0x0F;
                int symbols = 0;
                for (int i = 1; i <= 16; ++i)
                    symbols += bytes[p + i];
                if (tableClass > 1 || id > 3 || p + 17 + symbols > end)
                    return frame;
                tables[tableClass][id] = codesOf(bytes + p + 1, bytes + p + 17);
                p += 17 + symbols;
            }
        } else if (marker == 0xDA) {
            if (bytes[data] != kComponents || frame.sizeAt < 0)
                return frame;
            for (int c = 0; c < kComponents; ++c) {
                if (bytes[data + 1 + 2 * c] != ids[c])
                    return frame;
                const int selectors = bytes[data + 2 + 2 * c];
                frame.dc[c] = tables[0][(selectors >> 4) & 3];
                frame.ac[c] = tables[1][selectors & 3];
            }
            frame.header = file.left(end);
            frame.valid = true;
            return frame;
        }
        at = end;
    }
    return frame;
}

const FileFrame &fileFrame() {
    static const FileFrame frame = [] {
        QImage small(kBlockSide, kBlockSide, QImage::Format_RGB32);
        small.fill(Qt::white);
        return frameOf(encode(small));
    }();
    return frame;
}

// One Huffman code with its value bits, at most 32 bits together.
struct Bits {
    std::uint32_t bits;
    std::uint32_t length;
};

struct CachedBlock {
    std::array<std::int16_t, kComponents> dc{};
    std::array<std::uint32_t, kComponents> first{}; // into BlockCache::ac
    std::array<std::uint16_t, kComponents> count{};
    std::uint32_t acLength = 0; // all components' AC bits
    std::uint32_t pending = 0;  // the picture that asked for its coefficients, or 0 once known
};

// The distinct blocks one thread has seen, keyed by their 64 pixels.
class BlockCache {
  public:
    std::vector<CachedBlock> blocks;
    std::vector<Bits> ac;
    std::uint32_t picture = 0;

    void clear() {
        blocks.clear();
        ac.clear();
        keys_.clear();
        std::fill(slots_.begin(), slots_.end(), -1);
    }

    const std::uint32_t *pixels(int block) const { return keys_.data() + std::size_t(block) * kBlockPixels; }

    // The block with these pixels; a new one (pending) when it was not there.
    int find(const std::uint32_t *pixels, bool &added) {
        if (blocks.size() * 2 >= slots_.size())
            grow();
        const std::uint64_t hash = hashOf(pixels);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const int block = slots_[slot];
            if (block < 0) {
                slots_[slot] = static_cast<int>(blocks.size());
                keys_.insert(keys_.end(), pixels, pixels + kBlockPixels);
                hashes_.resize(blocks.size() + 1);
                hashes_.back() = hash;
                blocks.emplace_back();
                added = true;
                return slots_[slot];
            }
            if (hashes_[std::size_t(block)] == hash &&
                std::memcmp(this->pixels(block), pixels, kBlockPixels * sizeof(std::uint32_t)) == 0) {
                added = false;
                return block;
            }
        }
    }

  private:
    // Four independent lanes, so that the multiplications do not wait on each other.
    static std::uint64_t hashOf(const std::uint32_t *pixels) {
        std::uint64_t lanes[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                                  0x082EFA98EC4E6C89ULL};
        for (int i = 0; i < kBlockPixels; i += 8) {
            for (int lane = 0; lane < 4; ++lane) {
                std::uint64_t word;
                std::memcpy(&word, pixels + i + 2 * lane, sizeof word);
                lanes[lane] = std::rotl((lanes[lane] ^ word) * 0x9E3779B97F4A7C15ULL, 29);
            }
        }
        const std::uint64_t hash =
            (lanes[0] ^ std::rotl(lanes[1], 16)) + (lanes[2] ^ std::rotl(lanes[3], 32));
        return hash ^ (hash >> 29);
    }

    void grow() {
        slots_.assign(std::max<std::size_t>(1024, slots_.size() * 2), -1);
        hashes_.resize(blocks.size());
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t block = 0; block < blocks.size(); ++block) {
            std::size_t slot = hashes_[block] & mask;
            while (slots_[slot] >= 0)
                slot = (slot + 1) & mask;
            slots_[slot] = static_cast<int>(block);
        }
    }

    std::vector<std::uint32_t> keys_;
    std::vector<std::uint64_t> hashes_;
    std::vector<int> slots_;
};

thread_local BlockCache tCache;

// The block at (bx, by), with the right and bottom edges repeated past the picture; alpha is
// set, as libjpeg reads no alpha.
void gatherBlock(const QImage &picture, int bx, int by, std::uint32_t *out) {
    const int x0 = bx * kBlockSide;
    const int inside = std::min(kBlockSide, picture.width() - x0);
    const uchar *bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    for (int row = 0; row < kBlockSide; ++row) {
        const int y = std::min(by * kBlockSide + row, picture.height() - 1);
        const auto *line = reinterpret_cast<const std::uint32_t *>(bits + y * stride) + x0;
        std::uint32_t *target = out + row * kBlockSide;
        if (inside == kBlockSide) {
            for (int x = 0; x < kBlockSide; ++x)
                target[x] = line[x] | 0xFF000000u;
        } else {
            for (int x = 0; x < kBlockSide; ++x)
                target[x] = line[std::min(x, inside - 1)] | 0xFF000000u;
        }
    }
}

// Reads the quantised coefficients of the first `count` blocks of a strip `perRow` blocks
// wide into `out` (count × components × 64, natural order). No C++ objects live here.
bool readCoefficients(jpeg_decompress_struct &info, ErrorManager &error, const QByteArray &bytes, int count,
                      int perRow, JCOEF *out) {
    if (setjmp(error.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != kComponents)
        return false;
    jvirt_barray_ptr *arrays = jpeg_read_coefficients(&info);
    for (int c = 0; c < kComponents; ++c) {
        for (int i = 0; i < count; ++i) {
            JBLOCKARRAY row =
                (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info), arrays[c],
                                                static_cast<JDIMENSION>(i / perRow), 1, FALSE);
            std::memcpy(out + (std::size_t(i) * kComponents + c) * kBlockPixels, row[0][i % perRow],
                        sizeof(JBLOCK));
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

// A coefficient or DC difference as the standard codes it: its size category and the low
// bits of the value (of the value less one when negative).
struct Amplitude {
    int size;
    std::uint32_t bits;
};

Amplitude amplitudeOf(int value) {
    const int size = std::bit_width(static_cast<std::uint32_t>(value < 0 ? -value : value));
    return {size, static_cast<std::uint32_t>(value < 0 ? value - 1 : value) & ((1u << size) - 1)};
}

// Appends a code to the bits of one block's component, packed into pieces of up to 32 bits
// from `first` on, so that fewer pieces are written per block.
void append(std::vector<Bits> &out, std::size_t first, Bits code) {
    if (out.size() > first && out.back().length + code.length <= 32) {
        out.back().bits = (out.back().bits << code.length) | code.bits;
        out.back().length += code.length;
    } else {
        out.push_back(code);
    }
}

// The AC bits of one component of a block, run-length and Huffman coded as libjpeg does.
void codeAc(const JCOEF *coefficients, const HuffmanCodes &codes, std::vector<Bits> &out) {
    const std::size_t first = out.size();
    int run = 0;
    for (int k = 1; k < kBlockPixels; ++k) {
        const int value = coefficients[kZigzag[k]];
        if (value == 0) {
            ++run;
            continue;
        }
        for (; run > 15; run -= 16)
            append(out, first, {codes.code[0xF0], codes.length[0xF0]});
        const Amplitude amplitude = amplitudeOf(value);
        const int symbol = (run << 4) + amplitude.size;
        append(out, first,
               {(codes.code[symbol] << amplitude.size) | amplitude.bits,
                std::uint32_t(codes.length[symbol] + amplitude.size)});
        run = 0;
    }
    if (run > 0)
        append(out, first, {codes.code[0], codes.length[0]});
}

// Works out the blocks `pending` lists: libjpeg encodes them as one strip, and reads back
// what it made of each.
bool settle(BlockCache &cache, const std::vector<int> &pending, const FileFrame &frame) {
    const int count = static_cast<int>(pending.size());
    const int perRow = std::min(count, kStripBlocks);
    const int rows = (count + perRow - 1) / perRow;
    QImage strip(perRow * kBlockSide, rows * kBlockSide, QImage::Format_RGB32);
    if (strip.isNull())
        return false;
    strip.fill(Qt::white);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t *pixels = cache.pixels(pending[std::size_t(i)]);
        for (int row = 0; row < kBlockSide; ++row)
            std::memcpy(strip.scanLine((i / perRow) * kBlockSide + row) + (i % perRow) * kBlockSide * 4,
                        pixels + row * kBlockSide, kBlockSide * sizeof(std::uint32_t));
    }
    const QByteArray bytes = encode(strip);
    std::vector<JCOEF> coefficients(std::size_t(count) * kComponents * kBlockPixels);
    jpeg_decompress_struct info{};
    ErrorManager error;
    installErrorManager(error);
    info.err = &error.base;
    const bool read =
        !bytes.isEmpty() && readCoefficients(info, error, bytes, count, perRow, coefficients.data());
    jpeg_destroy_decompress(&info);
    if (!read)
        return false;

    for (int i = 0; i < count; ++i) {
        CachedBlock &block = cache.blocks[std::size_t(pending[std::size_t(i)])];
        block.acLength = 0;
        for (int c = 0; c < kComponents; ++c) {
            const JCOEF *own = coefficients.data() + (std::size_t(i) * kComponents + c) * kBlockPixels;
            block.dc[c] = own[0];
            block.first[c] = static_cast<std::uint32_t>(cache.ac.size());
            codeAc(own, frame.ac[c], cache.ac);
            block.count[c] = static_cast<std::uint16_t>(cache.ac.size() - block.first[c]);
            for (std::uint32_t k = block.first[c]; k < cache.ac.size(); ++k)
                block.acLength += cache.ac[k].length;
        }
        block.pending = 0;
    }
    return true;
}

// Entropy-coded data with its byte stuffing, into a buffer known to be large enough. Bits go
// out 32 at a time; only a word that holds a 0xFF byte is written byte by byte.
class ScanWriter {
  public:
    explicit ScanWriter(std::uint8_t *out) : out_(out) {}

    void put(std::uint32_t bits, std::uint32_t length) {
        buffer_ = (buffer_ << length) | bits;
        count_ += length;
        if (count_ >= 32) {
            count_ -= 32;
            const auto word = static_cast<std::uint32_t>(buffer_ >> count_);
            const std::uint32_t inverted = ~word;
            if (((inverted - 0x01010101u) & ~inverted & 0x80808080u) == 0) { // no 0xFF byte
                const std::uint32_t bigEndian = byteSwapped(word);
                std::memcpy(out_, &bigEndian, 4);
                out_ += 4;
            } else {
                for (int shift = 24; shift >= 0; shift -= 8)
                    putByte(static_cast<std::uint8_t>(word >> shift));
            }
        }
    }
    // The last byte filled up with one bits.
    std::uint8_t *finish() {
        put(0x7F, 7);
        while (count_ >= 8) {
            count_ -= 8;
            putByte(static_cast<std::uint8_t>(buffer_ >> count_));
        }
        return out_;
    }

  private:
    static std::uint32_t byteSwapped(std::uint32_t word) {
        if constexpr (std::endian::native == std::endian::little)
            return __builtin_bswap32(word);
        return word;
    }
    void putByte(std::uint8_t byte) {
        *out_++ = byte;
        if (byte == 0xFF)
            *out_++ = 0;
    }

    std::uint8_t *out_;
    std::uint64_t buffer_ = 0;
    std::uint32_t count_ = 0;
};

void putDc(ScanWriter &writer, int difference, const HuffmanCodes &codes) {
    const Amplitude amplitude = amplitudeOf(difference);
    writer.put((codes.code[amplitude.size] << amplitude.size) | amplitude.bits,
               codes.length[amplitude.size] + std::uint32_t(amplitude.size));
}

} // namespace

std::optional<QByteArray> encodeFromBlocks(const QImage &picture, BlockLimit limit) {
    if (picture.isNull() ||
        (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) ||
        picture.width() > JPEG_MAX_DIMENSION || picture.height() > JPEG_MAX_DIMENSION)
        return std::nullopt;
    const FileFrame &frame = fileFrame();
    if (!frame.valid)
        return std::nullopt;

    BlockCache &cache = tCache;
    const int across = (picture.width() + kBlockSide - 1) / kBlockSide;
    const int down = (picture.height() + kBlockSide - 1) / kBlockSide;
    const std::size_t total = std::size_t(across) * std::size_t(down);
    if (cache.blocks.size() > kCacheBlocks)
        cache.clear();
    const std::uint32_t stamp = ++cache.picture == 0 ? ++cache.picture : cache.picture;
    // Past this many new blocks libjpeg on the whole picture costs less.
    const std::size_t mostNew = limit == BlockLimit::Cheap ? total / 4 + 16 : total;

    std::vector<int> order(total);
    std::vector<int> pending;
    std::array<std::uint32_t, kBlockPixels> pixels;
    for (int by = 0, i = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx, ++i) {
            gatherBlock(picture, bx, by, pixels.data());
            bool added = false;
            const int block = cache.find(pixels.data(), added);
            order[std::size_t(i)] = block;
            CachedBlock &cached = cache.blocks[std::size_t(block)];
            if (added || (cached.pending != 0 && cached.pending != stamp)) {
                cached.pending = stamp;
                pending.push_back(block);
                if (pending.size() > mostNew)
                    return std::nullopt;
            }
        }
    }
    if (!pending.empty() && !settle(cache, pending, frame))
        return std::nullopt;

    // Room for the worst case: every DC difference at its longest, every byte stuffed.
    std::size_t bits = 0;
    for (int block : order)
        bits += cache.blocks[std::size_t(block)].acLength + kComponents * 27;
    QByteArray file(frame.header.size() + qsizetype(bits / 8 * 2) + 16, Qt::Uninitialized);
    auto *bytes = reinterpret_cast<std::uint8_t *>(file.data());
    std::memcpy(bytes, frame.header.constData(), std::size_t(frame.header.size()));
    bytes[frame.sizeAt] = static_cast<std::uint8_t>(picture.height() >> 8);
    bytes[frame.sizeAt + 1] = static_cast<std::uint8_t>(picture.height());
    bytes[frame.sizeAt + 2] = static_cast<std::uint8_t>(picture.width() >> 8);
    bytes[frame.sizeAt + 3] = static_cast<std::uint8_t>(picture.width());

    ScanWriter writer(bytes + frame.header.size());
    std::array<int, kComponents> lastDc{};
    const Bits *ac = cache.ac.data();
    for (int index : order) {
        const CachedBlock &block = cache.blocks[std::size_t(index)];
        for (int c = 0; c < kComponents; ++c) {
            putDc(writer, block.dc[c] - lastDc[c], frame.dc[c]);
            lastDc[c] = block.dc[c];
            const Bits *code = ac + block.first[c];
            for (const Bits *end = code + block.count[c]; code != end; ++code)
                writer.put(code->bits, code->length);
        }
    }
    std::uint8_t *end = writer.finish();
    *end++ = 0xFF;
    *end++ = 0xD9;
    file.truncate(end - bytes);
    return file;
}

} // namespace kodrix::jpeg
