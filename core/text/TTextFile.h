#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>

struct UConverter;

enum TTextFileTyp : uint8_t { typUnknown, typ8bit, typ16bitLE, typ16bitBE, typUTF8 };

// The file-dialog filter whose entries 1 to 4 are the filter indexes of
// TTextFile::CreateWrite.
extern const QString TextFileTypeFilter;

// The ICU converter behind a code page; empty when this system has none (the
// bytes of such a file then read as the characters of the same number).
QString CodePageConverterName(int32_t codePage);

// A plain text file in one of four encodings: 8-bit (raw, or through a code
// page), UTF-16 LE, UTF-16 BE or UTF-8. Reading goes through a block buffer;
// positions are byte offsets into the file. Invalid or truncated byte
// sequences read as U+FFFD and never make the reader look past what the file
// holds. Writing happens at the reading position and empties the buffer.
class TTextFile {
public:
    // Opens an existing file for reading; the byte-order mark decides the
    // encoding unless typ is given. Raises ESilentAbort when the file is
    // missing or cannot be opened.
    static std::unique_ptr<TTextFile> Create(const QString& fileName, TTextFileTyp typ = typUnknown);
    // Creates or empties the file; Unicode types start with a byte-order mark.
    static std::unique_ptr<TTextFile> CreateWrite(const QString& fileName, TTextFileTyp typ);
    // 2 UTF-16 LE, 3 UTF-16 BE, 4 8-bit, anything else UTF-8.
    static std::unique_ptr<TTextFile> CreateWrite(const QString& fileName, int32_t filterIndex);
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    void Close();  // ignores errors
    void Erase();  // closes and deletes the file

    TTextFileTyp Typ() const { return FTyp; }
    const QString& FileName() const { return FFileName; }
    bool BOM() const { return FBOM; }
    bool ConvertAnsi() const { return FConvertAnsi; }
    void SetConvertAnsi(bool convert);
    int32_t CodePage() const { return FCodePage; }

    // Reading. Read and write failures raise EFileError.
    uint8_t ReadCharA();
    char16_t ReadChar();
    char32_t ReadChar32();
    QString ReadLine();  // up to CR, LF or CR LF, without it
    QByteArray ReadLineA();
    QString ReadLine(QStringView lineBreak);  // lineBreak must not be empty
    void ReadLines(QStringList& lines);
    void ReadLinesEx(QStringList& lines, QStringView lineBreak);
    QString ReadString();
    QString NextToken(QChar delimiter);
    bool Eof();

    void GotoStart();
    int64_t GetPos() const;  // byte offset of the next byte to read
    void SetPos(int64_t pos);
    void Moveby(int32_t count);  // by characters
    bool CheckUTF8();
    void SetCodepage(int32_t codePage);
    void SetCodepage(QStringView charsetName);  // unknown names change nothing

    // Writing.
    void WriteWStr(const QString& text);
    void WriteAStr(const QByteArray& text);
    void WriteChar(char32_t c);
    void WriteLn(const QString& text);
    void WriteLn(const QByteArray& text);

private:
    static constexpr int32_t BufferSize = 1023;
    // An unmarked file is taken for UTF-16 when at least one pair of bytes
    // in this many has its zero byte on the same side.
    static constexpr int32_t UnmarkedUtf16ZeroShare = 16;
    // ... and fewer than one in this many of its zero bytes on the other side.
    static constexpr int32_t UnmarkedUtf16OtherSide = 8;
    struct TConverterClose {
        void operator()(UConverter* converter) const;
    };
    using TConverter = std::unique_ptr<UConverter, TConverterClose>;

    TTextFile(const QString& fileName, int fd);
    void DetectByteOrderMark();
    TTextFileTyp UnmarkedTyp();  // of a file without a mark, from its first bytes
    void WriteByteOrderMark();

    bool HasByteAhead(int32_t count);  // fills the buffer when needed
    bool MoreBytes() { return HasByteAhead(1); }
    uint8_t ReadByte();  // 0 at the end of the file
    uint8_t PeekByte(int32_t ahead);  // caller checked HasByteAhead
    void EmptyBuffer();
    void ClearWaitingUnits();
    void DropDecodedAhead();  // re-reads what a code page decoded ahead
    int64_t StartOfText() const;

    char32_t DecodeUtf8();
    bool IsConverted8bit() const { return FTyp == typ8bit && FConvertAnsi; }
    void DecodeNext8bit();  // fills FWaiting with the next character's units
    UConverter* Decoder();
    UConverter* Encoder();
    bool PeekLineFeed();
    void MoveBack(int32_t count);

    QByteArray Encode(const QString& text);
    QByteArray Encode8bit(const QString& text);
    void WriteBytes(const QByteArray& bytes);

    QString FFileName;
    int F = -1;                  // file descriptor from the file seam; -1 once closed
    TTextFileTyp FTyp = typUnknown;
    char16_t C32b = 0;           // low surrogate of a UTF-8 character, waiting; 0 when none
    bool FConvertAnsi = false;
    int32_t FCodePage = 0;       // 0: the legacy code page
    bool FBOM = false;
    std::array<uint8_t, BufferSize> Bl{};
    int32_t pBl = -1;            // last byte delivered from Bl
    int32_t nBl = 0;             // valid bytes in Bl
    int64_t FFilePos = 0;        // file offset just behind the buffered bytes

    // Characters decoded through a code page but not yet returned, and how
    // many bytes they took: the reading position stays before them.
    QString FWaiting;
    int32_t FWaitingBytes = 0;
    TConverter FDecoder;
    TConverter FEncoder;
    int32_t FDecoderCodePage = -1;  // code page the converters were opened for
    int32_t FEncoderCodePage = -1;
};
