#include "layout/hyphenation/TParser.h"

#include "core/text/TTextFile.h"
#include "layout/hyphenation/HyphenationText.h"
#include "platform/Errors.h"


namespace {

// A pattern file is read whole before parsing; the largest known ones hold
// about a million characters. More than this is not a pattern file: the
// rest is taken as the end of the input.
constexpr size_t MaxFileUnits = 16 * 1024 * 1024;
// Patterns are short; a longer token is read to its end and dropped.
constexpr size_t MaxTokenLength = 255;
// Bounds of a macro file, which holds a few dozen pairs.
constexpr size_t MaxMacros = 4096;
constexpr qsizetype MaxMacroLine = 1024;

bool IsBlank(int32_t c)
{
    return c == ' ' || c == '\r' || c == '\n';
}

bool IsAsciiLetter(int32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsLowerHex(int32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int32_t HexValue(int32_t c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// The characters after a backslash that make a TeX accent command.
bool IsAccentCommand(int32_t c)
{
    static constexpr char16_t Accents[] = u"\"'.=H^`abcdiklorsuv~";
    for (const char16_t* a = Accents; *a != 0; ++a)
        if (c == *a)
            return true;
    return false;
}

bool IsPatternChar(int32_t c)
{
    return c == '\'' || c == '-' || c == '.' || c >= 256 || IsLetterOrDigit(char32_t(c));
}

}  // namespace

// The file as UTF-16 code units, read through the text file's encoding
// detection; held whole so that macro matching can step back freely.
class TTeXStream {
public:
    explicit TTeXStream(const QString& fileName) : FFile(TTextFile::Create(fileName))
    {
        FFile->CheckUTF8();
    }

    QString ReadLine() { return FFile->ReadLine(); }
    void SetCodepage(const QString& name) { FFile->SetCodepage(QStringView(name)); }

    // The next code unit; -1 at the end or after a read error.
    int32_t ReadInt()
    {
        Fill();
        return FNext < FUnits.size() ? int32_t(FUnits[FNext++]) : -1;
    }
    void Back(size_t count) { FNext -= std::min(count, FNext); }

private:
    void Fill()
    {
        if (FFilled)
            return;
        FFilled = true;
        try {
            while (!FFile->Eof() && FUnits.size() < MaxFileUnits)
                FUnits.push_back(FFile->ReadChar());
        } catch (const std::exception&) {
            // What was read up to the error stays.
        }
        FFile.reset();
    }

    std::unique_ptr<TTextFile> FFile;
    std::u16string FUnits;
    size_t FNext = 0;
    bool FFilled = false;
};

TParser::TParser(const QString& FileName, const TCodeList& ACodelist, const QString& DefinitionFile)
    : StreamIn(std::make_unique<TTeXStream>(FileName)), Codelist(ACodelist)
{
    if (!DefinitionFile.isEmpty())
        ReadMacros(DefinitionFile);
}

TParser::~TParser() = default;

void TParser::ReadCharset()
{
    try {
        StreamIn->SetCodepage(StreamIn->ReadLine().trimmed());
    } catch (const std::exception&) {
        cc = -1;
    }
}

// Key TAB value per line; keys hold the characters 33 to 255, values every
// character from 33 up.
void TParser::ReadMacros(const QString& DefinitionFile)
{
    try {
        auto file = TTextFile::Create(DefinitionFile);
        file->CheckUTF8();
        while (!file->Eof() && Macros.size() < MaxMacros) {
            const QString line = file->ReadLine().left(MaxMacroLine);
            const qsizetype tab = line.indexOf(u'\t');
            if (tab < 0)
                continue;
            std::u16string key, value;
            for (const QChar ch : QStringView(line).left(tab))
                if (ch.unicode() >= 33 && ch.unicode() <= 255)
                    key.push_back(ch.unicode());
            for (const QChar ch : QStringView(line).mid(tab + 1))
                if (ch.unicode() >= 33)
                    value.push_back(ch.unicode());
            if (!key.empty() && !value.empty())
                Macros.emplace_back(std::move(key), std::move(value));
        }
    } catch (const std::exception&) {
        // Pairs read before the error stay; none when the file is missing.
    }
}

void TParser::NextChar()
{
    if (cc == -1)
        return;
    try {
        cc = ReadCharacter();
    } catch (const std::exception&) {
        cc = -1;
    }
}

int32_t TParser::RawNext()
{
    if (!PushCC.empty()) {
        const int32_t c = PushCC.front();
        PushCC.pop_front();
        return c;
    }
    return StreamIn->ReadInt();
}

int32_t TParser::Map(int32_t c) const
{
    return c >= 0 && c < 256 ? int32_t(Codelist[size_t(c)]) : c;
}

int32_t TParser::ReadCharacter()
{
    const bool fromStream = PushCC.empty();
    const int32_t c = RawNext();
    if (c < 0)
        return -1;
    if (fromStream && !Macros.empty()) {
        const int32_t replaced = MatchMacro(c);
        if (replaced >= 0)
            return replaced;
    }
    if (c == '\\') {
        const int32_t next = RawNext();
        if (next >= 0 && IsAccentCommand(next))
            return ReadCharacter();
        if (next >= 0)
            PushBack(next);
        return c;
    }
    if (c == '^')
        return ReadCaretForm();
    return Map(c);
}

// After a "^": "^^" with two lower-case hex digits, one hex digit, or any
// other character (TeX's +64 mod 128 form); a lone "^" stands for itself.
int32_t TParser::ReadCaretForm()
{
    const int32_t second = RawNext();
    if (second != '^') {
        if (second >= 0)
            PushBack(second);
        return Map('^');
    }
    const int32_t x = RawNext();
    if (x < 0)
        return -1;
    if (!IsLowerHex(x))
        return Map((x + 64) % 128);
    const int32_t y = RawNext();
    if (y >= 0 && IsLowerHex(y))
        return Map(HexValue(x) * 16 + HexValue(y));
    if (y >= 0)
        PushBack(y);
    return Map(HexValue(x));
}

// Keys are compared in file order with the raw characters from first on;
// only a complete match consumes characters, exactly the key's.
int32_t TParser::MatchMacro(int32_t first)
{
    std::u16string read(1, char16_t(first));
    for (const auto& [key, value] : Macros) {
        bool match = true;
        for (size_t i = 0; i < key.size() && match; ++i) {
            if (i >= read.size()) {
                const int32_t next = StreamIn->ReadInt();
                if (next < 0) {
                    match = false;
                    break;
                }
                read.push_back(char16_t(next));
            }
            match = read[i] == key[i];
        }
        if (match) {
            StreamIn->Back(read.size() - key.size());
            return value.front();
        }
    }
    StreamIn->Back(read.size() - 1);
    return -1;
}

void TParser::SkipLine()
{
    while (cc >= 0 && cc != '\r' && cc != '\n')
        NextChar();
}

void TParser::SkipToBlank()
{
    while (cc >= 0 && !IsBlank(cc))
        NextChar();
}

void TParser::ReadToken()
{
    Pattern.clear();
    bool tooLong = false;
    while (cc >= 0 && IsPatternChar(cc)) {
        if (Pattern.size() < MaxTokenLength)
            Pattern.push_back(char16_t(cc));
        else
            tooLong = true;
        NextChar();
    }
    if (tooLong)
        Pattern.clear();
    FoldToLowerCase(Pattern);
}

int16_t TParser::GetSym()
{
    for (;;) {
        while (IsBlank(cc))
            NextChar();
        if (cc < 0)
            return SymEnd;
        if (cc == '%') {
            SkipLine();
        } else if (cc == '\\') {
            NextChar();
            if (!IsAsciiLetter(cc))
                continue;  // the backslash is dropped
            QString word;
            while (IsAsciiLetter(cc)) {
                word += QChar(char16_t(cc)).toLower();
                NextChar();
            }
            if (word == u"patterns")
                return SymPatterns;
            if (word == u"hyphenation")
                return SymHyphenation;
            if (word == u"endinput")
                return SymEnd;
            if (word == u"n" && cc == '{') {
                NextChar();
                ++PushBrac;
            } else {
                SkipToBlank();
            }
        } else if (cc == '{') {
            NextChar();
            return SymOpen;
        } else if (cc == '}') {
            NextChar();
            if (PushBrac == 0)
                return SymClose;
            --PushBrac;
        } else if (IsPatternChar(cc)) {
            ReadToken();
            if (Pattern.size() >= 2)
                return SymToken;
        } else {
            NextChar();
        }
    }
}
