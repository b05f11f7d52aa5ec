#include "document/text/TDCFile.h"

#include "core/MarkupConversion.h"

#include <QFile>
#include <unicode/ucnv.h>

// Reading the file follows the program's encoded text files: a byte-order
// mark chooses UTF-16 LE, UTF-16 BE or UTF-8; an unmarked file that reads as
// UTF-8 is UTF-8; anything else is 8-bit text in the legacy code page.

namespace {

constexpr int32_t ReadBlockBytes = 1 << 20;   // bytes read from the file at a time
constexpr int32_t InsertBlockBytes = 65536;   // marked-up bytes per insertion
constexpr char32_t Replacement = 0xFFFD;

enum class TEncoding { Legacy, Utf16LE, Utf16BE, Utf8 };

// The file's bytes in blocks, so a large file is never held whole.
class TByteReader {
public:
    explicit TByteReader(QFile& file) : FFile(file) {}

    void Seek(int64_t pos)
    {
        FFile.seek(pos);
        FBlock.clear();
        FNext = 0;
    }
    bool Next(uint8_t& b)
    {
        if (FNext >= FBlock.size()) {
            FBlock = FFile.read(ReadBlockBytes);
            FNext = 0;
            if (FBlock.isEmpty())
                return false;
        }
        b = uint8_t(FBlock[FNext++]);
        return true;
    }

private:
    QFile& FFile;
    QByteArray FBlock;
    qsizetype FNext = 0;
};

int32_t ContinuationCount(uint8_t lead)
{
    if (lead >= 0xFC) return 5;
    if (lead >= 0xF8) return 4;
    if (lead >= 0xF0) return 3;
    if (lead >= 0xE0) return 2;
    return 1;
}

// True when an unmarked file is well-formed enough to be UTF-8: lead bytes
// get their continuation bytes, and at least one sequence is there. A file
// cut inside its last sequence still counts.
bool LooksLikeUtf8(TByteReader& in)
{
    int32_t expected = 0;
    bool found = false;
    uint8_t b = 0;
    while (in.Next(b)) {
        if (b >= 0xC0) {
            if (expected > 0)
                return false;
            expected = ContinuationCount(b);
            found = true;
        } else if (b >= 0x80) {
            if (expected == 0)
                return false;
            --expected;
        } else if (found && expected > 0) {
            return false;
        }
    }
    return found;
}

// The code points of an opened file, one by one.
class TCodePointReader {
public:
    explicit TCodePointReader(QFile& file) : FIn(file) { DetectEncoding(); }
    ~TCodePointReader()
    {
        if (FLegacy != nullptr)
            ucnv_close(FLegacy);
    }
    TCodePointReader(const TCodePointReader&) = delete;
    TCodePointReader& operator=(const TCodePointReader&) = delete;

    bool Next(char32_t& c)
    {
        switch (FEncoding) {
        case TEncoding::Utf16LE:
        case TEncoding::Utf16BE:
            return NextUtf16(c);
        case TEncoding::Utf8:
            return NextUtf8(c);
        case TEncoding::Legacy:
            break;
        }
        uint8_t b = 0;
        if (!FIn.Next(b))
            return false;
        c = b < 0x80 ? char32_t(b) : FromLegacy(b);
        return true;
    }

private:
    void DetectEncoding()
    {
        uint8_t mark[3] = {};
        int32_t n = 0;
        while (n < 3 && FIn.Next(mark[n]))
            ++n;
        if (n >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
            FEncoding = TEncoding::Utf16LE;
            FIn.Seek(2);
        } else if (n >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
            FEncoding = TEncoding::Utf16BE;
            FIn.Seek(2);
        } else if (n == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
            FEncoding = TEncoding::Utf8;
            FIn.Seek(3);
        } else {
            FIn.Seek(0);
            FEncoding = LooksLikeUtf8(FIn) ? TEncoding::Utf8 : TEncoding::Legacy;
            FIn.Seek(0);
        }
    }

    bool NextUnit(char16_t& unit)
    {
        uint8_t first = 0, second = 0;
        if (!FIn.Next(first))
            return false;
        FIn.Next(second);  // a last odd byte pairs with 0
        unit = FEncoding == TEncoding::Utf16LE ? char16_t(first | second << 8) : char16_t(first << 8 | second);
        return true;
    }

    // A high surrogate takes the low one after it; a surrogate without its
    // partner stays alone and becomes U+FFFD in the markup.
    bool NextUtf16(char32_t& c)
    {
        char16_t unit = 0;
        if (FPendingUnit != 0) {
            unit = FPendingUnit;
            FPendingUnit = 0;
        } else if (!NextUnit(unit)) {
            return false;
        }
        c = unit;
        char16_t low = 0;
        if (QChar::isHighSurrogate(unit) && NextUnit(low)) {
            if (QChar::isLowSurrogate(low))
                c = QChar::surrogateToUcs4(unit, low);
            else
                FPendingUnit = low;
        }
        return true;
    }

    // Lenient: a stray continuation byte is "?", a byte that should have
    // continued a sequence is dropped.
    bool NextUtf8(char32_t& c)
    {
        uint8_t b = 0;
        if (!FIn.Next(b))
            return false;
        if (b < 0x80) {
            c = b;
            return true;
        }
        if (b < 0xC0) {
            c = '?';
            return true;
        }
        int32_t count = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        uint32_t value = b < 0xE0 ? (b & 0x1F) : b < 0xF0 ? (b & 0x0F) : (b & 0x07);
        uint8_t next = 0;
        for (; count > 0 && FIn.Next(next); --count)
            if (next >= 0x80 && next < 0xC0)
                value = value << 6 | (next & 0x3F);
        c = value > 0x10FFFF ? Replacement : char32_t(value);
        return true;
    }

    char32_t FromLegacy(uint8_t b)
    {
        if (FLegacy == nullptr) {
            UErrorCode status = U_ZERO_ERROR;
            FLegacy = ucnv_open("windows-1252", &status);
            if (U_FAILURE(status))
                FLegacy = nullptr;
        }
        if (FLegacy == nullptr)
            return b;
        UChar out[4] = {};
        UErrorCode status = U_ZERO_ERROR;
        const char in = char(b);
        const int32_t n = ucnv_toUChars(FLegacy, out, 4, &in, 1, &status);
        return U_SUCCESS(status) && n == 1 ? char32_t(out[0]) : char32_t(b);
    }

    TByteReader FIn;
    TEncoding FEncoding = TEncoding::Legacy;
    char16_t FPendingUnit = 0;
    UConverter* FLegacy = nullptr;
};

bool IsDroppedControl(char32_t c)
{
    return c < 32 && c != '\t' && c != '\n' && c != '\r';
}

// The stored form of one imported character.
void AppendImported(QByteArray& out, char32_t c)
{
    if (IsDroppedControl(c))
        return;
    if (c < 127 && c != '\\' && c != '^' && c != '{' && c != '}') {
        out += char(c);
        return;
    }
    switch (c) {
    case 0x82:
        out += "^!";
        return;
    case 0xA0:
        out += "^.";
        return;
    case 0xAD:
        out += "^-";
        return;
    default:
        break;
    }
    char16_t units[2] = {};
    const qsizetype n = QChar::requiresSurrogates(c) ? 2 : 1;
    if (n == 2) {
        units[0] = QChar::highSurrogate(c);
        units[1] = QChar::lowSurrogate(c);
    } else {
        units[0] = char16_t(c);
    }
    out += StrToMarkup(QString(reinterpret_cast<const QChar*>(units), n), false);
}

}  // namespace

// Each character is converted on its own, exactly as if it were inserted
// alone, but the results go in blocks: one store change (and one undo
// record and change report) per block instead of per character.
bool TDCFile::ImportTextfile(const QString& FN, int32_t A)
{
    QFile file(FN);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TCodePointReader reader(file);
    QByteArray block;
    const auto insertBlock = [&] {
        Ins(A - 1, A, block.constData());
        A += int32_t(block.size());
        block.clear();
    };
    char32_t c = 0;
    while (reader.Next(c)) {
        AppendImported(block, c);
        if (block.size() >= InsertBlockBytes)
            insertBlock();
    }
    if (!block.isEmpty())
        insertBlock();
    return true;
}
