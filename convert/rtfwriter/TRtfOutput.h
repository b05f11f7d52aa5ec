#pragma once

#include "convert/rtf/RtfControlWords.h"
#include "core/format/FormatAlgebra.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

// The RTF being written: the bytes, the delimiter a control word may
// still need, and the colour table, whose indexes are given out while the
// text is written and which goes in front of the text at the end.
class TRtfOutput {
public:
    static constexpr int32_t NoNumber = FormatAlgebra::NotSetInt;
    static constexpr int32_t ChapterColour = 17;  // pure red
    static constexpr int32_t CommandColour = 18;  // pure green

    QByteArray& Bytes() { return FBytes; }
    qsizetype Size() const { return FBytes.size(); }

    // As it stands, no delimiter.
    void Raw(QByteArrayView text) { FBytes += text; }
    // "\" + the word [+ its number]; a delimiter is due after it.
    void Word(TRtfWord word, int32_t number = NoNumber);
    // The delimiter when one is due.
    void Delimit();
    void ClearDelimiter() { FDelimiterDue = false; }
    bool DelimiterDue() const { return FDelimiterDue; }

    // One UTF-16 code unit as RTF text: escapes, the typographic control
    // words, bytes of the ANSI code page as "\'hh", the rest as a signed
    // 16-bit "\u" with "?" for readers that cannot show it.
    void Char(char16_t c);
    void Text(const QString& text);
    // A name of the font table or style sheet: at most maxBytes of RTF
    // text, never a character cut in half.
    void Name(const QString& name, int32_t maxBytes);

    // The index of a Windows colour value in the colour table.
    int32_t ColourIndex(uint32_t colorRef);
    QByteArray ColourTable() const;

private:
    QByteArray CharText(char16_t c);

    QByteArray FBytes;
    bool FDelimiterDue = false;
    std::vector<uint32_t> FExtraColours;  // indexes from 19, in order of first use
    QHash<char16_t, QByteArray> FAnsiCache;  // the text of characters from U+0080
};

// "\" + the word of index + the number (left out when undefined) + " ".
QByteArray RtfControlWordText(int32_t index, int32_t number = TRtfOutput::NoNumber);
