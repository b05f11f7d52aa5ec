/*
 * Inflates a Deflate64 stream from a byte source to a byte sink, in constant memory. Run reads
 * block after block; each kind of block ends in Put, which writes to a 64 KiB ring that serves
 * both as the history for back references and as the output buffer. Input passes through NextByte
 * and Bits, so all readers share one bit position. Damage is reported by throwing EDamagedData, by
 * which time the sink may already have received earlier windows.
 */
#include "core/files/Deflate64.h"

#include "core/files/FileCompression.h"

#include <array>
#include <vector>

namespace {

constexpr int MaxCodeBits = 15;
constexpr int LiteralLengthCodes = 288;  // 286 used, 2 only in the fixed code
constexpr int DistanceCodes = 32;         // deflate stops at 30
// Has to be a power of two, as ring positions are taken with & (WindowBytes - 1).
constexpr size_t WindowBytes = size_t(1) << 16;
constexpr size_t InputBlock = size_t(64) * 1024;

// Indexed by symbol - 257: symbol 265 is index 8, base 11 with one extra bit, so 11 or 12. The
// last entry differs from plain deflate, where it means a fixed 258; here 3 plus 16 extra bits
// reaches 65538.
constexpr std::array<uint16_t, 29> LengthBase = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115,
    131, 163, 195, 227, 3};
constexpr std::array<uint8_t, 29> LengthExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};
// The largest distance is 49153 + 16383 = 65536, exactly the size of the ring.
constexpr std::array<uint32_t, 32> DistanceBase = {
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025,
    1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::array<uint8_t, 32> DistanceExtra = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12,
    13, 13, 14, 14};

[[noreturn]] void Damaged(const char* why)
{
    throw EDamagedData(std::string("Deflate64 data: ") + why);
}

// A canonical Huffman code as counts of codes per length and the symbols
// in code order; decoding walks the lengths from 1 up.
struct THuffman {
    std::array<uint16_t, MaxCodeBits + 1> count{};
    std::array<uint16_t, LiteralLengthCodes> symbol{};

    // 0 for a complete code, above 0 for an incomplete one, below 0 for an
    // over-subscribed one.
    int Build(const uint8_t* lengths, int n)
    {
        count.fill(0);
        for (int s = 0; s < n; ++s)
            ++count[lengths[s]];
        // A code without symbols passes as complete, so a block of literals alone may have no
        // distances. Decoding with it ends in the error of Decode.
        if (count[0] == n)
            return 0;
        // Counts the codes still free at each length. Lengths {2, 1, 2} leave 2 - 1 = 1 after
        // length 1 and 2 - 2 = 0 after length 2: complete. A single code of length 1 leaves a
        // remainder above 0.
        int left = 1;
        for (int len = 1; len <= MaxCodeBits; ++len) {
            left <<= 1;
            left -= count[len];
            if (left < 0)
                return left;
        }
        // Where each length's symbols start in the table; within a length they stay in ascending
        // order, as the canonical code demands. Lengths {2, 1, 2} give the symbols 1, 0, 2.
        std::array<uint16_t, MaxCodeBits + 1> offset{};
        for (int len = 1; len < MaxCodeBits; ++len)
            offset[len + 1] = uint16_t(offset[len] + count[len]);
        for (int s = 0; s < n; ++s)
            if (lengths[s] != 0)
                symbol[offset[lengths[s]]++] = uint16_t(s);
        return left;
    }
};

class TInflater64 {
public:
    TInflater64(const TByteSource& source, const TByteSink& sink)
        : FSource(source), FSink(sink), FInput(InputBlock), FWindow(WindowBytes)
    {
    }

    void Run()
    {
        bool last = false;
        while (!last) {
            last = Bits(1) != 0;
            switch (Bits(2)) {
            case 0: StoredBlock(); break;
            case 1: FixedBlock(); break;
            case 2: DynamicBlock(); break;
            default: Damaged("invalid block type");
            }
        }
        FlushWindow();
    }

private:
    uint8_t NextByte()
    {
        if (FInPos == FInEnd) {
            // Takes what the source gives, which may reach beyond the end of the compressed
            // stream. Zero bytes mean the end, and that is an error here because a caller still
            // needs bits.
            FInEnd = FSource(FInput.data(), FInput.size());
            FInPos = 0;
            if (FInEnd == 0)
                Damaged("stream cut short");
            FTotalIn += int64_t(FInEnd);
        }
        return FInput[FInPos++];
    }

    // The next n (<= 16) bits, least significant first.
    uint32_t Bits(int n)
    {
        // Loads no more bytes than n needs, so fewer than 8 bits remain afterwards; n = 0 reads
        // nothing and yields 0.
        while (FBitCount < n) {
            FBitBuffer |= uint64_t(NextByte()) << FBitCount;
            FBitCount += 8;
        }
        const auto value = uint32_t(FBitBuffer & ((uint64_t(1) << n) - 1));
        FBitBuffer >>= n;
        FBitCount -= n;
        return value;
    }

    // Takes one bit at a time, as Huffman codes arrive highest bit first. first is the lowest code
    // of the current length and index its place in symbol. With lengths {2, 1, 2}, the bits 1, 0
    // fail at length 1 (1 - 1 is not below 0), then first = 2, index = 1 and code = 2 give
    // symbol[1] = 0.
    int Decode(const THuffman& h)
    {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= MaxCodeBits; ++len) {
            code |= int(Bits(1));
            const int count = h.count[len];
            if (code - count < first)
                return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        Damaged("code not in table");
    }

    void Put(uint8_t byte)
    {
        FWindow[FOut & (WindowBytes - 1)] = byte;
        ++FOut;
        // The ring is full up to its end: it must go out before the next byte overwrites its
        // start.
        if ((FOut & (WindowBytes - 1)) == 0)
            FlushWindow();
    }

    // Hands on the bytes made since the last flush; they all lie in the
    // window, as a flush happens at least every window's worth.
    void FlushWindow()
    {
        // Checked before the sink is called, so output found beyond the limit is not handed on.
        if (!IsWithinInflateLimits(FTotalIn, int64_t(FOut)))
            throw EDamagedData("Deflate64 data inflates beyond the limit");
        const size_t pending = size_t(FOut - FFlushed);
        if (pending == 0)
            return;
        // Flushes before the final one fall on the ring's end, so the pending bytes start at 0 and
        // lie in one piece.
        const size_t start = size_t(FFlushed & (WindowBytes - 1));
        FSink(FWindow.data() + start, pending);
        FFlushed = FOut;
    }

    void StoredBlock()
    {
        // Fewer than 8 bits are left over, so this empties the buffer and the length starts on a
        // fresh byte.
        FBitBuffer >>= FBitCount % 8;  // to the byte boundary
        FBitCount -= FBitCount % 8;
        const uint32_t length = Bits(16);
        if ((Bits(16) ^ 0xFFFFu) != length)
            Damaged("stored block length does not match its complement");
        for (uint32_t i = 0; i < length; ++i)
            Put(uint8_t(Bits(8)));
    }

    void FixedBlock()
    {
        if (!FFixedBuilt) {
            std::array<uint8_t, LiteralLengthCodes> lengths{};
            // Symbols 286 and 287 need lengths although Codes refuses them: without them there
            // would be fewer 8-bit codes, and all 9-bit codes would shift.
            for (int s = 0; s < LiteralLengthCodes; ++s)
                lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
            FFixedLiterals.Build(lengths.data(), LiteralLengthCodes);
            std::array<uint8_t, DistanceCodes> distances;
            distances.fill(5);
            FFixedDistances.Build(distances.data(), DistanceCodes);
            FFixedBuilt = true;
        }
        Codes(FFixedLiterals, FFixedDistances);
    }

    void DynamicBlock()
    {
        static constexpr std::array<uint8_t, 19> Order = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                                          11, 4, 12, 3, 13, 2, 14, 1, 15};
        const int literalCount = int(Bits(5)) + 257;
        const int distanceCount = int(Bits(5)) + 1;
        const int lengthCodeCount = int(Bits(4)) + 4;
        if (literalCount > 286)
            Damaged("too many literal/length codes");
        std::array<uint8_t, LiteralLengthCodes + DistanceCodes> lengths{};
        // Lengths come in the sequence of Order; those not sent stay 0, meaning unused.
        for (int i = 0; i < lengthCodeCount; ++i)
            lengths[Order[i]] = uint8_t(Bits(3));
        THuffman lengthCode;
        if (lengthCode.Build(lengths.data(), 19) != 0)
            Damaged("incomplete code-length code");
        const int total = literalCount + distanceCount;
        // The array held the code-length code until now; Build has copied what it needs.
        lengths.fill(0);
        // Literal and distance lengths form one run, so a repeat may cross from the one into the
        // other.
        for (int i = 0; i < total;) {
            int symbol = Decode(lengthCode);
            if (symbol < 16) {
                lengths[i++] = uint8_t(symbol);
                continue;
            }
            uint8_t value = 0;
            int repeat;
            if (symbol == 16) {
                if (i == 0)
                    Damaged("repeat with no previous length");
                value = lengths[i - 1];
                repeat = 3 + int(Bits(2));
            } else if (symbol == 17) {
                repeat = 3 + int(Bits(3));
            } else {
                repeat = 11 + int(Bits(7));
            }
            // Tested before writing, which keeps the repeat inside the array: total is at most 286
            // + 32 = 318 of 320.
            if (i + repeat > total)
                Damaged("code lengths overrun");
            while (repeat-- > 0)
                lengths[i++] = value;
        }
        if (lengths[256] == 0)
            Damaged("no end-of-block code");
        THuffman literals, distances;
        int err = literals.Build(lengths.data(), literalCount);
        // An incomplete code is accepted only if it has a single symbol; the distance code below
        // follows the same rule.
        if (err < 0 || (err > 0 && literalCount - literals.count[0] != 1))
            Damaged("bad literal/length code");
        err = distances.Build(lengths.data() + literalCount, distanceCount);
        if (err < 0 || (err > 0 && distanceCount - distances.count[0] != 1))
            Damaged("bad distance code");
        Codes(literals, distances);
    }

    void Codes(const THuffman& literals, const THuffman& distances)
    {
        for (;;) {
            int symbol = Decode(literals);
            if (symbol < 256) {
                Put(uint8_t(symbol));
                continue;
            }
            if (symbol == 256)
                return;
            symbol -= 257;
            if (symbol >= int(LengthBase.size()))
                Damaged("invalid length code");
            const uint32_t length = LengthBase[symbol] + Bits(LengthExtra[symbol]);
            const int d = Decode(distances);
            if (d >= DistanceCodes)
                Damaged("invalid distance code");
            const uint64_t distance = DistanceBase[d] + Bits(DistanceExtra[d]);
            // Early in the output the ring still holds zeros that were never made, so a distance
            // may not exceed FOut.
            if (distance > FOut)
                Damaged("distance before the start of the data");
            // Byte by byte, because source and target may overlap: distance 1 with length 5
            // repeats the last byte five times. At distance 65536 the source is the very slot
            // being written, read before Put replaces it.
            for (uint32_t i = 0; i < length; ++i)
                Put(FWindow[(FOut - distance) & (WindowBytes - 1)]);
        }
    }

    // Held by reference, so both must outlive the inflater; InflateDeflate64 uses it up within one
    // call.
    const TByteSource& FSource;
    const TByteSink& FSink;
    std::vector<uint8_t> FInput;
    size_t FInPos = 0, FInEnd = 0;
    int64_t FTotalIn = 0;         // compressed bytes taken from the source
    uint64_t FBitBuffer = 0;
    int FBitCount = 0;
    std::vector<uint8_t> FWindow;  // the last 64 KiB of output, a ring
    uint64_t FOut = 0;             // bytes made
    uint64_t FFlushed = 0;         // bytes handed to the sink
    THuffman FFixedLiterals, FFixedDistances;
    bool FFixedBuilt = false;
};

}  // namespace

void InflateDeflate64(const TByteSource& source, const TByteSink& sink)
{
    TInflater64(source, sink).Run();
}
