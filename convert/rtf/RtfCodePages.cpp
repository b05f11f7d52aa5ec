/*
 * Maps RTF charsets to code pages, tells from a first byte how long a character is, and decodes
 * bytes to UTF-16. Decode handles UTF-8 itself and otherwise asks DecoderOf, which opens an ICU or
 * iconv converter when a code page is first used and keeps the outcome, even a failure, in
 * FDecoders. Because converters are reused and carry state, each decoder resets its own before
 * converting.
 */
#include "convert/rtf/RtfCodePages.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <unicode/ucnv.h>

namespace {

struct TRtfCharsetRow {
    int32_t charset;
    int32_t codePage;
};

// The charsets of RTF font tables and their code pages.
constexpr std::array<TRtfCharsetRow, 16> RtfCharsetRows = {{
    {255, 850}, {222, 874}, {128, 932}, {134, 936}, {129, 949}, {136, 950}, {238, 1250}, {204, 1251},
    {0, 1252}, {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257}, {130, 1361}, {77, 10000},
}};

// Both bounds are inclusive, and a code page may have several rows. In 932 the gap between the two
// ranges holds single-byte characters: 0xB1 is one, 0x83 begins a pair.
struct TRtfLeadRange {
    int32_t codePage;
    uint8_t first;
    uint8_t last;
};

// The lead bytes of the double-byte code pages; every other code page has none.
constexpr std::array<TRtfLeadRange, 8> RtfLeadRanges = {{
    {932, 0x81, 0x9F}, {932, 0xE0, 0xFC}, {936, 0x81, 0xFE}, {949, 0x81, 0xFE},
    {950, 0x81, 0xFE}, {1361, 0x84, 0xD3}, {1361, 0xD8, 0xDE}, {1361, 0xE0, 0xF9},
}};

// The ICU converter names of the code pages; Johab goes to iconv.
const char* RtfIcuName(int32_t cp)
{
    // Null means that the regular name applies: DecoderOf then builds "windows-" and the number,
    // as for 1252.
    switch (cp) {
    case 850: return "ibm-850";
    case 874: return "windows-874";
    case 932: return "windows-932";
    case 936: return "windows-936";
    case 949: return "windows-949";
    case 950: return "windows-950";
    case 10000: return "macintosh";
    default: return nullptr;
    }
}

}  // namespace

namespace RtfCodePages {

int32_t CharsetToCodePage(int32_t charset)
{
    for (const TRtfCharsetRow& row : RtfCharsetRows)
        if (row.charset == charset)
            return row.codePage;
    return -1;
}

bool IsLeadByte(int32_t cp, uint8_t b)
{
    for (const TRtfLeadRange& range : RtfLeadRanges)
        if (range.codePage == cp && b >= range.first && b <= range.last)
            return true;
    return false;
}

int32_t Utf8SequenceLength(uint8_t b)
{
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes from 0xF5 lie beyond U+10FFFF. Like
    // continuation bytes they count as 1, so a caller still advances. 0xE2, the first byte of the
    // euro sign, gives 3.
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 1;
}

}  // namespace RtfCodePages

// The converter clears text before the call, and an implementation that returns false leaves it
// empty.
class TRtfCodePageConverter::TDecoder {
public:
    virtual ~TDecoder() = default;
    virtual bool Decode(QByteArrayView bytes, QString& text) = 0;
};

namespace {

class TRtfIcuDecoder : public TRtfCodePageConverter::TDecoder {
public:
    explicit TRtfIcuDecoder(UConverter* converter) : FConverter(converter) {}
    ~TRtfIcuDecoder() override { ucnv_close(FConverter); }

    bool Decode(QByteArrayView bytes, QString& text) override
    {
        // Drops half a character left over from an earlier call, which would otherwise join the
        // first byte of this one.
        ucnv_reset(FConverter);
        // The two extra units keep the buffer usable for empty input.
        text.resize(bytes.size() * 2 + 2);  // a byte gives at most a surrogate pair
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(FConverter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                             bytes.data(), int32_t(bytes.size()), &status);
        text.truncate(U_SUCCESS(status) ? length : 0);
        return U_SUCCESS(status);
    }

private:
    UConverter* FConverter;  // owned
};

class TRtfIconvDecoder : public TRtfCodePageConverter::TDecoder {
public:
    explicit TRtfIconvDecoder(iconv_t cd) : FCd(cd) {}
    ~TRtfIconvDecoder() override { iconv_close(FCd); }

    bool Decode(QByteArrayView bytes, QString& text) override
    {
        // A call with null pointers returns the descriptor to its initial state.
        iconv(FCd, nullptr, nullptr, nullptr, nullptr);
        // iconv wants a pointer to writable input, hence the copy.
        QByteArray in = bytes.toByteArray();
        // Four bytes per input byte leave room for two UTF-16 units each.
        QByteArray out(in.size() * 4 + 8, '\0');
        char* inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char* outPtr = out.data();
        size_t outLeft = size_t(out.size());
        // Invalid or cut-off input fails the whole call; no partial text is handed out.
        if (iconv(FCd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
            return false;
        // outLeft is the unused rest. Two input bytes get a buffer of 16; if 14 remain, 2 bytes
        // were written, which is one UTF-16 unit.
        const qsizetype written = out.size() - qsizetype(outLeft);
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()), written / 2);
        return true;
    }

private:
    iconv_t FCd;  // owned
};

}  // namespace

// Defined here, where TDecoder is complete, because the map's unique_ptr must be able to delete
// it.
TRtfCodePageConverter::TRtfCodePageConverter() = default;
TRtfCodePageConverter::~TRtfCodePageConverter() = default;

bool TRtfCodePageConverter::Decode(int32_t cp, QByteArrayView bytes, QString& text)
{
    text.clear();
    if (cp == RtfCodePages::Utf8CodePage) {
        // Malformed sequences become replacement characters, so this branch has no failure to
        // report.
        text = QString::fromUtf8(bytes);
        return true;
    }
    TDecoder* decoder = DecoderOf(cp);
    return decoder != nullptr && decoder->Decode(bytes, text);
}

TRtfCodePageConverter::TDecoder* TRtfCodePageConverter::DecoderOf(int32_t cp)
{
    const auto found = FDecoders.find(cp);
    // The entry may be null: a code page that failed once is not tried again.
    if (found != FDecoders.end())
        return found->second.get();
    std::unique_ptr<TDecoder> decoder;
    if (cp == 1361) {
        // The byte order is spelled out so that iconv writes no byte-order mark before the text.
        const iconv_t cd = iconv_open("UTF-16LE", "JOHAB");
        if (cd != iconv_t(-1))
            decoder = std::make_unique<TRtfIconvDecoder>(cd);
    } else if (cp > 0 && cp < 65536) {
        const char* icuName = RtfIcuName(cp);
        const QByteArray name = icuName != nullptr ? QByteArray(icuName) : "windows-" + QByteArray::number(cp);
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(name.constData(), &status);
        if (U_SUCCESS(status) && converter != nullptr)
            decoder = std::make_unique<TRtfIcuDecoder>(converter);
        else if (converter != nullptr)
            ucnv_close(converter);
    }
    // Taken before the move empties decoder. The map owns the object and erases nothing, so the
    // pointer holds as long as the converter lives.
    TDecoder* result = decoder.get();
    FDecoders.emplace(cp, std::move(decoder));
    return result;
}
