/*
 * Decodes the first picture of a GIF onto a canvas of ARGB pixels, where 0 means not covered.
 * DecodeGif walks the blocks in file order, keeping the global colours and the transparent index
 * until a picture arrives. DecodeIndices then expands its LZW codes, drawn bit by bit from
 * CodeStream, and the indices are placed through the colour table. All of them share one Reader,
 * whose position only moves forward, so the order of reads is the file format itself. Malformed or
 * short data raises Failure.
 */
#include "display/assets/gif_decoder.h"

#include <array>

#include "base/failure.h"

namespace orv {

namespace {

class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : m_data(data) {}
    uint8_t Byte() {
        if (m_pos >= m_data.size()) throw Failure("GIF: the file ends early");
        return m_data[m_pos++];
    }
    int Word() {
        // The low byte is read in a statement of its own, because the two sides of | may be
        // evaluated in either order.
        const int lo = Byte();
        return lo | Byte() << 8;
    }
    std::span<const uint8_t> Take(size_t n) {
        // m_pos never passes the size, so the subtraction cannot wrap, as m_pos + n could.
        if (m_data.size() - m_pos < n) throw Failure("GIF: the file ends early");
        const auto part = m_data.subspan(m_pos, n);
        m_pos += n;
        return part;
    }
    // Each sub-block is a length byte and that many bytes; a length of 0 ends the chain and is
    // consumed too.
    void SkipSubBlocks() {
        while (const uint8_t n = Byte()) Take(n);
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

using ColourTable = std::vector<uint32_t>;

ColourTable ReadColourTable(Reader& in, int packed) {
    // The low three bits give 2 to 256 entries: 7 makes 2 << 7 = 256.
    ColourTable table(size_t{2} << (packed & 7));
    for (uint32_t& c : table) {
        const uint32_t r = in.Byte(), g = in.Byte(), b = in.Byte();
        c = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return table;
}

// The picture's LZW code stream, read from its sub-blocks one bit at a time,
// least significant bit first.
class CodeStream {
public:
    explicit CodeStream(Reader& in) : m_in(in) {}
    // Returns the next code, or -1 once the sub-blocks have ended. Codes are at most 12 bits, so a
    // byte is added only to 11 bits or fewer, and the buffer never holds more than 19.
    int Next(int bits) {
        while (m_count < bits) {
            if (m_left == 0) {
                m_left = m_ended ? 0 : m_in.Byte();
                if (m_left == 0) {
                    // Remembered so that a later call does not take the bytes after the terminator
                    // for another sub-block.
                    m_ended = true;
                    return -1;
                }
            }
            m_buffer |= static_cast<uint32_t>(m_in.Byte()) << m_count;
            m_count += 8;
            --m_left;
        }
        const int code = static_cast<int>(m_buffer & ((1u << bits) - 1));
        m_buffer >>= bits;
        m_count -= bits;
        return code;
    }
    // Past the end of the picture's data, whatever of it is still unread.
    void Finish() {
        // The terminator has already been read here; skipping again would eat into the next block.
        if (m_ended) return;
        while (m_left > 0) {
            m_in.Byte();
            --m_left;
        }
        m_in.SkipSubBlocks();
    }

private:
    Reader& m_in;
    uint32_t m_buffer = 0;
    int m_count = 0;
    int m_left = 0;
    bool m_ended = false;
};

// The colour indices of w x h pixels in the order the file stores them.
std::vector<uint8_t> DecodeIndices(Reader& in, size_t pixels) {
    const int minBits = in.Byte();
    if (minBits < 2 || minBits > 8) throw Failure("GIF: bad LZW code size");
    // With 8 bits, the literals are 0 to 255, clear is 256, end is 257, and the first new string
    // is 258, read with 9-bit codes.
    const int clear = 1 << minBits, end = clear + 1;
    constexpr int kMaxCodes = 4096;
    // A string is kept as the code of all but its last character (prefix) and that character
    // (suffix). first holds its opening character, which spares a walk down the chain.
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{}, first{};
    std::array<uint8_t, kMaxCodes> stack{};
    for (int i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<uint8_t>(i);

    std::vector<uint8_t> out;
    out.reserve(pixels);
    CodeStream codes(in);
    int bits = minBits + 1, next = end + 1, previous = -1;
    for (;;) {
        const int code = codes.Next(bits);
        if (code < 0 || code == end) break;
        if (code == clear) {
            bits = minBits + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        // The first code after a clear must be a literal, and it defines no string, as there is no
        // previous one to extend.
        if (previous < 0) {
            if (code >= clear) throw Failure("GIF: bad LZW code");
            if (out.size() < pixels) out.push_back(static_cast<uint8_t>(code));
            previous = code;
            continue;
        }
        int c = code;
        int depth = 0;
        if (code >= next) {
            // Only the very next code may be used before it is defined. After literal 1, a code
            // equal to next stands for 1 1: previous and its own first character again.
            if (code > next) throw Failure("GIF: bad LZW code");
            stack[depth++] = first[previous];  // the code being defined: previous + its own first
            c = previous;
        }
        // Characters come off the chain last to first, hence the stack. A prefix is always a
        // smaller code than the string it belongs to, so the walk ends at a literal.
        while (c >= clear) {
            stack[depth++] = suffix[c];
            c = prefix[c];
        }
        stack[depth++] = static_cast<uint8_t>(c);
        // A full table takes no more strings; decoding goes on with those it has, at 12 bits,
        // until a clear.
        if (next < kMaxCodes) {
            // The new string: the previous one and the first character of this one.
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = static_cast<uint8_t>(c);
            first[next] = first[previous];
            ++next;
            // The width grows as soon as the next free code no longer fits: at 3 bits, when next
            // reaches 8.
            if (next == 1 << bits && bits < 12) ++bits;
        }
        while (depth > 0 && out.size() < pixels) out.push_back(stack[--depth]);
        previous = code;
    }
    codes.Finish();
    // Too few pixels are refused, while any beyond the picture's size were dropped above.
    if (out.size() < pixels) throw Failure("GIF: the picture's data ends early");
    return out;
}

// Row r of the stored order as a row of the picture, for interlaced pictures
// (rows 0, 8, 16.., then 4, 12.., then 2, 6.., then 1, 3..).
int InterlacedRow(int r, int h) {
    // For h = 10 the passes hold 2, 1, 2 and 5 rows. Stored row 3 passes over the first two,
    // leaving r = 0 in the third, which is picture row 2.
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}}) {
        const int count = start < h ? (h - start + step - 1) / step : 0;
        if (r < count) return start + r * step;
        r -= count;
    }
    return r;
}

}  // namespace

GifPicture DecodeGif(std::span<const uint8_t> file) {
    Reader in(file);
    const auto signature = in.Take(6);
    const std::string_view sig(reinterpret_cast<const char*>(signature.data()), 6);
    if (sig != "GIF87a" && sig != "GIF89a") throw Failure("GIF: not a GIF file");

    GifPicture picture;
    picture.width = in.Word();
    picture.height = in.Word();
    const int screenPacked = in.Byte();
    in.Byte();  // background colour index: uncovered pixels are transparent
    in.Byte();  // aspect ratio
    if (picture.width == 0 || picture.height == 0) throw Failure("GIF: empty canvas");
    ColourTable global;
    if (screenPacked & 0x80) global = ReadColourTable(in, screenPacked);
    picture.argb.assign(static_cast<size_t>(picture.width) * picture.height, 0);

    int transparent = -1;
    for (;;) {
        const uint8_t block = in.Byte();
        if (block == 0x3B) throw Failure("GIF: no picture");
        if (block == 0x21) {
            const uint8_t label = in.Byte();
            if (label == 0xF9) {
                const uint8_t n = in.Byte();
                const auto gce = in.Take(n);
                // The index counts only when the flag bit is set; otherwise transparent keeps its
                // value, and the initial -1 matches no pixel.
                if (n >= 4 && (gce[0] & 1)) transparent = gce[3];
                in.SkipSubBlocks();
            } else {
                in.SkipSubBlocks();
            }
            continue;
        }
        if (block != 0x2C) throw Failure("GIF: unknown block");

        const int left = in.Word(), top = in.Word(), w = in.Word(), h = in.Word();
        const int packed = in.Byte();
        // A picture's own table stands before its data and takes the place of the global one for
        // it.
        const ColourTable local = (packed & 0x80) ? ReadColourTable(in, packed) : ColourTable{};
        const ColourTable& colours = (packed & 0x80) ? local : global;
        if (colours.empty()) throw Failure("GIF: no colour table");
        const std::vector<uint8_t> indices = DecodeIndices(in, static_cast<size_t>(w) * h);
        const bool interlaced = (packed & 0x40) != 0;
        for (int r = 0; r < h; ++r) {
            const int y = top + (interlaced ? InterlacedRow(r, h) : r);
            // Skips the row and does not stop, since in an interlaced picture later stored rows
            // can lie higher up, back on the canvas.
            if (y >= picture.height) continue;
            for (int x = 0; x < w && left + x < picture.width; ++x) {
                const int index = indices[static_cast<size_t>(r) * w + x];
                if (index == transparent) continue;
                // An index past the table is black, as the usual decoders draw it.
                const uint32_t colour = index < static_cast<int>(colours.size()) ? colours[index] : 0xFF000000u;
                picture.argb[static_cast<size_t>(y) * picture.width + left + x] = colour;
            }
        }
        return picture;
    }
}

}  // namespace orv
