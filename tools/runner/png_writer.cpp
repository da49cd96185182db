#include "runner/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace orv {

// The file is written the way libpng 1.6 writes an 8-bit RGB picture with its
// defaults at compression level 6, so that it is the same byte for byte on
// every platform, wherever it was made: the signature, IHDR, pHYs (72 dots per
// inch), the image in IDAT chunks of 8192 bytes, IEND. Each row takes the
// filter whose bytes, read as signed, have the smallest sum of magnitudes
// (ties to the earlier of None, Sub, Up, Average, Paeth), and the rows are
// deflated with zlib's filtered strategy in a window no larger than the data.
// The writer is held to Qt's, which writes through libpng, by a test.

namespace {

constexpr int kLevel = 6;
constexpr uint32_t kDotsPerMeter = 2835;
constexpr size_t kChunkBytes = 8192;
constexpr int kBytesPerPixel = 3;

size_t Magnitude(uint8_t v) { return v < 128 ? v : 256 - v; }

uint8_t Paeth(int a, int b, int c) {
    const int p = b - c, q = a - c;
    const int pa = std::abs(p), pb = std::abs(q), pc = std::abs(p + q);
    if (pb < pa) return static_cast<uint8_t>(pc < pb ? c : b);
    return static_cast<uint8_t>(pc < pa ? c : a);
}

// Filters row (n bytes) against prev into out[1..n] with the filter type in
// out[0]; returns the sum of magnitudes, stopping early once it passes limit.
size_t Filter(int type, const uint8_t* row, const uint8_t* prev, size_t n, uint8_t* out, size_t limit) {
    out[0] = static_cast<uint8_t>(type);
    uint8_t* d = out + 1;
    size_t sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const int a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
        const int b = prev[i];
        const int c = i >= kBytesPerPixel ? prev[i - kBytesPerPixel] : 0;
        int predicted = 0;
        switch (type) {
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (a + b) / 2;
                break;
            case 4:
                predicted = Paeth(a, b, c);
                break;
            default:
                break;
        }
        d[i] = static_cast<uint8_t>((row[i] - predicted) & 0xFF);
        sum += Magnitude(d[i]);
        // Already worse than the best so far: the rest cannot change the choice.
        if (sum > limit) break;
    }
    return sum;
}

class PngFile {
public:
    explicit PngFile(const std::string& path) : m_file(std::fopen(path.c_str(), "wb")) {}
    ~PngFile() {
        if (m_file) std::fclose(m_file);
    }
    bool Open() const { return m_file != nullptr; }
    void Write(const void* data, size_t n) {
        if (m_ok && std::fwrite(data, 1, n, m_file) != n) m_ok = false;
    }
    void Chunk(const char* type, const uint8_t* data, size_t n) {
        uint8_t head[8] = {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                           static_cast<uint8_t>(n),       static_cast<uint8_t>(type[0]), static_cast<uint8_t>(type[1]),
                           static_cast<uint8_t>(type[2]), static_cast<uint8_t>(type[3])};
        uLong crc = crc32(0, head + 4, 4);
        if (n > 0) crc = crc32(crc, data, static_cast<uInt>(n));
        const uint8_t tail[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                                 static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
        Write(head, 8);
        if (n > 0) Write(data, n);
        Write(tail, 4);
    }
    bool Close() {
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        return m_ok && closed;
    }

private:
    std::FILE* m_file;
    bool m_ok = true;
};

void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// The smallest window of 2^9 to 2^15 bytes that holds data plus zlib's
// lookahead, as libpng chooses it for small pictures.
int WindowBits(size_t dataSize) {
    int bits = 15;
    if (dataSize <= 16384) {
        size_t half = size_t{1} << (bits - 1);
        while (dataSize + 262 <= half) {
            half >>= 1;
            --bits;
        }
    }
    return bits < 9 ? 9 : bits;
}

// For small pictures libpng then writes the smallest window size in the zlib
// header that still covers all of the data, the check bits made anew.
void NarrowWindowInHeader(uint8_t* header, size_t dataSize) {
    if (dataSize > 16384) return;
    unsigned cmf = header[0];
    if ((cmf & 0x0F) != 8 || (cmf & 0xF0) > 0x70) return;
    unsigned cinfo = cmf >> 4;
    size_t half = size_t{1} << (cinfo + 7);
    if (dataSize > half) return;
    do {
        half >>= 1;
        --cinfo;
    } while (cinfo > 0 && dataSize <= half);
    cmf = (cmf & 0x0F) | cinfo << 4;
    header[0] = static_cast<uint8_t>(cmf);
    unsigned flg = header[1] & 0xE0u;
    flg += 0x1F - ((cmf << 8) + flg) % 0x1F;
    header[1] = static_cast<uint8_t>(flg);
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path) {
    const int width = surface.Width(), height = surface.Height();
    const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
    if (width <= 0 || height <= 0) return false;

    PngFile file(path);
    if (!file.Open()) return false;
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.Write(kSignature, sizeof kSignature);

    uint8_t ihdr[13] = {};
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr + 4, static_cast<uint32_t>(height));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 2;  // RGB
    file.Chunk("IHDR", ihdr, sizeof ihdr);
    uint8_t phys[9] = {};
    Put32(phys, kDotsPerMeter);
    Put32(phys + 4, kDotsPerMeter);
    phys[8] = 1;  // per metre
    file.Chunk("pHYs", phys, sizeof phys);

    // libpng leaves out the filters that need a row above or a pixel to the left
    // when the picture has only one row or one column.
    // Bits as libpng has them: 0x08 << type.
    unsigned filters = 0xF8;
    if (height == 1) filters &= ~0xE0u;  // no Up, Average, Paeth
    if (width == 1) filters &= ~0xD0u;   // no Sub, Average, Paeth

    z_stream z{};
    const size_t dataSize = (rowBytes + 1) * static_cast<size_t>(height);
    if (deflateInit2(&z, kLevel, Z_DEFLATED, WindowBits(dataSize), 8, Z_FILTERED) != Z_OK) return false;
    const std::unique_ptr<z_stream, int (*)(z_stream*)> zGuard(&z, deflateEnd);

    std::vector<uint8_t> row(rowBytes), prev(rowBytes, 0);
    std::array<std::vector<uint8_t>, 2> trial{std::vector<uint8_t>(rowBytes + 1), std::vector<uint8_t>(rowBytes + 1)};
    std::vector<uint8_t> out(kChunkBytes);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());

    bool first = true;
    const auto writeIdat = [&](size_t n) {
        if (first) NarrowWindowInHeader(out.data(), dataSize);
        first = false;
        file.Chunk("IDAT", out.data(), n);
    };
    const auto deflateRow = [&](const uint8_t* data, size_t n, int flush) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(n);
        for (;;) {
            const int r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR) return false;
            if (z.avail_out == 0) {
                writeIdat(out.size());
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                continue;
            }
            if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_in == 0) return true;
        }
    };

    for (int y = 0; y < height; ++y) {
        const uint32_t* pixels = surface.Row(y);
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(pixels[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(pixels[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(pixels[x]);
        }
        // None is the measure to beat; each later filter must do strictly better.
        int best = -1;
        size_t bestSum = 0;
        int spare = 0;
        for (int type = 0; type <= 4; ++type) {
            if (!(filters & (0x08u << type))) continue;
            if (filters == (0x08u << type)) {  // the only filter: nothing to compare
                Filter(type, row.data(), prev.data(), rowBytes, trial[spare].data(), SIZE_MAX);
                best = spare;
                break;
            }
            const size_t limit = best < 0 ? SIZE_MAX : bestSum;
            const size_t sum = Filter(type, row.data(), prev.data(), rowBytes, trial[spare].data(), limit);
            if (best < 0 || sum < bestSum) {
                best = spare;
                bestSum = sum;
                spare = 1 - spare;
            }
        }
        if (!deflateRow(trial[best].data(), rowBytes + 1, Z_NO_FLUSH)) return false;
        std::swap(row, prev);
    }
    if (!deflateRow(nullptr, 0, Z_FINISH)) return false;
    if (z.avail_out < out.size()) writeIdat(out.size() - z.avail_out);
    file.Chunk("IEND", nullptr, 0);
    return file.Close();
}

}  // namespace orv
