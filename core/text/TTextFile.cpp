/*
 * Reads and writes text files in UTF-8, UTF-16 of either byte order or an 8-bit code page, at one
 * shared file position. Reads pass through a byte buffer and then a decoder chosen by FTyp; writes
 * are encoded in one go, put at the current position, and discard the buffer. Decoding may run
 * ahead of what the caller has received, so the position is computed from the buffer state less
 * the bytes of characters still waiting. Whatever moves the position or changes the decoding has
 * to drop those waiting characters first.
 */
#include "core/text/TTextFile.h"

#include "core/tables/DefinitionTables.h"
#include "core/text/LegacyCodePage.h"
#include "core/text/Utf8.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <utility>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

// The order of the entries is tied to the CreateWrite overload that takes a filterIndex, which
// counts them from 1.
const QString TextFileTypeFilter = QStringLiteral(
    "Unicode Text (UTF-8)|*.txt|Unicode Text (UTF-16)|*.txt|Unicode Text (UTF-16 Big Endian)|*.txt|Ansi Text|*.txt");

namespace {

// Code pages whose ICU converter is not simply "windows-<n>". The 7-bit
// national variants (20106, 20107, 20108) have no converter data in ICU and
// the auto-detecting pages (50932, 50949) are no encodings of their own:
// they are missing here on purpose, so their bytes read unconverted.
struct TCodePageConverter {
    int32_t CodePage;
    const char* Name;
};
constexpr TCodePageConverter CodePageConverters[] = {
    {437, "ibm-437"},      {850, "ibm-850"},          {852, "ibm-852"},          {866, "ibm-866"},
    {932, "windows-932"},  {936, "windows-936"},      {949, "windows-949"},      {950, "windows-950"},
    {1200, "UTF-16LE"},    {1201, "UTF-16BE"},        {20105, "US-ASCII"},       {20866, "KOI8-R"},
    {21866, "KOI8-U"},     {28591, "ISO-8859-1"},     {28592, "ISO-8859-2"},     {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"}, {28595, "ISO-8859-5"},     {28596, "ISO-8859-6"},     {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"}, {28599, "ISO-8859-9"},     {28605, "ISO-8859-15"},    {50220, "ISO-2022-JP"},
    {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"},   {50225, "ISO-2022-KR"},    {51932, "EUC-JP"},
    {51949, "EUC-KR"},     {52936, "HZ"},             {54936, "GB18030"},        {65001, "UTF-8"},
};
// Looked up before ICU is asked for "windows-<n>", so these pages get an empty name whatever
// aliases ICU may know.
constexpr int32_t NoConverter[] = {20106, 20107, 20108, 50932, 50949};

bool ConverterExists(const QByteArray& name)
{
    // Opening the converter is itself the test; ICU returns null and a failure status for a name
    // it doesn't know.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.constData(), &status);
    if (converter)
        ucnv_close(converter);
    return U_SUCCESS(status);
}

// Code page 0 stands for the old platform's system code page: the legacy
// code page preference.
QByteArray ConverterNameOf(int32_t codePage)
{
    return codePage == 0 ? LegacyCodePage() : CodePageConverterName(codePage).toLatin1();
}

// Undecodable bytes become U+FFFD, whatever the converter's own habit.
void ToReplacementChar(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                       UConverterCallbackReason reason, UErrorCode* status)
{
    // ICU also calls this when a converter is reset, closed or cloned. Those reasons come after
    // UCNV_IRREGULAR, and nothing may be written for them.
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    const UChar replacement = ReplacementChar;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

UConverter* OpenConverter(const QByteArray& name, bool forDecoding)
{
    // An empty name means that the code page has no converter. The callers take the null pointer
    // as the sign to treat bytes as U+0000 to U+00FF.
    if (name.isEmpty())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.constData(), &status);
    if (U_FAILURE(status))
        return nullptr;
    if (forDecoding)
        ucnv_setToUCallBack(converter, ToReplacementChar, nullptr, nullptr, nullptr, &status);
    else
        ucnv_setSubstChars(converter, "?", 1, &status);  // unmappable characters, as the old platform wrote them
    return converter;
}

QByteArray FromUnicode(UConverter* encoder, QStringView text)
{
    if (text.isEmpty())
        return {};
    QByteArray bytes(qsizetype(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(encoder))),
                     Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_fromUChars(encoder, bytes.data(), int32_t(bytes.size()),
                                     reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    // On overflow ICU returns the length it needs. The second call converts the whole text again
    // from its start, as ucnv_fromUChars works on complete strings and keeps nothing from the
    // first call.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        bytes.resize(length);
        status = U_ZERO_ERROR;
        length = ucnv_fromUChars(encoder, bytes.data(), int32_t(bytes.size()),
                                 reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    }
    // A failed conversion yields no bytes at all, so the uninitialized buffer content never gets
    // out.
    bytes.truncate(U_SUCCESS(status) ? length : 0);
    return bytes;
}

// Without a converter, characters up to U+00FF stand for their own byte.
QByteArray ToLatin1OrQuestionMark(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            continue;  // its high surrogate wrote the "?"
        // U+00E9 becomes the byte E9, U+20AC becomes "?", and a surrogate pair gives a single "?".
        bytes.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
    }
    return bytes;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    // Steps by whole characters, testing each before moving past it; an empty string counts as
    // valid.
    for (; p < end; p += DecodeUtf8Char(p, end).Length) {
        if (!IsValidUtf8Char(p, end))
            return false;
    }
    return true;
}

bool IsContinuationByte(uint8_t b)
{
    return b >= 0x80 && b <= 0xBF;
}

// Continuation bytes a lead byte announces, by the loose rule the UTF-8
// test applies (it does not decode, so overlong and oversized forms count).
int32_t AnnouncedContinuationBytes(uint8_t lead)
{
    // Bytes below 0xC0 must not get here; CheckUTF8 sorts them out first. 0xC3 announces one byte,
    // 0xE2 two and 0xF0 three.
    if (lead <= 0xDF)
        return 1;
    if (lead <= 0xEF)
        return 2;
    if (lead <= 0xF7)
        return 3;
    if (lead <= 0xFB)
        return 4;
    return 5;
}

QString StripHyphens(QStringView name)
{
    QString stripped;
    for (const QChar c : name) {
        if (c != u'-')
            stripped.append(c);
    }
    return stripped;
}

}  // namespace

QString CodePageConverterName(int32_t codePage)
{
    if (std::find(std::begin(NoConverter), std::end(NoConverter), codePage) != std::end(NoConverter))
        return {};
    for (const TCodePageConverter& row : CodePageConverters) {
        if (row.CodePage == codePage)
            return QString::fromLatin1(row.Name);
    }
    const QByteArray windowsName = "windows-" + QByteArray::number(codePage);
    // Page 1252, which has no row in the table, becomes "windows-1252" if ICU can open it. Zero
    // and negative numbers give an empty name; ConverterNameOf deals with page 0 before it comes
    // here.
    if (codePage > 0 && ConverterExists(windowsName))
        return QString::fromLatin1(windowsName);
    return {};
}

void TTextFile::TConverterClose::operator()(UConverter* converter) const
{
    // ICU allocates its converters itself, so they have to go back through ucnv_close and not
    // through delete.
    ucnv_close(converter);
}

// Takes over the descriptor, which Close gives back at the latest in the destructor.
TTextFile::TTextFile(const QString& fileName, int fd) : FFileName(fileName), F(fd) {}

TTextFile::~TTextFile()
{
    Close();
}

std::unique_ptr<TTextFile> TTextFile::Create(const QString& fileName, TTextFileTyp typ)
{
    // POSIX lets a directory be opened for reading, so the fallback to O_RDONLY below would accept
    // one.
    if (QFileInfo(fileName).isDir())
        throw ESilentAbort();
    TFileOps& files = TAppContext::Current().Files();
    int fd = files.Open(fileName, O_RDWR);
    if (fd < 0)
        fd = files.Open(fileName, O_RDONLY);
    if (fd < 0)
        throw ESilentAbort();
    std::unique_ptr<TTextFile> file(new TTextFile(fileName, fd));
    // The mark is looked for even when the caller names a type, because FBOM and the first reading
    // position depend on it; typ then replaces just the detected type.
    file->DetectByteOrderMark();
    if (typ != typUnknown)
        file->FTyp = typ;
    return file;
}

std::unique_ptr<TTextFile> TTextFile::CreateWrite(const QString& fileName, TTextFileTyp typ)
{
    const int fd = TAppContext::Current().Files().Open(fileName, O_RDWR | O_CREAT | O_TRUNC);
    if (fd < 0)
        throw ESilentAbort();
    std::unique_ptr<TTextFile> file(new TTextFile(fileName, fd));
    // The type has to be set before the mark is written, since the mark is encoded according to
    // it. Content the file had before is already gone through O_TRUNC.
    file->FTyp = typ;
    file->WriteByteOrderMark();
    return file;
}

std::unique_ptr<TTextFile> TTextFile::CreateWrite(const QString& fileName, int32_t filterIndex)
{
    // The numbers follow TextFileTypeFilter; 1 and anything out of range give UTF-8.
    switch (filterIndex) {
    case 2: return CreateWrite(fileName, typ16bitLE);
    case 3: return CreateWrite(fileName, typ16bitBE);
    case 4: return CreateWrite(fileName, typ8bit);
    default: return CreateWrite(fileName, typUTF8);
    }
}

void TTextFile::DetectByteOrderMark()
{
    FTyp = typ8bit;
    // HasByteAhead comes first in each condition: it fills the buffer that PeekByte reads without
    // a check, and it fails for files shorter than the mark.
    if (HasByteAhead(2) && PeekByte(0) == 0xFF && PeekByte(1) == 0xFE)
        FTyp = typ16bitLE;
    else if (HasByteAhead(2) && PeekByte(0) == 0xFE && PeekByte(1) == 0xFF)
        FTyp = typ16bitBE;
    else if (HasByteAhead(3) && PeekByte(0) == 0xEF && PeekByte(1) == 0xBB && PeekByte(2) == 0xBF)
        FTyp = typUTF8;
    FBOM = FTyp != typ8bit;
    if (!FBOM)
        FTyp = UnmarkedTyp();
    // Puts the position behind the mark, 3 for UTF-8 and 2 for UTF-16, or back to 0 when there is
    // none.
    SetPos(StartOfText());
}

// A file without a mark whose zero bytes stand at odd positions (or at
// even ones) is UTF-16: text in an 8-bit encoding or UTF-8 holds no zero
// bytes, while UTF-16 has one in every character below U+0100, the blanks
// and line ends of any script among them. A few on the other side are
// characters such as U+0900 or U+2000.
TTextFileTyp TTextFile::UnmarkedTyp()
{
    // Called to fill the buffer, not for its answer: pairs is worked out from what is really
    // there, and an empty file simply gives no pairs and ends as typ8bit. What is judged is one
    // buffer load, not the whole file.
    HasByteAhead(2);
    const int32_t pairs = (nBl - (pBl + 1)) / 2;
    int32_t zeroLow = 0, zeroHigh = 0;
    for (int32_t k = 0; k < pairs; ++k) {
        // zeroLow counts zeros in the first byte of a pair, zeroHigh in the second. "A" is 41 00
        // in little-endian order and so adds to zeroHigh; in big-endian order it is 00 41 and adds
        // to zeroLow.
        zeroLow += PeekByte(2 * k) == 0 ? 1 : 0;
        zeroHigh += PeekByte(2 * k + 1) == 0 ? 1 : 0;
    }
    // At least one zero byte is required, so that a short text without zeros cannot pass as UTF-16
    // when the division gives 0.
    const int32_t enough = std::max(pairs / UnmarkedUtf16ZeroShare, 1);
    if (zeroHigh >= enough && zeroLow * UnmarkedUtf16OtherSide < zeroHigh)
        return typ16bitLE;
    if (zeroLow >= enough && zeroHigh * UnmarkedUtf16OtherSide < zeroLow)
        return typ16bitBE;
    return typ8bit;
}

void TTextFile::WriteByteOrderMark()
{
    // FBOM must agree with what is written, as StartOfText uses it to skip the mark. U+FEFF passes
    // through the normal encoding and comes out as FF FE, FE FF or EF BB BF.
    FBOM = FTyp == typ16bitLE || FTyp == typ16bitBE || FTyp == typUTF8;
    if (FBOM)
        WriteWStr(QString(QChar(0xFEFF)));
}

void TTextFile::Close()
{
    if (F < 0)
        return;
    TAppContext::Current().Files().Close(F);
    // Marks the file as closed, which makes a second call harmless: the destructor calls Close
    // again after an explicit Close or Erase.
    F = -1;
}

void TTextFile::Erase()
{
    // The descriptor is given up before the name is removed; the object can't write afterwards,
    // because WriteBytes throws once F is negative.
    Close();
    if (TAppContext::Current().Files().Unlink(FFileName) != 0)
        throw EFileError("cannot delete the text file", errno);
}

// --- the byte buffer ---

bool TTextFile::HasByteAhead(int32_t count)
{
    // pBl is the index of the last byte consumed, -1 before the first, and nBl the number of bytes
    // loaded; the difference is what is still unread.
    if (nBl - (pBl + 1) >= count)
        return true;
    if (F < 0)
        return false;
    // FFilePos is the file offset just behind the buffer, so this is the offset of the first
    // unread byte. With FFilePos 100, nBl 100 and pBl 97 it is 98: the two unread bytes are loaded
    // again at the front, and a character cut by the buffer's end becomes contiguous.
    const int64_t next = FFilePos - nBl + pBl + 1;
    const ssize_t got = PReadAll(TAppContext::Current().Files(), F, Bl.data(), Bl.size(), off_t(next));
    if (got < 0)
        throw EFileError("cannot read the text file", int(-got));
    FFilePos = next + got;
    nBl = int32_t(got);
    pBl = -1;
    // False means the file ends sooner; the bytes that are left are in the buffer all the same and
    // can be read.
    return nBl >= count;
}

uint8_t TTextFile::ReadByte()
{
    // The 0 returned at the end looks like a real zero byte, so a caller who must tell them apart
    // asks MoreBytes or Eof first.
    if (!MoreBytes())
        return 0;
    return Bl[size_t(++pBl)];
}

uint8_t TTextFile::PeekByte(int32_t ahead)
{
    // Has no bounds check: HasByteAhead must have confirmed at least ahead + 1 bytes, with no read
    // in between.
    return Bl[size_t(pBl + 1 + ahead)];
}

void TTextFile::EmptyBuffer()
{
    // With these values GetPos comes down to FFilePos, which is why SetPos sets FFilePos and
    // empties the buffer together.
    pBl = -1;
    nBl = 0;
}

void TTextFile::ClearWaitingUnits()
{
    // Decoded units, a kept low surrogate and the converter's shift state belong to the old
    // position and would otherwise leak into the text read at the new one.
    FWaiting.clear();
    FWaitingBytes = 0;
    C32b = 0;
    if (FDecoder)
        ucnv_resetToUnicode(FDecoder.get());
}

void TTextFile::DropDecodedAhead()
{
    // GetPos leaves out the waiting bytes, so setting the position to it goes back to the first
    // byte of the character decoded ahead. After Eof has looked ahead, ReadCharA thus still gets
    // that byte.
    if (FWaitingBytes > 0)
        SetPos(GetPos());
}

int64_t TTextFile::StartOfText() const
{
    if (!FBOM)
        return 0;
    // The mark is skipped only while FTyp is a Unicode type; once the type is switched to 8-bit,
    // the text starts at 0 and includes the mark's bytes.
    return FTyp == typUTF8 ? 3 : FTyp == typ16bitLE || FTyp == typ16bitBE ? 2 : 0;
}

int64_t TTextFile::GetPos() const
{
    // Offset of the first unread byte, less the bytes of a character that has been decoded but not
    // fully handed out.
    return FFilePos - nBl + pBl + 1 - FWaitingBytes;
}

void TTextFile::SetPos(int64_t pos)
{
    // A negative position becomes 0, but one beyond the end is kept. Nothing is read here; the
    // next read loads the buffer from this offset.
    FFilePos = std::max<int64_t>(pos, 0);
    EmptyBuffer();
    ClearWaitingUnits();
}

void TTextFile::GotoStart()
{
    SetPos(StartOfText());
}

bool TTextFile::Eof()
{
    // The file's bytes may be used up while a low surrogate or decoded units still wait to be
    // handed out.
    if (C32b != 0 || !FWaiting.isEmpty())
        return false;
    if (!MoreBytes())
        return true;
    if (IsConverted8bit()) {
        // Escape sequences of stateful code pages give no character: only
        // decoding tells whether one follows.
        DecodeNext8bit();
        return FWaiting.isEmpty();
    }
    return false;
}

// --- characters ---

uint8_t TTextFile::ReadCharA()
{
    DropDecodedAhead();
    return ReadByte();
}

// Well-formed UTF-8 only: a byte that cannot continue the sequence ends it
// as U+FFFD and is left for the next character, so no text after a damaged
// sequence is lost.
char32_t TTextFile::DecodeUtf8()
{
    // Refills the buffer so that it holds a whole character where the file
    // does: the decoder then sees every byte it may need.
    HasByteAhead(MaxUtf8CharBytes);
    // Near the end of the file fewer bytes than the longest character may be left; the decoder
    // must not look past them.
    const int32_t ahead = std::min(nBl - (pBl + 1), MaxUtf8CharBytes);
    if (ahead <= 0)
        return ReadByte();  // 0 at the end of the file
    const char* p = reinterpret_cast<const char*>(Bl.data()) + pBl + 1;
    // The decoder answers "?" for a stray byte as well as for a real question mark. The first byte
    // tells them apart: a real one is below 0x80.
    const TUtf8Char c = DecodeUtf8Char(p, p + ahead);
    pBl += c.Length;
    // A byte that cannot start a sequence is an invalid subpart of its own.
    return c.Cp == '?' && uint8_t(*p) >= 0x80 ? char32_t(ReplacementChar) : char32_t(c.Cp);
}

// A converter is opened once per code page: for code page 0 the legacy
// code page preference as it stands then holds for the rest of the file.
UConverter* TTextFile::Decoder()
{
    if (FDecoderCodePage != FCodePage) {
        FDecoder.reset(OpenConverter(ConverterNameOf(FCodePage), true));
        // Noted even when no converter could be opened, so a page without one isn't tried again
        // for each character.
        FDecoderCodePage = FCodePage;
    }
    return FDecoder.get();
}

UConverter* TTextFile::Encoder()
{
    // Kept apart from the decoder, with a cache of its own, so writing doesn't disturb the state
    // of a sequence being read.
    if (FEncoderCodePage != FCodePage) {
        FEncoder.reset(OpenConverter(ConverterNameOf(FCodePage), false));
        FEncoderCodePage = FCodePage;
    }
    return FEncoder.get();
}

// Bytes go through the converter one at a time, so that multi-byte and
// stateful code pages decode as a whole and the position stays exact.
void TTextFile::DecodeNext8bit()
{
    UConverter* decoder = Decoder();
    // Goes on until the converter delivers something. In page 932 the byte 82 gives nothing yet,
    // A0 completes U+3042, and FWaitingBytes is then 2.
    while (FWaiting.isEmpty() && MoreBytes()) {
        const char byte = char(ReadByte());
        ++FWaitingBytes;
        if (!decoder) {
            FWaiting.append(QChar(uint8_t(byte)));
            break;
        }
        // Tells the converter to flush with the last byte of the file, so a sequence cut off there
        // comes out as U+FFFD instead of vanishing.
        const bool last = !MoreBytes();
        std::array<UChar, 32> units{};
        UChar* target = units.data();
        const char* source = &byte;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(decoder, &target, units.data() + units.size(), &source, &byte + 1, nullptr, last, &status);
        FWaiting.append(reinterpret_cast<const QChar*>(units.data()), target - units.data());
        // After a flush the converter starts afresh, for a later read from another position.
        if (last)
            ucnv_resetToUnicode(decoder);
    }
    if (FWaiting.isEmpty())
        FWaitingBytes = 0;  // only escape sequences were left
}

char16_t TTextFile::ReadChar()
{
    switch (FTyp) {
    case typ16bitLE: {
        // Read in a statement of its own: C++ doesn't fix the order of two calls within one |
        // expression. If the file ends after an odd byte, ReadByte supplies 0 for the missing
        // half.
        const uint8_t low = ReadByte();
        return char16_t(low | (ReadByte() << 8));
    }
    case typ16bitBE: {
        const uint8_t high = ReadByte();
        return char16_t((high << 8) | ReadByte());
    }
    case typUTF8: {
        // Zero can stand for "nothing kept" because a low surrogate is never 0.
        if (C32b != 0)
            return std::exchange(C32b, char16_t(0));
        const char32_t c = DecodeUtf8();
        if (c <= 0xFFFF)
            return char16_t(c);
        // U+1F600 is returned as D83D now, and DE00 waits here for the next call.
        C32b = QChar::lowSurrogate(c);
        return QChar::highSurrogate(c);
    }
    default:
        if (!IsConverted8bit())
            return ReadByte();
        // Eof may have decoded the next character already; decoding again would skip it.
        if (FWaiting.isEmpty())
            DecodeNext8bit();
        if (FWaiting.isEmpty())
            return 0;
        const char16_t unit = FWaiting.front().unicode();
        FWaiting.remove(0, 1);
        // The bytes count as consumed when the last unit has gone out; until then GetPos still
        // points before the character.
        if (FWaiting.isEmpty())
            FWaitingBytes = 0;
        return unit;
    }
}

char32_t TTextFile::ReadChar32()
{
    if (FTyp == typUTF8) {
        if (C32b != 0)
            return std::exchange(C32b, char16_t(0));
        return DecodeUtf8();
    }
    const char16_t high = ReadChar();
    if (!QChar::isHighSurrogate(high))
        return high;
    // A high surrogate without its low one stays alone; the unit after it is
    // left unread.
    if (FTyp == typ16bitLE || FTyp == typ16bitBE) {
        // The next unit is only peeked at, so that it stays unread if it is no low surrogate. In
        // little-endian order 3D D8 00 DE gives U+1F600.
        if (!HasByteAhead(2))
            return high;
        const char16_t low = FTyp == typ16bitLE ? char16_t(PeekByte(0) | (PeekByte(1) << 8))
                                                : char16_t((PeekByte(0) << 8) | PeekByte(1));
        if (!QChar::isLowSurrogate(low))
            return high;
        pBl += 2;
        return QChar::surrogateToUcs4(high, low);
    }
    // Eof is needed for its side effect as well: when it returns false for converted 8-bit text,
    // the next character has been decoded and FWaiting has a front.
    if (IsConverted8bit() && !Eof() && FWaiting.front().isLowSurrogate())
        return QChar::surrogateToUcs4(high, ReadChar());
    return high;
}

bool TTextFile::PeekLineFeed()
{
    switch (FTyp) {
    case typ16bitLE: return HasByteAhead(2) && PeekByte(0) == 0x0A && PeekByte(1) == 0;
    case typ16bitBE: return HasByteAhead(2) && PeekByte(0) == 0 && PeekByte(1) == 0x0A;
    default:
        // A unit decoded ahead comes before the bytes in the buffer, so it has to be tested first.
        if (!FWaiting.isEmpty())
            return FWaiting.front() == u'\n';
        return HasByteAhead(1) && PeekByte(0) == 0x0A;
    }
}

QString TTextFile::ReadLine()
{
    QString line;
    while (!Eof()) {
        const char16_t c = ReadChar();
        if (c == u'\r') {
            // CR LF counts as one line end, while a lone CR or LF ends a line too. The break is
            // consumed but not returned.
            if (PeekLineFeed())
                ReadChar();
            break;
        }
        if (c == u'\n')
            break;
        line.append(QChar(c));
    }
    return line;
}

QByteArray TTextFile::ReadLineA()
{
    // Works on undecoded bytes, so a character decoded ahead has to be given back first.
    DropDecodedAhead();
    QByteArray line;
    while (MoreBytes()) {
        const uint8_t b = ReadByte();
        if (b == '\r') {
            if (HasByteAhead(1) && PeekByte(0) == '\n')
                ReadByte();
            break;
        }
        if (b == '\n')
            break;
        line.append(char(b));
    }
    return line;
}

QString TTextFile::ReadLine(QStringView lineBreak)
{
    if (lineBreak.isEmpty())
        return ReadLine();
    QString line;
    while (!Eof()) {
        const QChar c(ReadChar());
        line.append(c);
        // Comparing the last character first spares the full comparison for nearly every
        // character. If the break never comes, the rest of the file is the line.
        if (c == lineBreak.back() && line.size() >= lineBreak.size() && QStringView(line).endsWith(lineBreak)) {
            line.chop(lineBreak.size());
            break;
        }
    }
    return line;
}

void TTextFile::ReadLines(QStringList& lines)
{
    // Lines are added to what the list holds. Because Eof is asked before each one, "a\n" gives a
    // single line and an empty file none.
    while (!Eof())
        lines.append(ReadLine());
}

void TTextFile::ReadLinesEx(QStringList& lines, QStringView lineBreak)
{
    while (!Eof())
        lines.append(ReadLine(lineBreak));
}

QString TTextFile::ReadString()
{
    QString text;
    while (!Eof())
        text.append(QChar(ReadChar()));
    return text;
}

QString TTextFile::NextToken(QChar delimiter)
{
    QString token;
    while (!Eof()) {
        const QChar c(ReadChar());
        // The delimiter is consumed but not returned; without one the token runs to the end of the
        // file.
        if (c == delimiter)
            break;
        token.append(c);
    }
    return token;
}

// --- moving ---

void TTextFile::Moveby(int32_t count)
{
    if (count == 0)
        return;
    switch (FTyp) {
    case typ16bitLE:
    // Counts 16-bit units of two bytes. A move back stops at the start of the text, so it can't
    // land inside the mark.
    case typ16bitBE: SetPos(std::max(StartOfText(), GetPos() + 2 * int64_t(count))); break;
    case typUTF8:
        if (count > 0) {
            for (int32_t k = 0; k < count; ++k)
                ReadChar();
        } else {
            MoveBack(-count);
        }
        break;
    // Here count is in bytes, also for code pages whose characters take several.
    default: SetPos(std::max(StartOfText(), GetPos() + count)); break;
    }
}

// Steps back over UTF-8 bytes: every byte that is no continuation byte
// starts a character. Reads blocks before the position, not single bytes.
void TTextFile::MoveBack(int32_t count)
{
    TFileOps& files = TAppContext::Current().Files();
    const int64_t start = StartOfText();
    int64_t pos = GetPos();
    // SetPos accepts positions past the end of the file, where there is nothing to read backwards;
    // stepping starts from the real end then.
    if (F >= 0)
        pos = std::min<int64_t>(pos, files.FileSize(F));
    std::array<uint8_t, BufferSize> block{};
    // Starting with blockStart equal to pos makes the first pass of the loop load a block.
    int64_t blockStart = pos;
    int32_t counted = 0;
    while (counted < count && pos > start) {
        if (pos <= blockStart) {
            blockStart = std::max(start, pos - BufferSize);
            const ssize_t got = PReadAll(files, F, block.data(), size_t(pos - blockStart), off_t(blockStart));
            // The range lies within the file, so a short read is an error too and is reported as
            // EIO.
            if (got < pos - blockStart)
                throw EFileError("cannot read the text file", got < 0 ? int(-got) : EIO);
        }
        --pos;
        // In "aé" (61 C3 A9) one step back from 3 passes A9 uncounted, counts C3 and ends at 1,
        // the start of the character.
        if (!IsContinuationByte(block[size_t(pos - blockStart)]))
            ++counted;
    }
    SetPos(pos);
}

bool TTextFile::CheckUTF8()
{
    if (FTyp == typUTF8)
        return true;
    if (FTyp != typ8bit)
        return false;
    SetPos(0);
    // The number of continuation bytes still due. C3 A9 takes it to 1 and back to 0; an E9
    // followed by "a" leaves it at 2 when a plain byte comes, which rules UTF-8 out.
    int32_t expected = 0;
    bool found = false;
    bool possible = true;
    while (possible && MoreBytes()) {
        const uint8_t b = ReadByte();
        if (b >= 0xC0) {
            possible = expected == 0;
            expected = AnnouncedContinuationBytes(b);
            found = true;
        } else if (b >= 0x80) {
            possible = expected > 0;
            --expected;
        } else {
            possible = expected == 0;
        }
    }
    // Plain ASCII reads the same either way and stays typ8bit, as nothing in it speaks for UTF-8.
    if (possible && found)
        FTyp = typUTF8;
    // The test reads through the file, so the caller's position is lost and reading begins again
    // at the start of the text.
    GotoStart();
    return FTyp == typUTF8;
}

void TTextFile::SetCodepage(int32_t codePage)
{
    // Done while the old page is still set: a character decoded ahead with it is given back and
    // will be decoded with the new one.
    DropDecodedAhead();
    FCodePage = codePage;
    if (codePage == 1200) {
        FTyp = typ16bitLE;
    } else if (codePage == 1201) {
        FTyp = typ16bitBE;
    } else {
        // This includes 65001, which is then decoded by ICU's UTF-8 converter and not by
        // DecodeUtf8.
        FTyp = typ8bit;
        FConvertAnsi = true;
    }
}

void TTextFile::SetConvertAnsi(bool convert)
{
    // Units already decoded under the old setting are given back, so the next read follows the new
    // one.
    DropDecodedAhead();
    FConvertAnsi = convert;
}

void TTextFile::SetCodepage(QStringView charsetName)
{
    int32_t codePage = CharsetToCodePage(charsetName);
    if (codePage == 0) {
        // Second try without hyphens, so that "ISO88591" matches a row "iso-8859-1". The row's
        // name isn't lower-cased here, so only rows in lower case can match.
        const QString wanted = StripHyphens(charsetName).toLower();
        for (const TCharsetCodePage& row : CharsetCodePages) {
            if (StripHyphens(QString::fromLatin1(row.Name.data(), qsizetype(row.Name.size()))) == wanted) {
                codePage = row.CodePage;
                break;
            }
        }
    }
    // An unknown name leaves type and code page as they were.
    if (codePage != 0)
        SetCodepage(codePage);
}

// --- writing ---

QByteArray TTextFile::Encode8bit(const QString& text)
{
    // Like the text routines of the old platform, an 8-bit write ends at
    // the first zero character.
    const qsizetype zero = text.indexOf(QChar(0));
    const QStringView units = QStringView(text).left(zero < 0 ? text.size() : zero);
    UConverter* encoder = Encoder();
    // With conversion on, the whole text goes through the code page; otherwise the loop below
    // writes characters up to U+00FF as their own byte and converts just the others.
    if (FConvertAnsi)
        return encoder ? FromUnicode(encoder, units) : ToLatin1OrQuestionMark(units);
    QByteArray bytes;
    bytes.reserve(units.size());
    for (qsizetype k = 0; k < units.size();) {
        qsizetype end = k;
        // Wide characters are gathered into one run so that both halves of a surrogate pair reach
        // the encoder together. With page 1252, "é€" gives E9 directly and 80 from the encoder.
        while (end < units.size() && units[end].unicode() > 0xFF)
            ++end;
        if (end == k) {
            bytes.append(char(units[k].unicode()));
            ++k;
            continue;
        }
        const QStringView wide = units.mid(k, end - k);
        bytes.append(encoder ? FromUnicode(encoder, wide) : ToLatin1OrQuestionMark(wide));
        k = end;
    }
    return bytes;
}

QByteArray TTextFile::Encode(const QString& text)
{
    switch (FTyp) {
    case typ16bitLE:
    case typ16bitBE: {
        QByteArray bytes;
        bytes.reserve(text.size() * 2);
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            // "A" becomes 41 00 in little-endian and 00 41 in big-endian order; surrogates are
            // written one by one like other units.
            bytes.append(FTyp == typ16bitLE ? low : high).append(FTyp == typ16bitLE ? high : low);
        }
        return bytes;
    }
    case typUTF8: return text.toUtf8();
    default: return Encode8bit(text);
    }
}

void TTextFile::WriteBytes(const QByteArray& bytes)
{
    if (F < 0)
        throw EFileError("the text file is closed", EBADF);
    // Writing starts where the caller has read to, not where the buffer ends, and overwrites what
    // is there.
    const int64_t pos = GetPos();
    const ssize_t put = PWriteAll(TAppContext::Current().Files(), F, bytes.constData(), size_t(bytes.size()), off_t(pos));
    if (put < 0)
        throw EFileError("cannot write the text file", int(-put));
    // Also discards the buffer, which may hold the bytes that were just overwritten.
    SetPos(pos + bytes.size());
}

void TTextFile::WriteWStr(const QString& text)
{
    WriteBytes(Encode(text));
}

void TTextFile::WriteAStr(const QByteArray& text)
{
    switch (FTyp) {
    case typ16bitLE:
    case typ16bitBE: {
        // Text for UTF-16 ends at the first zero byte, and each byte before it becomes the
        // character of the same number, without regard to the code page.
        const qsizetype zero = text.indexOf('\0');
        WriteWStr(QString::fromLatin1(zero < 0 ? text : text.left(zero)));
        break;
    }
    case typUTF8:
        // The program's byte strings are UTF-8 already; anything else is
        // 8-bit text of the legacy code page.
        WriteBytes(IsValidUtf8(text) ? text : FromLegacyCodePage(text).toUtf8());
        break;
    // Bytes go out as they are, zeros included, whereas WriteWStr would encode them and stop at a
    // zero.
    default: WriteBytes(text); break;
    }
}

void TTextFile::WriteChar(char32_t c)
{
    // Values above the last code point can't be encoded and become U+FFFD. From U+10000 up,
    // fromUcs4 makes a surrogate pair; in an 8-bit type a zero character writes nothing.
    if (c > 0x10FFFF)
        c = ReplacementChar;
    const char32_t ucs4[] = {c};
    WriteWStr(QString::fromUcs4(ucs4, 1));
}

void TTextFile::WriteLn(const QString& text)
{
    WriteWStr(text + QStringLiteral("\r\n"));
}

void TTextFile::WriteLn(const QByteArray& text)
{
    WriteAStr(text);
    // Written separately from the text, so the line break gets the file's own encoding and isn't
    // lost when WriteAStr cuts the text at a zero byte.
    WriteWStr(QStringLiteral("\r\n"));
}
