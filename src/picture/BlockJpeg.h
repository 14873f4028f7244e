#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace kodrix::jpeg {

// When the block writer hands a picture back to libjpeg.
enum class BlockLimit {
    Cheap, // when many of its 8 × 8 blocks are new to the cache: libjpeg is the faster then
    Never, // never: every 32-bit picture is written from its blocks
};

// The very bytes encode() writes for `picture`, put together from the entropy-coded bits of
// each distinct 8 × 8 block. A code picture is made of few distinct blocks, the same from one
// code to the next, so each thread keeps the blocks it has seen (their quantised coefficients,
// worked out by libjpeg itself, and their AC bits) across pictures; only the DC differences
// and the byte stuffing are done per block. Nothing for a picture that is not 32-bit (RGB32
// or ARGB32, whose alpha is ignored as encode() ignores it) or when `limit` says libjpeg.
std::optional<QByteArray> encodeFromBlocks(const QImage &picture, BlockLimit limit = BlockLimit::Cheap);

} // namespace kodrix::jpeg
