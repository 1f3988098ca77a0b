#include "compression.h"

#include <zlib.h>

#include <stdexcept>

namespace velmoria::testing {
namespace {

constexpr std::size_t GZIP_TRAILER_BYTES = 8;  // CRC-32 and size, little-endian

std::string deflate_some(z_stream& stream, std::string_view input, int flush) {
    std::string out;
    char buffer[1 << 16];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, flush);
        out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
    return out;
}

void append_little_endian(std::string& out, uLong value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

// Compressing every repeat would take seconds for a bomb of hundreds of megabytes. A
// full flush leaves the compressor as it started, so the piece is compressed once and
// its bytes repeated; only the trailer, which covers the whole text, is worked out.
std::string gzip(std::string_view data, std::size_t times) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    const std::string first = deflate_some(stream, data, Z_FULL_FLUSH);
    const std::string piece = deflate_some(stream, data, Z_FULL_FLUSH);
    const std::string end = deflate_some(stream, {}, Z_FINISH);
    deflateEnd(&stream);
    if (!first.ends_with(piece) || end.size() < GZIP_TRAILER_BYTES) {
        throw std::runtime_error("gzip: repeated piece compressed differently");
    }
    std::string out = first.substr(0, first.size() - piece.size());  // the header
    uLong crc = crc32(0L, Z_NULL, 0);
    const uLong piece_crc =
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
        crc = crc32_combine(crc, piece_crc, static_cast<z_off_t>(data.size()));
    }
    out.append(end, 0, end.size() - GZIP_TRAILER_BYTES);  // the last, empty block
    append_little_endian(out, crc);
    append_little_endian(out, static_cast<uLong>(data.size() * times));
    return out;
}

}  // namespace velmoria::testing
