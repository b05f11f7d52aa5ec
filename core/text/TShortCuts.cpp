#include "core/text/TShortCuts.h"

#include "core/files/TQRXIniFile.h"
#include "core/markup/MarkupConversion.h"
#include "core/text/AutotextStorage.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

constexpr int32_t MinLength = 6;
constexpr int32_t MinTextLength = 7;

constexpr int32_t NewCaption = 49;
constexpr int32_t AbbreviationPrompt = 50;
constexpr int32_t ModifyCaption = 51;

// Typed character codes: 4 to 6 digits, from the blank up, no surrogate;
// a number beyond the last code point names no character either.
constexpr int32_t MinCodeDigits = 4;
constexpr int32_t MaxCodeDigits = 6;
constexpr uint32_t FirstTypedCode = 32;
constexpr uint32_t LastCodePoint = 0x10FFFF;

void Beep()
{
    TAppContext::Current().UI().Beep();
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The character the collected digits name, if they are a code. Only digits
// count: the number reader would also take blanks, signs and "0x".
bool TypedCharacter(const QString& collected, char32_t& c)
{
    if (collected.size() < MinCodeDigits || collected.size() > MaxCodeDigits)
        return false;
    if (!std::all_of(collected.begin(), collected.end(), IsHexDigit))
        return false;
    bool ok = false;
    const uint32_t code = collected.toUInt(&ok, 16);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (!ok || code < FirstTypedCode || code > LastCodePoint || surrogate)
        return false;
    c = char32_t(code);
    return true;
}

// QString's operator< compares UTF-16 code units as numbers.
auto LowerBound(std::vector<TShortCut>& list, const QString& s)
{
    return std::lower_bound(list.begin(), list.end(), s,
                            [](const TShortCut& entry, const QString& key) { return entry.S < key; });
}

// The stored value keeps line breaks as "^m" (CR) and "^j" (LF) inside bars,
// so that the value is one line and keeps its outer blanks.
QByteArray Framed(const QByteArray& txt)
{
    QByteArray stored = AutotextToIni(txt);
    stored.replace('\r', "^m").replace('\n', "^j");
    return '|' + stored + '|';
}

QByteArray Unframed(QByteArray stored)
{
    if (stored.startsWith('|'))
        stored.remove(0, 1);
    if (stored.endsWith('|'))
        stored.chop(1);
    return AutotextFromIni(stored).replace("^m", "\r").replace("^j", "\n");
}

}  // namespace

bool TShortCuts::Add(const QString& s, const QByteArray& txt)
{
    const QString key = s.left(MaxAbbreviation);
    const auto at = LowerBound(SC, key);
    if (at != SC.end() && at->S == key) {
        at->T = txt;
        return true;
    }
    if (Count() >= MaxEntries)
        return false;
    SC.insert(at, TShortCut{key, txt});
    return true;
}

void TShortCuts::Delete(int32_t i)
{
    if (i >= 0 && i < Count())
        SC.erase(SC.begin() + i);
}

int32_t TShortCuts::MaxLength() const
{
    int32_t longest = MinLength;
    for (const TShortCut& entry : SC)
        longest = std::max(longest, int32_t(entry.S.size()));
    return longest;
}

int32_t TShortCuts::MaxTextLength() const
{
    int32_t longest = MinTextLength;
    for (const TShortCut& entry : SC)
        longest = std::max(longest, int32_t(entry.T.size()));
    return longest;
}

bool TShortCuts::AskAbbreviation(int32_t captionId, QString& s)
{
    if (!TAppContext::Current().UI().InputBox(LoadStr(captionId), LoadStr(AbbreviationPrompt), s))
        return false;
    s = s.left(MaxAbbreviation);
    return ShortcutOK(s);
}

// A full list is refused before anything is asked.
bool TShortCuts::New(const QByteArray& txt)
{
    QString s;
    const bool added = Count() < MaxEntries && AskAbbreviation(NewCaption, s) && Add(s, txt);
    if (!added)
        Beep();
    return added;
}

// Taken out and added again, so the entry moves to its sorted place and
// takes over an entry that already had the new abbreviation.
bool TShortCuts::Modify(int32_t i)
{
    QString s = i >= 0 && i < Count() ? SC[size_t(i)].S : QString();
    if (s.isEmpty() || !AskAbbreviation(ModifyCaption, s)) {
        Beep();
        return false;
    }
    const QByteArray txt = SC[size_t(i)].T;
    Delete(i);
    Add(s, txt);
    return true;
}

bool TShortCuts::IsSearchedArea(const TTextFlags& flags)
{
    using K = TTextFlags;
    return flags.NoOthers(K::KindSet(K::KindText, K::KindChapter, K::KindInnerMargin, K::KindOuterMargin,
                                     K::KindCommand, K::KindField));
}

// A character code found goes on being looked at: a longer code or an
// abbreviation further left takes its place.
bool TShortCuts::Collect(QString& collected, char32_t c, int32_t pos, int32_t& result, QByteArray& T) const
{
    collected.prepend(QString::fromUcs4(&c, 1));
    for (const TShortCut& entry : SC) {
        if (entry.S == collected) {
            result = pos;
            T = entry.T;
            return true;
        }
    }
    char32_t typed = 0;
    if (TypedCharacter(collected, typed)) {
        result = pos;
        T = StrToMarkup(QString::fromUcs4(&typed, 1), false);
    }
    return false;
}

// A value that holds nothing between its bars gives no entry: an autotext
// that expands to nothing would only delete the abbreviation.
void TShortCuts::ReadIni(const QString& section)
{
    Clear();
    TQRXIniFile& ini = Settings();
    for (const QString& name : ini.ReadSection(section)) {
        const QByteArray stored = ini.ReadAnsiString(section, name, QByteArray());
        if (name.isEmpty() || stored.isEmpty())
            continue;
        const QByteArray txt = Unframed(stored);
        if (!txt.isEmpty())
            Add(name, txt);
    }
}

void TShortCuts::WriteIni(const QString& section) const
{
    TQRXIniFile& ini = Settings();
    ini.EraseSection(section);
    for (const TShortCut& entry : SC) {
        ini.DeleteKey(section, entry.S);
        ini.WriteAnsiString(section, entry.S, Framed(entry.T));
    }
}

TShortCuts& ShortCuts()
{
    return TAppContext::Current().Global<TShortCuts>();
}
