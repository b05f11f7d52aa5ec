/*
 * Loads a hyphenation dictionary and asks it about UTF-16 words. Load has the file parsed and then
 * builds the byte table of an 8-bit charset, which must exist before a word is encoded. Hyphenate
 * turns a word into bytes character by character, noting the unit at which each starts, and
 * HyphenatePiece carries the engine's flags back to those units.
 */
#include "layout/hyphenation/TDictionaryHyphenator.h"

#include <QByteArray>
#include <QFile>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

namespace {

// The largest dictionaries hold a few megabytes; more is no dictionary.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

// Charset names of the dictionaries that ICU knows under another name.
std::string ConverterName(const std::string& charset)
{
    static const std::string microsoft = "microsoft-cp";
    // "microsoft-cp1251" becomes "windows-1251".
    if (charset.compare(0, microsoft.size(), microsoft) == 0)
        return "windows-" + charset.substr(microsoft.size());
    return charset;
}

char32_t ToLower(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return char32_t(u_tolower(UChar32(c)));
}

}  // namespace

std::unique_ptr<TDictionaryHyphenator> TDictionaryHyphenator::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return nullptr;
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    // The dictionary copies what it needs while it parses, so the file's bytes may go when Load
    // returns.
    std::unique_ptr<TDictionaryHyphenator> result(new TDictionaryHyphenator(
        std::make_unique<THyphDictionary>(std::string_view(text.constData(), size_t(text.size())))));
    if (!result->MakeEncoder())
        return nullptr;
    return result;
}

TDictionaryHyphenator::TDictionaryHyphenator(std::unique_ptr<THyphDictionary> dictionary)
    : FDictionary(std::move(dictionary))
{
}

// An 8-bit charset maps each character it holds to its byte; where two
// bytes give one character, the first stays.
bool TDictionaryHyphenator::MakeEncoder()
{
    if (FDictionary->IsUtf8())
        return true;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(ConverterName(FDictionary->Charset()).c_str(), &status);
    if (U_FAILURE(status))
        return false;
    // One entry per UTF-16 unit; as 0 means no byte, the loop starts at byte 1.
    FByteOf.assign(0x10000, 0);
    for (int b = 1; b < 256; ++b) {
        const char source = char(b);
        UChar decoded[4];
        status = U_ZERO_ERROR;
        // Each byte is decoded from a fresh state, so that one which gave no character cannot
        // affect the next.
        ucnv_reset(converter);
        const int32_t length = ucnv_toUChars(converter, decoded, 4, &source, 1, &status);
        if (U_SUCCESS(status) && length == 1 && FByteOf[decoded[0]] == 0)
            FByteOf[decoded[0]] = uint8_t(b);
    }
    ucnv_close(converter);
    return true;
}

bool TDictionaryHyphenator::Encode(char32_t c, std::string& bytes) const
{
    if (!FDictionary->IsUtf8()) {
        const uint8_t b = c < 0x10000 ? FByteOf[c] : 0;
        if (b == 0)
            return false;
        bytes.push_back(char(b));
        return true;
    }
    if (c == 0 || U_IS_SURROGATE(c) || c > 0x10FFFF)
        return false;
    if (c < 0x80) {
        bytes.push_back(char(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9.
        bytes.push_back(char(0xC0 | (c >> 6)));
        bytes.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        bytes.push_back(char(0xE0 | (c >> 12)));
        bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(char(0x80 | (c & 0x3F)));
    } else {
        bytes.push_back(char(0xF0 | (c >> 18)));
        bytes.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        bytes.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(char(0x80 | (c & 0x3F)));
    }
    return true;
}

void TDictionaryHyphenator::Hyphenate(const char16_t* word, int32_t length, int32_t minBefore, int32_t minAfter,
                                      uint8_t* PH)
{
    FBytes.clear();
    FUnits.clear();
    for (int32_t i = 0; i < length;) {
        char32_t c = word[i];
        int32_t units = 1;
        if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(word[i + 1])) {
            c = char32_t(U16_GET_SUPPLEMENTARY(c, word[i + 1]));
            units = 2;
        }
        // A failed Encode appends nothing, so FUnits keeps exactly one entry per character in
        // FBytes, however many bytes that takes.
        if (Encode(ToLower(c), FBytes)) {
            FUnits.push_back(i);
        } else {
            // The character that cannot be encoded belongs to neither piece, and the minimums
            // apply to each piece by itself.
            HyphenatePiece(minBefore, minAfter, PH);
            FBytes.clear();
            FUnits.clear();
        }
        i += units;
    }
    HyphenatePiece(minBefore, minAfter, PH);
}

// The engine flags a break after a character; PH marks the unit after it.
void TDictionaryHyphenator::HyphenatePiece(int32_t minBefore, int32_t minAfter, uint8_t* PH)
{
    // A single character has no place to break inside it.
    if (FUnits.size() < 2)
        return;
    FDictionary->Hyphenate(FBytes, minBefore, minAfter, FFlags);
    const size_t count = std::min(FFlags.size(), FUnits.size());
    // The last character's flag has no following unit to mark. With FUnits {0, 1, 3}, where the
    // second character is a surrogate pair, a break flagged at q = 1 sets PH[3].
    for (size_t q = 0; q + 1 < count; ++q)
        if ((FFlags[q] & 1) != 0)
            PH[FUnits[q + 1]] = 1;
}
