#include "core/text/TShortCuts.h"

#include "core/files/TQRXIniFile.h"
#include "core/text/AutotextStorage.h"
#include "platform/TAppContext.h"

#include <algorithm>

namespace {

constexpr int32_t MinLength = 6;
constexpr int32_t MinTextLength = 7;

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
