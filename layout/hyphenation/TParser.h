#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TTeXStream;

// Reads the symbols of one TeX hyphenation pattern file or hyphenation
// dictionary: braces, the control words "patterns", "hyphenation" and
// "endinput", and tokens of pattern characters. Characters below 256 are
// mapped through the code list; accent commands, "^^" forms and the macros
// of a definition file are resolved while reading. Read errors end the
// input; nothing is ever reported. Lives only while a table loads.
class TParser {
public:
    enum TSymbol : int16_t {
        SymEnd = 0,
        SymOpen = 1,
        SymClose = 2,
        SymPatterns = 3,
        SymHyphenation = 4,
        SymToken = 5,
    };
    using TCodeList = std::array<char16_t, 256>;

    // Throws ESilentAbort when the file cannot be opened. A macro file that
    // cannot be read leaves the parser without macros.
    TParser(const QString& FileName, const TCodeList& ACodelist, const QString& DefinitionFile);
    ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // Reads the first line as the name of the charset of the rest (the
    // hyphenation dictionary form); call before the first symbol.
    void ReadCharset();
    int16_t GetSym();

    std::u16string Pattern;  // the current token, lower-cased
    int32_t patlen() const { return int32_t(Pattern.size()); }

private:
    void NextChar();
    int32_t ReadCharacter();
    int32_t RawNext();
    void PushBack(int32_t c) { PushCC.push_back(c); }
    int32_t ReadCaretForm();
    int32_t MatchMacro(int32_t first);
    int32_t Map(int32_t c) const;
    void ReadMacros(const QString& DefinitionFile);
    void SkipLine();
    void SkipToBlank();
    void ReadToken();

    std::unique_ptr<TTeXStream> StreamIn;
    const TCodeList& Codelist;
    int32_t cc = '\r';                // current character, -1 = end
    int32_t PushBrac = 0;             // open transparent groups
    std::deque<int32_t> PushCC;       // pushed back, read before the stream
    std::vector<std::pair<std::u16string, std::u16string>> Macros;
};
