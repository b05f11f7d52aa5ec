#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

// Code pages of RTF text: the charset numbers of font tables, the lead
// bytes of the double-byte code pages and the conversion of 8-bit text to
// UTF-16. The conversions are ICU's, except Johab (1361), which ICU lacks
// and glibc's iconv has.
namespace RtfCodePages {

// "\ansicpg65001": the bytes of the text are UTF-8.
constexpr int32_t Utf8CodePage = 65001;

// The code page of an RTF charset number, -1 for a charset not known.
int32_t CharsetToCodePage(int32_t charset);
// True when b begins a two-byte character in the double-byte code page cp.
bool IsLeadByte(int32_t cp, uint8_t b);
// The bytes of the UTF-8 sequence that b begins; 1 for a byte that begins
// none.
int32_t Utf8SequenceLength(uint8_t b);

}  // namespace RtfCodePages

// Turns bytes of one code page into UTF-16; keeps its converters open for
// the time of one import. A code page it cannot convert gives an empty
// result and false.
class TRtfCodePageConverter {
public:
    TRtfCodePageConverter();
    ~TRtfCodePageConverter();
    TRtfCodePageConverter(const TRtfCodePageConverter&) = delete;
    TRtfCodePageConverter& operator=(const TRtfCodePageConverter&) = delete;

    bool Decode(int32_t cp, QByteArrayView bytes, QString& text);

    class TDecoder;  // one code page's conversion

private:
    TDecoder* DecoderOf(int32_t cp);

    std::map<int32_t, std::unique_ptr<TDecoder>> FDecoders;  // null: the code page cannot be converted
};
