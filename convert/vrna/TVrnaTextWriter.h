#pragma once

#include "convert/vrna/VrnaLemmaLocation.h"
#include "convert/vrna/VrnaSigla.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

// Turns the lines of a VRNA text into the main text and the apparatus of a
// document, line by line: type codes become font spans, braces the
// quotation font, double parentheses chapters, and each placed entry is
// written at the first word of its lemma.
class TVrnaTextWriter {
public:
    struct TOptions {
        QByteArray QuotationLetters = "i+";  // the quotation font in letter form
        bool AddSpaces = false;
        bool GreekText = false;
        bool GreekSigla = false;
        // What each byte becomes in the text and in the apparatus (UTF-8).
        std::array<QByteArray, 256> TextBytes;
        std::array<QByteArray, 256> ApparatusBytes;
    };
    TVrnaTextWriter(TOptions options, std::vector<TVrnaSiglum> sigla);

    // Lines come in rising order of their numbers, as the text file holds them.
    void WriteLine(int32_t number, const QByteArray& text, const std::vector<TVrnaEntry>& entries);
    // Closes what is still open; the texts are then whole.
    void Finish();

    const QByteArray& MainText() const { return FMain; }
    const QByteArray& Apparatus() const { return FApparatus; }

private:
    struct TPendingEnd {
        int32_t W2 = 0;
        int32_t EndLine = 0;
        qsizetype Position = 0;  // of the "\" that closes the entry's head
    };

    // Where the writing of one entry stands.
    struct TEntryState {
        bool Normal = true;     // type: normal, else special
        bool SpanOpen = false;
        bool HeadOpen = true;
        bool BlankDue = false;
        int32_t Depth = 0;      // of codes that are no type code
    };

    void WriteTextByte(uint8_t c);
    void CloseEntrySpan(TEntryState& state);
    bool WriteEntryMarkup(const QByteArray& text, int32_t& i, TEntryState& state);
    void AddDueBlank(uint8_t c, TEntryState& state);
    bool WriteMarkupByte(const QByteArray& text, int32_t& i, int32_t& codeDepth);
    void WriteTextByteAt(const QByteArray& text, int32_t& i, int32_t codeDepth, int32_t& parenDepth);
    void OpenSpan(const QByteArray& letters);
    void CloseSpan();
    void StartWord(int32_t line, const std::vector<TVrnaEntry>& entries);
    void WriteEntry(int32_t line, const TVrnaEntry& entry);
    void CompleteRangeEnds(int32_t line);
    void EndLine(const QByteArray& text);
    bool WriteSiglumAt(const QByteArray& text, int32_t& i);
    int32_t SiglumToken(const QByteArray& text, int32_t pos, QByteArray& written) const;

    TOptions FOptions;
    std::vector<TVrnaSiglum> FSigla;
    std::array<QByteArray, 256> FLatinBytes;
    QByteArray FMain;
    QByteArray FApparatus;
    int32_t FWordNumber = 0;     // delimiters written to the main text
    int32_t FWordPosition = 0;   // words opened in the current line
    bool FSpanOpen = false;
    int32_t FChaptersOpen = 0;
    std::vector<TPendingEnd> FPending;
};

// Every byte as the code point of the same value, the form that keeps a
// legacy Greek font's codes; with oem the bytes above 127 as the OEM code
// page reads them. "\", "{", "}" and "^" stay for the callers to treat.
std::array<QByteArray, 256> VrnaByteTable(bool oem);
