#include "core/text/PlainText.h"

#include "core/markup/MarkupEscapes.h"
#include "core/text/Utf8.h"
#include "core/text/WordChars.h"

#include <string_view>

namespace {

constexpr char FootnoteMark = ' ';

// Codes that mpKeepPunctCodes keeps: the soft hyphen, line break and the
// codes that stand for punctuation.
constexpr std::string_view PunctCodeLetters = "!\"*+-./_";

bool IsMarginLetter(char letter)
{
    return letter == 'I' || letter == 'O';
}

// Whether an area of this letter goes with its content.
bool GoesWhole(char letter, int32_t flags, bool marginText)
{
    switch (letter) {
    case 'L':
    case 'N':
    case 'P':
    case 'Q':
    case 'S': return true;
    case 'C': return !(flags & mpChapterText);
    case 'I':
    case 'O': return !marginText;
    case 'V': return (flags & mpDropSigla) != 0;
    case 'W': return (flags & mpDropEntries) != 0;
    case FootnoteMark: return !(flags & mpFootnoteMarks);
    default: return false;
    }
}

// Kinds whose closing, met before their opening, means that the text began
// inside the area.
bool ClosingTakesStart(char letter, int32_t flags, bool marginText)
{
    switch (letter) {
    case 'Q': return true;
    case 'C': return !(flags & mpChapterText);
    case 'V': return (flags & mpDropSigla) != 0;
    case 'W': return (flags & mpDropEntries) != 0;
    case 'I':
    case 'O': return !marginText;
    default: return false;
    }
}

bool IsPunctCodeLetter(char letter)
{
    return letter != 0 && PunctCodeLetters.find(letter) != std::string_view::npos;
}

// Index just past the first closing "\" + letter + "}" at or after from; -1
// when there is none.
qsizetype EndOfClosing(const QByteArray& buf, qsizetype from, char letter)
{
    const char closing[] = {'\\', letter, '}'};
    const qsizetype at = buf.indexOf(QByteArrayView(closing, 3), from);
    return at < 0 ? -1 : at + 3;
}

// Whether margin text stays when the flags leave it to the text: only when
// the text holds nothing but brackets and whole I, O, P and S areas.
bool TextIsOnlyWholeAreas(const QByteArray& buf)
{
    qsizetype i = 0;
    while (i < buf.size()) {
        const char b = buf[i];
        if (b == '{') {
            const char letter = i + 1 < buf.size() ? buf[i + 1] : 0;
            if (letter == FootnoteMark || letter == 'L' || letter == 'N' || letter == 'Q')
                return false;
            const qsizetype next = IsMarginLetter(letter) || letter == 'P' || letter == 'S'
                ? EndOfClosing(buf, i + 2, letter)
                : buf.indexOf('\\', i + 1) + 1;
            if (next <= 0)
                return false;
            i = next;
        } else if (b == '\\') {
            const qsizetype close = buf.indexOf('}', i + 1);
            if (close < 0)
                return false;
            i = close + 1;
        } else {
            return false;
        }
    }
    return true;
}

bool IsMarginTextOn(const QByteArray& buf, int32_t flags)
{
    if (flags & mpMarginText)
        return true;
    return (flags & mpMarginIfOnly) && TextIsOnlyWholeAreas(buf);
}

// The walk of MarkupToPlainBuf: reads ahead of where it writes, in one
// buffer, so the text only ever shrinks.
class TPlainWalk {
public:
    TPlainWalk(QByteArray& buf, int32_t flags, const QString& exclude, const QString& include,
               std::vector<TPlainStep>* steps = nullptr)
        : FBuf(buf), FFlags(flags), FExclude(exclude), FInclude(include),
          FMarginText(IsMarginTextOn(buf, flags)), FSteps(steps)
    {
    }

    void Run()
    {
        FLength = FBuf.size();
        while (FRead < FLength) {
            if (FSteps != nullptr)
                FSteps->push_back({int32_t(FRead), int32_t(FWrite)});
            if (!Step())
                break;
        }
        if (FSteps != nullptr && FRead >= FLength)
            FSteps->push_back({int32_t(FLength), int32_t(FWrite)});
        FBuf.truncate(FWrite);
    }

    bool Cleared() const { return FCleared; }

private:
    bool KeepsCodes() const { return (FFlags & (mpKeepCodes | mpKeepCodesAndSeparator)) != 0; }

    void Put(char b) { FBuf[FWrite++] = b; }

    void Copy(qsizetype count)
    {
        for (qsizetype k = 0; k < count; ++k)
            FBuf[FWrite++] = FBuf[FRead + k];
        FRead += count;
    }

    // False when the text ends here.
    bool Step()
    {
        const char b = FBuf[FRead];
        switch (b) {
        case '\t':
        case '\r': LineCode(' '); return true;
        case '\n': LineCode(0); return true;
        case GroupSeparator: Separator(); return true;
        case '{': return Opening();
        case '\\': Closing(); return true;
        case '^': return CaretCode();
        default: return Character();
        }
    }

    // TAB, CR and LF: kept with the codes, else replaced (0: removed).
    void LineCode(char replacement)
    {
        if (KeepsCodes()) {
            Copy(1);
            return;
        }
        if (replacement != 0)
            Put(replacement);
        ++FRead;
    }

    void Separator()
    {
        if (FFlags & (mpKeepCodesAndSeparator | mpKeepSeparator)) {
            Copy(1);
        } else if (FFlags & mpSeparatorAsSpace) {
            Put(' ');
            ++FRead;
        } else if (FFlags & mpKeepCodes) {
            Copy(1);
        } else {
            ++FRead;
        }
    }

    bool Opening()
    {
        const char letter = FRead + 1 < FLength ? FBuf[FRead + 1] : 0;
        if (GoesWhole(letter, FFlags, FMarginText)) {
            const qsizetype end = EndOfClosing(FBuf, FRead + 2, letter);
            if (end < 0 || end > FLength)
                return false;
            FRead = end;
            return true;
        }
        const qsizetype separator = FBuf.indexOf('\\', FRead + 1);
        if (separator < 0 || separator >= FLength)
            return false;
        if (letter == 'F' && (FFlags & mpKeepFormats))
            Copy(separator + 1 - FRead);
        else
            FRead = separator + 1;
        return true;
    }

    void Closing()
    {
        const char letter = FRead + 1 < FLength ? FBuf[FRead + 1] : 0;
        if (letter == 'F' && (FFlags & mpKeepFormats) && FRead + 2 < FLength && FBuf[FRead + 2] == '}') {
            Copy(3);
            return;
        }
        const qsizetype close = FBuf.indexOf('}', FRead + 1);
        const qsizetype after = close < 0 || close >= FLength ? FLength : close + 1;
        // The text began inside an area that goes whole: what came before
        // its closing was content of that area.
        if (FRead > 0 && ClosingTakesStart(letter, FFlags, FMarginText)) {
            FWrite = 0;
            FCleared = true;
        }
        FRead = after;
    }

    bool CaretCode()
    {
        if (FRead + 1 >= FLength)
            return false;
        const char letter = FBuf[FRead + 1];
        const bool kept = KeepsCodes() || IsReferenceableCode(letter, FExclude, FInclude)
            || ((FFlags & mpKeepPunctCodes) && IsPunctCodeLetter(letter) && !IsListedCaretCode(letter));
        if (kept)
            Copy(2);
        else
            FRead += 2;
        return true;
    }

    bool IsListedCaretCode(char letter) const
    {
        const char16_t code[] = {u'^', char16_t(uint8_t(letter))};
        return FExclude.contains(QStringView(code, 2));
    }

    bool Character()
    {
        const qsizetype length = MarkupCharLen(uint8_t(FBuf[FRead]));
        if (FRead + length > FLength)
            return false;
        const char* p = FBuf.constData() + FRead;
        const uint32_t cp = Utf8CharToUcs4(p, p + length);
        if (cp > 0xFF && (FFlags & mpWideAsQuestion)) {
            Put('?');
            FRead += length;
        } else if (cp > 0xFF && (FFlags & mpDropWide)) {
            FRead += length;
        } else if ((FFlags & mpWordCharsOnly) && !IsReferenceableCharEx(cp, FExclude, FInclude)
                   && !IsWordApostrophe(cp, length)) {
            FRead += length;
        } else {
            Copy(length);
        }
        return true;
    }

    // An apostrophe inside a word belongs to it: "woman’s", "aujourd’hui";
    // at a word's edges it is a quotation mark and goes.
    bool IsWordApostrophe(uint32_t cp, qsizetype length) const
    {
        if (!(FFlags & mpWordApostrophes) || cp != 0x2019 || FExclude.contains(QChar(char16_t(cp))))
            return false;
        return IsWordChar(WrittenBefore()) && IsWordChar(CharAt(FRead + length));
    }

    bool IsWordChar(uint32_t cp) const { return cp > ' ' && IsReferenceableCharEx(cp, FExclude, FInclude); }

    // The character written last; 0 when none, or when it is a code's letter.
    uint32_t WrittenBefore() const
    {
        if (FWrite == 0)
            return 0;
        qsizetype start = FWrite - 1;
        while (start > 0 && (uint8_t(FBuf[start]) & 0xC0) == 0x80)
            --start;
        if (start > 0 && FBuf[start - 1] == '^')
            return 0;
        return Utf8CharToUcs4(FBuf.constData() + start, FBuf.constData() + FWrite);
    }

    // The character of the text at i, format brackets stepped over; 0 at
    // the end or at other markup.
    uint32_t CharAt(qsizetype i) const
    {
        while (i + 2 < FLength && FBuf[i + 1] == 'F') {
            if (FBuf[i] == '{')
                i = FBuf.indexOf('\\', i + 2) + 1;
            else if (FBuf[i] == '\\' && FBuf[i + 2] == '}')
                i += 3;
            else
                break;
            if (i <= 0)
                return 0;
        }
        if (i >= FLength)
            return 0;
        const uint8_t b = uint8_t(FBuf[i]);
        if (b == '{' || b == '\\' || b == '^')
            return 0;
        const qsizetype length = MarkupCharLen(b);
        if (i + length > FLength)
            return 0;
        const char* p = FBuf.constData() + i;
        return Utf8CharToUcs4(p, p + length);
    }

    QByteArray& FBuf;
    const int32_t FFlags;
    const QString& FExclude;
    const QString& FInclude;
    const bool FMarginText;
    std::vector<TPlainStep>* FSteps;
    qsizetype FLength = 0;
    qsizetype FRead = 0;
    qsizetype FWrite = 0;
    bool FCleared = false;
};

// Trailing lead bytes (C0 and above) are the start of a character whose rest
// was cut off.
void CutTrailingLeadBytes(QByteArray& buf)
{
    qsizetype end = buf.size();
    while (end > 0 && uint8_t(buf[end - 1]) >= 0xC0)
        --end;
    buf.truncate(end);
}

}  // namespace

void MarkupToPlainBuf(QByteArray& buf, int32_t flags, const QString& exclude, const QString& include)
{
    CutTrailingLeadBytes(buf);
    TPlainWalk(buf, flags, exclude, include).Run();
}

QByteArray MarkupToPlain(const QByteArray& s, int32_t flags, const QString& exclude, const QString& include)
{
    QByteArray buf = s;
    MarkupToPlainBuf(buf, flags, exclude, include);
    return buf;
}

bool MarkupToPlainSteps(QByteArray& buf, int32_t flags, const QString& exclude, const QString& include,
                        std::vector<TPlainStep>& steps)
{
    steps.clear();
    // Whether margin text stays would then depend on the whole text.
    if ((flags & mpMarginIfOnly) && !(flags & mpMarginText)) {
        MarkupToPlainBuf(buf, flags, exclude, include);
        return false;
    }
    CutTrailingLeadBytes(buf);
    TPlainWalk walk(buf, flags, exclude, include, &steps);
    walk.Run();
    if (walk.Cleared())
        steps.clear();
    return !walk.Cleared();
}
