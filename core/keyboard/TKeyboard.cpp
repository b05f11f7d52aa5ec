/*
 * Loads keyboard layouts from a definition file and translates typed keys, combining a key with
 * the character before it where a pair exists. The constructor reads the lists of keyboards and
 * fonts; FromName, which FromFont and FromNumber also go through, rebuilds FMap and FPairs from
 * the layout's sections. GetResult, GetShortcut and the listbox methods then search these two
 * tables. Listbox items carry indices into them, so they belong to the layout that was active when
 * ListboxItems made them.
 */
#include "core/keyboard/TKeyboard.h"

#include "core/keyboard/KeyboardTokens.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <set>

namespace {

constexpr char32_t FirstTastoviaKey = 33;  // "!", the first printable key
constexpr char32_t LastTastoviaKey = 255;
// Long enough for any real chain of combinations; a cycle of pairs stops here.
constexpr qsizetype ShortcutSearchLimit = 65;
// Lies below ShortcutSearchLimit, so a walk that was cut off there counts as too long and
// GetShortcut gives an empty text.
constexpr qsizetype LongestShortcut = 63;

TKeyboard*& GlobalKeyboard()
{
    static TKeyboard* keyboard = nullptr;
    return keyboard;
}

bool TxtLess(const std::array<char32_t, 4>& a, const std::array<char32_t, 4>& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

bool IsSingle(const std::array<char32_t, 4>& Txt, char32_t c)
{
    return Txt[0] == c && Txt[1] == 0 && Txt[2] == 0 && Txt[3] == 0;
}

int ProducedCount(const std::array<char32_t, 4>& Txt)
{
    return int(std::count_if(Txt.begin(), Txt.end(), [](char32_t c) { return c >= 32; }));
}

QString CodePointText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Name and value of a "name=value" line; the name up to the first "=".
std::pair<QString, QString> SplitLine(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return {line.left(eq), line.mid(eq + 1)};
}

// At most four tokens after the first "=".
int ReadResult(const QString& line, std::array<char32_t, 4>& Txt)
{
    // Slots beyond the tokens read keep their old content, which ReadLayoutKeys relies on for its
    // default.
    qsizetype pos = line.indexOf(QLatin1Char('=')) + 1;
    int count = 0;
    while (pos < line.size() && count < 4)
        Txt[size_t(count++)] = ReadLayoutToken(line, pos);
    return count;
}

// "C" or "P" and the entry's index, behind the first code point.
bool ParseItem(const QString& item, QChar& kind, size_t& index)
{
    // Ten places of code, the kind letter and at least one index digit make 12. For "a" at place 0
    // of FMap the item is 97 behind eight blanks, then "C0".
    if (item.size() < 12)
        return false;
    kind = item[10];
    bool ok = false;
    index = size_t(item.mid(11).toULongLong(&ok));
    return ok;
}

}  // namespace

TKeyboard* Keyboard()
{
    return GlobalKeyboard();
}

namespace {

struct TKeyboardEffect {
    bool Effective = false;
};

}  // namespace

bool& KeyboardEffective()
{
    return TAppContext::Current().Global<TKeyboardEffect>().Effective;
}

QString KeyboardText(const std::array<char32_t, 4>& Txt)
{
    QString text;
    for (char32_t c : Txt)
        if (c >= 32)
            text += CodePointText(c);
    return text;
}

TKeyboard::TKeyboard(TKeyboardFile file) : FFile(std::move(file))
{
    // FKeyboards and FValues grow together, so one index serves both; a value that is no number
    // becomes 0.
    for (const auto& [name, value] : FFile.ListSection(QStringLiteral("Keyboards"))) {
        FKeyboards << name;
        FValues.push_back(value.toInt());
    }
    FFonts = FFile.ListSection(QStringLiteral("Fonts"));
    GlobalKeyboard() = this;
}

TKeyboard::~TKeyboard()
{
    // A keyboard constructed later may have taken over the global pointer and must then stay
    // registered.
    if (GlobalKeyboard() == this)
        GlobalKeyboard() = nullptr;
}

void TKeyboard::FromName(const QString& KB)
{
    // A layout missing from the Keyboards list leaves FActKeyboard at -1, so asking for it again
    // reads it again and calls OnActivated once more.
    if (FActKeyboard >= 0 && FKeyboards[FActKeyboard] == KB)
        return;
    FActKeyboard = int32_t(FKeyboards.lastIndexOf(KB));
    FIsEffective = false;
    FMap.clear();
    FPairs.clear();
    if (!KB.isEmpty()) {
        // RemoveDuplicatesAndSort keeps the first entry of a key or pair, so reading the Tastovia
        // section before the layout's own gives it precedence, for keys as for pairs.
        ReadTastoviaKeys(KB);
        ReadLayoutKeys(KB);
        ReadTastoviaPairs(KB);
        ReadLayoutPairs(KB);
        RemoveDuplicatesAndSort();
    }
    KeyboardEffective() = FIsEffective;
    if (OnActivated)
        OnActivated(KB);
}

// The tokens of the layout's line belong to the keys 33, 34, ... in turn;
// a blank uses its key up without mapping it.
void TKeyboard::ReadTastoviaKeys(const QString& KB)
{
    for (const QString& line : FFile.LayoutSection(QStringLiteral("Tastovia M"))) {
        const auto [name, value] = SplitLine(line);
        if (name != KB)
            continue;
        qsizetype pos = 0;
        for (char32_t key = FirstTastoviaKey; key <= LastTastoviaKey && pos < value.size(); ++key) {
            const char32_t token = ReadKeyboardToken(value, pos);
            if (token > 32) {
                FMap.push_back({key, {token, 0, 0, 0}});
                FIsEffective = true;
            }
        }
        return;
    }
}

void TKeyboard::ReadLayoutKeys(const QString& KB)
{
    for (const QString& line : FFile.LayoutSection(KB + QStringLiteral(".M"))) {
        qsizetype pos = 0;
        TKeyboardMap entry;
        entry.Key = ReadLayoutToken(line, pos);
        if (entry.Key <= 32)
            continue;
        entry.Txt[0] = U'!';  // what a key with nothing after "=" types
        ReadResult(line, entry.Txt);
        FMap.push_back(entry);
        FIsEffective = true;
    }
}

// Blanks close a group; groups of three or four tokens are combinations.
void TKeyboard::ReadTastoviaPairs(const QString& KB)
{
    for (const QString& line : FFile.LayoutSection(QStringLiteral("Tastovia X"))) {
        const auto [name, value] = SplitLine(line);
        if (name != KB)
            continue;
        // The added blank closes the last group.
        const QString groups = value + QLatin1Char(' ');
        std::vector<char32_t> group;
        qsizetype pos = 0;
        while (pos < groups.size()) {
            const char32_t token = ReadKeyboardToken(groups, pos);
            if (token > 32) {
                if (group.size() < 4)
                    group.push_back(token);
                continue;
            }
            // "~nñ" becomes the pair of ~ and n that types ñ; a fourth token would be its second
            // character. Shorter groups are dropped.
            if (group.size() >= 3)
                FPairs.push_back({group[0], group[1], {group[2], group.size() > 3 ? group[3] : 0, 0, 0}});
            group.clear();
        }
        return;
    }
}

void TKeyboard::ReadLayoutPairs(const QString& KB)
{
    for (const QString& line : FFile.LayoutSection(KB + QStringLiteral(".X"))) {
        qsizetype pos = 0;
        TKeyboardPair pair;
        pair.C1 = ReadLayoutToken(line, pos);
        // At the end of the line ReadLayoutToken would give "!", so a missing second character is
        // kept as 0 instead.
        pair.C2 = pos < line.size() ? ReadLayoutToken(line, pos) : 0;
        if (ReadResult(line, pair.Txt) > 0)
            FIsEffective = true;
        FPairs.push_back(pair);
    }
}

void TKeyboard::RemoveDuplicatesAndSort()
{
    std::set<char32_t> keys;
    // insert reports a repeated key, and the repeat is erased. This has to come before the
    // sorting, which would change which entry is first.
    std::erase_if(FMap, [&keys](const TKeyboardMap& m) { return !keys.insert(m.Key).second; });
    std::set<std::pair<char32_t, char32_t>> combinations;
    std::erase_if(FPairs, [&combinations](const TKeyboardPair& p) { return !combinations.insert({p.C1, p.C2}).second; });
    // Stable sorting keeps the reading order among equal texts, so MapProducing and PairProducing
    // return the entry that was read first.
    std::stable_sort(FMap.begin(), FMap.end(), [](const auto& a, const auto& b) { return TxtLess(a.Txt, b.Txt); });
    std::stable_sort(FPairs.begin(), FPairs.end(), [](const auto& a, const auto& b) { return TxtLess(a.Txt, b.Txt); });
}

void TKeyboard::FromFont(const QString& Font)
{
    FromName(Font.isEmpty() ? QString() : FontLayout(Font, QString()));
}

void TKeyboard::FromNumber(int32_t I, QString& Name, bool& RightToLeft)
{
    if (I < 0 || I > FKeyboards.size())
        return;
    if (I == 0) {
        FromName(QString());
        Name.clear();
        return;
    }
    const QString entry = FKeyboards[I - 1];
    const int32_t value = FValues[size_t(I - 1)];
    RightToLeft = value == 1 || value == 3;
    // Values 2 and 3 mark the entry as a font name. Its layout comes from the Fonts section, or is
    // named like the entry when the section has none, and the font goes back in Name.
    if (value == 2 || value == 3) {
        FromName(FontLayout(entry, entry));
        Name = entry;
    } else {
        FromName(entry);
        Name.clear();
    }
}

bool TKeyboard::KeyboardIsRTL() const
{
    if (FActKeyboard < 0)
        return false;
    const int32_t value = FValues[size_t(FActKeyboard)];
    return value == 1 || value == 3;
}

bool TKeyboard::FontIsRTL(const QString& F) const
{
    // A font without an entry is looked up as "*". If no keyboard has the resulting name,
    // KeyboardValue gives -1 and the answer is false.
    return KeyboardValue(FontLayout(F, QStringLiteral("*"))) > 0;
}

QString TKeyboard::GetName() const
{
    return FActKeyboard >= 0 ? FKeyboards[FActKeyboard] : QString();
}

int32_t TKeyboard::KeyboardValue(const QString& name) const
{
    for (qsizetype i = 0; i < FKeyboards.size(); ++i)
        if (FKeyboards[i].compare(name, Qt::CaseInsensitive) == 0)
            return FValues[size_t(i)];
    return -1;
}

QString TKeyboard::FontLayout(const QString& font, const QString& fallback) const
{
    for (const auto& [name, layout] : FFonts)
        if (name.compare(font, Qt::CaseInsensitive) == 0)
            return layout;
    return fallback;
}

const TKeyboardMap* TKeyboard::MapOfKey(char32_t key) const
{
    const auto it = std::find_if(FMap.begin(), FMap.end(), [key](const TKeyboardMap& m) { return m.Key == key; });
    return it != FMap.end() ? &*it : nullptr;
}

const TKeyboardMap* TKeyboard::MapProducing(char32_t c) const
{
    const auto it = std::find_if(FMap.begin(), FMap.end(), [c](const TKeyboardMap& m) { return IsSingle(m.Txt, c); });
    return it != FMap.end() ? &*it : nullptr;
}

const TKeyboardPair* TKeyboard::PairProducing(char32_t c) const
{
    const auto it = std::find_if(FPairs.begin(), FPairs.end(), [c](const TKeyboardPair& p) { return IsSingle(p.Txt, c); });
    return it != FPairs.end() ? &*it : nullptr;
}

bool TKeyboard::IsKeyUsed(char32_t Ch) const
{
    return MapOfKey(Ch) != nullptr;
}

// A key that gives several characters is never combined: the combination
// would replace the character before with only part of what was typed.
bool TKeyboard::GetResult(char32_t LastChar, char32_t ThisChar, QString& ResStr, bool& BackSpace) const
{
    BackSpace = false;
    QString result;
    int produced = 1;
    // A key without a mapping leaves result empty and ThisChar as typed, yet it can still complete
    // a pair.
    if (const TKeyboardMap* key = MapOfKey(ThisChar)) {
        result = KeyboardText(key->Txt);
        produced = ProducedCount(key->Txt);
        // Pairs are looked up by the character the key produces, not by the key itself.
        if (!result.isEmpty())
            ThisChar = char32_t(result.toUcs4().first());
    }
    // With ~ before and an unmapped n typed, the pair for ñ gives ResStr "ñ" and BackSpace true,
    // as the ñ takes the place of the ~. A LastChar below 32 is not combined.
    if (LastChar > 31 && produced <= 1) {
        const auto pair = std::find_if(FPairs.begin(), FPairs.end(), [&](const TKeyboardPair& p) {
            return p.C1 == LastChar && p.C2 == ThisChar;
        });
        if (pair != FPairs.end()) {
            result = KeyboardText(pair->Txt);
            BackSpace = true;
        }
    }
    ResStr = result;
    return !ResStr.isEmpty();
}

// Walks back from Ch through the combinations that make it to the key that
// starts them; the second key of each combination goes in front.
QString TKeyboard::GetShortcut(char32_t Ch) const
{
    QString result;
    bool found = false;
    while (result.size() < ShortcutSearchLimit) {
        if (const TKeyboardMap* key = MapProducing(Ch)) {
            Ch = key->Key;
            found = true;
            break;
        }
        const TKeyboardPair* pair = PairProducing(Ch);
        if (pair == nullptr)
            break;
        const TKeyboardMap* second = MapProducing(pair->C2);
        // For ñ made of ~ and n, the first round puts n in result and goes on with ~. When no key
        // or pair produces ~, the walk ends and ~ goes in front, giving "~n".
        result.prepend(CodePointText(second != nullptr ? second->Key : pair->C2));
        Ch = pair->C1;
        found = true;
    }
    // Without a key or pair, a character up to 255 is taken as its own key and a higher one has no
    // shortcut.
    if (!found)
        result = Ch <= 255 ? CodePointText(Ch) : QString();
    else if (Ch > 32)
        result.prepend(CodePointText(Ch));
    return result.size() > LongestShortcut ? QString() : result;
}

QStringList TKeyboard::ListboxItems() const
{
    QStringList items;
    // The code is right-aligned in ten places, so sorting the items as text orders them by code;
    // the index leads back to the entry.
    for (size_t i = 0; i < FMap.size(); ++i)
        items << QStringLiteral("%1C%2").arg(uint32_t(FMap[i].Txt[0]), 10).arg(i);
    for (size_t i = 0; i < FPairs.size(); ++i)
        if (ProducedCount(FPairs[i].Txt) == 1)
            items << QStringLiteral("%1P%2").arg(uint32_t(FPairs[i].Txt[0]), 10).arg(i);
    return items;
}

const std::array<char32_t, 4>* TKeyboard::ItemTxt(const QString& item) const
{
    QChar kind;
    size_t index = 0;
    if (!ParseItem(item, kind, index))
        return nullptr;
    if (kind == u'C' && index < FMap.size())
        return &FMap[index].Txt;
    if (kind == u'P' && index < FPairs.size())
        return &FPairs[index].Txt;
    return nullptr;
}

QString TKeyboard::ListboxItemToText(const QString& item) const
{
    const std::array<char32_t, 4>* Txt = ItemTxt(item);
    return Txt != nullptr ? KeyboardText(*Txt) : QStringLiteral(" ");
}

char32_t TKeyboard::ListboxItemToUTF32(const QString& item) const
{
    const std::array<char32_t, 4>* Txt = ItemTxt(item);
    return Txt != nullptr && ProducedCount(*Txt) == 1 ? (*Txt)[0] : 0;
}

QString TKeyboard::ListboxItemKeys(const QString& item) const
{
    QChar kind;
    size_t index = 0;
    if (!ParseItem(item, kind, index))
        return {};
    if (kind == u'C' && index < FMap.size())
        return CodePointText(FMap[index].Key);
    // Both halves are resolved on their own, since C1 or C2 may itself need a combination.
    if (kind == u'P' && index < FPairs.size())
        return GetShortcut(FPairs[index].C1) + GetShortcut(FPairs[index].C2);
    return {};
}
