/*
 * Holds the rules for one part of a paragraph format: how two parts are combined, compared,
 * bounded and written as text. Tables of member pointers let one loop serve many plain fields,
 * while tabs, drop capital and character format are handled beside them. The tab slots are kept as
 * a sorted run of used slots followed by empty ones, which adding and removing a stop must
 * preserve. Combining and writing can also clear a drop capital font that only repeats the
 * paragraph's font.
 */
#include "core/format/TAbsatzTeil.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"

#include <cstring>

using namespace FormatAlgebra;
using namespace FormatEntries;

namespace {

constexpr int32_t AbsatzTeilMaxArea = 20000;     // tenths of a millimetre
constexpr int32_t MinWidth = 25;
constexpr int32_t MaxLineSpacing = 1600;  // tenths of a point
constexpr int32_t MaxSpacing = 3000;

// The ten Integer fields, in the order their entries are written.
constexpr int32_t TAbsatzTeil::*AbsatzTeilIntegerFields[] = {
    &TAbsatzTeil::VonRand, &TAbsatzTeil::Breite, &TAbsatzTeil::Left, &TAbsatzTeil::Right,
    &TAbsatzTeil::Einzug, &TAbsatzTeil::Zeile, &TAbsatzTeil::AbstVor, &TAbsatzTeil::AbstNach,
    &TAbsatzTeil::maxAddInter, &TAbsatzTeil::maxAddAbove,
};

// The yes/no bytes with their keys, in the order they are written.
struct TByteField {
    uint8_t TAbsatzTeil::*field;
    const char* key;
};
constexpr TByteField ByteFields[] = {
    {&TAbsatzTeil::Seitenumbruch, "U"}, {&TAbsatzTeil::SpaltenUmbruch, "C"},
    {&TAbsatzTeil::Waisenkontr, "WW"}, {&TAbsatzTeil::Witwenkontr, "WO"},
    {&TAbsatzTeil::ZeilenNichtTrennen, "K"}, {&TAbsatzTeil::AbsNichtTrennen, "N"},
    {&TAbsatzTeil::GreekPoetry, "~"},
};

// Bytes the three-way transfer carries; the break bytes are not carried.
constexpr uint8_t TAbsatzTeil::*TransferredBytes[] = {
    &TAbsatzTeil::Waisenkontr, &TAbsatzTeil::Witwenkontr, &TAbsatzTeil::ZeilenNichtTrennen,
    &TAbsatzTeil::AbsNichtTrennen, &TAbsatzTeil::GreekPoetry,
};

bool AbsatzTeilIsSet(int32_t value) { return value != NotSetInt; }

// The not-set marker is a large negative number, so without the first test an open field would be
// pulled up to low and count as set.
void Clamp(int32_t& value, int32_t low, int32_t high)
{
    if (!AbsatzTeilIsSet(value))
        return;
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}

// Calls op(field here, field of b, not-set marker) for every single field
// but the tabs, the drop capital and the character format.
template <class A, class Op>
void ForEachScalar(A& a, const TAbsatzTeil& b, Op op)
{
    for (const auto field : AbsatzTeilIntegerFields)
        op(a.*field, b.*field, NotSetInt);
    op(a.MarginNr, b.MarginNr, NotSetInt);
    op(a.Align, b.Align, char(0));
    for (const TByteField& entry : ByteFields)
        op(a.*entry.field, b.*entry.field, NotSetByte);
    op(a.AutoHyph, b.AutoHyph, NotSetSmall);
    op(a.KashidaRatio, b.KashidaRatio, NotSetSmall);
}

// A stop L at 500 with fill 0x2e becomes TL500~002e|; a zero fill leaves out the ~ and its digits.
QByteArray TabEntry(const TTab& tab)
{
    QByteArray entry = 'T' + QByteArray(1, tab.T) + QByteArray::number(tab.X);
    if (tab.Fill != 0)
        entry += '~' + QByteArray::number(uint32_t(tab.Fill), 16).rightJustified(4, '0');
    return entry + '|';
}

// MarginNr holds the line number in bits 0 to 7, the lines in bits 8 to 11 and the leading spaces
// in bits 12 to 14. For 0x3205 these are 5, 2 and 3.
constexpr int MarginNrLinesShift = 8;
constexpr int MarginNrSpacesShift = 12;

}  // namespace

void TAbsatzTeil::Undefine()
{
    int32_t positions[TabCount];
    for (int32_t i = 0; i < TabCount; ++i)
        positions[i] = Tabs[i].X;
    *this = TAbsatzTeil();
    for (int32_t i = 0; i < TabCount; ++i)
        Tabs[i].X = positions[i];  // positions of emptied slots stay
}

bool TAbsatzTeil::IsUndefined() const
{
    for (const auto field : AbsatzTeilIntegerFields) {
        if (AbsatzTeilIsSet(this->*field))
            return false;
    }
    for (const TByteField& entry : ByteFields) {
        if (this->*entry.field != NotSetByte)
            return false;
    }
    for (const TTab& tab : Tabs) {
        if (tab.IsUsed())
            return false;
    }
    return !AbsatzTeilIsSet(MarginNr) && Align == 0 && AutoHyph == NotSetSmall && KashidaRatio == NotSetSmall
        && DropCap.IsUndefined() && !Schrift.IsDefined();
}

bool TAbsatzTeil::IsEqual(const TAbsatzTeil& ab) const
{
    // The walk over the fields cannot stop early, so the flag stays false after the first
    // difference. Tabs are compared slot by slot, which relies on both sides keeping their stops
    // sorted.
    bool equal = true;
    ForEachScalar(*this, ab, [&](const auto& a, const auto& b, auto) {
        equal = equal && a == b;
    });
    for (int32_t i = 0; i < TabCount && equal; ++i)
        equal = Tabs[i].SameAs(ab.Tabs[i]);
    return equal && DropCap.Equals(ab.DropCap) && Schrift.IsEqual(ab.Schrift);
}

void TAbsatzTeil::Modify(const TAbsatzTeil& ab, bool clearDep)
{
    ForEachScalar(*this, ab, [](auto& a, auto b, auto notSet) { FormatAlgebra::Modify(a, b, notSet); });
    DropCap.Modify(ab.DropCap);
    Schrift.Modify(ab.Schrift);
    for (const TTab& tab : ab.Tabs) {
        if (!tab.IsUsed())
            continue;
        bool apply = tab.IsReal();
        for (int32_t i = 0; i < TabCount && !apply; ++i)
            apply = Tabs[i].T == 'X' || Tabs[i].X == tab.X || Tabs[i].Fill == tab.Fill;
        if (apply)
            AddTab(tab);
    }
    if (clearDep)
        ClearDependencies(nullptr);
}

void TAbsatzTeil::NoUndefined(const TAbsatzTeil& ab)
{
    ForEachScalar(*this, ab, [](auto& a, auto b, auto notSet) { FormatAlgebra::NoUndefined(a, b, notSet); });
    DropCap.NoUndefined(ab.DropCap);
    Schrift.NoUndefined(ab.Schrift);
    ClearDependencies(nullptr);
}

void TAbsatzTeil::Schnitt(const TAbsatzTeil& ab)
{
    ForEachScalar(*this, ab, [](auto& a, auto b, auto notSet) { FormatAlgebra::Schnitt(a, b, notSet); });
    DropCap.Schnitt(ab.DropCap);
    Schrift.Schnitt(ab.Schrift);
    for (int32_t i = 0; i < TabCount;) {
        if (Tabs[i].IsUsed() && !ab.HoldsTab(Tabs[i]))
            RemoveTab(i);  // the slot now holds the next stop: look again
        else
            ++i;
    }
    ClearDependencies(nullptr);
}

void TAbsatzTeil::Subtract(const TAbsatzTeil& a2)
{
    ForEachScalar(*this, a2, [](auto& a, auto b, auto notSet) { FormatAlgebra::Subtract(a, b, notSet); });
    DropCap.Subtract(a2.DropCap);
    Schrift.Subtract(a2.Schrift);
    // Runs from the end so that RemoveTab, which moves later stops down, only shifts slots already
    // checked.
    for (int32_t i = TabCount - 1; i >= 0; --i) {
        if (Tabs[i].IsUsed() && a2.HoldsTab(Tabs[i]))
            RemoveTab(i);
    }
    ClearDependencies(nullptr);
}

// A comparison with a field that is not set never fires, and Right is only
// repaired when there is a width to give it.
void TAbsatzTeil::TransferChanges(const TAbsatzTeil& aOrig, const TAbsatzTeil& aRef, const TAbsatzTeil& aOrigRef)
{
    for (const auto field : AbsatzTeilIntegerFields)
        Transfer(this->*field, aOrig.*field, aRef.*field, aOrigRef.*field, NotSetInt);
    Transfer(Align, aOrig.Align, aRef.Align, aOrigRef.Align, char(0));
    for (const auto field : TransferredBytes)
        Transfer(this->*field, aOrig.*field, aRef.*field, aOrigRef.*field, NotSetByte);
    Transfer(AutoHyph, aOrig.AutoHyph, aRef.AutoHyph, aOrigRef.AutoHyph, NotSetSmall);
    Transfer(KashidaRatio, aOrig.KashidaRatio, aRef.KashidaRatio, aOrigRef.KashidaRatio, NotSetSmall);
    Schrift.TransferChanges(aOrig.Schrift, aRef.Schrift, aOrigRef.Schrift);

    // The fields were transferred one by one and need not fit together any more. The order
    // matters: Breite is made positive first, then Right is bounded by it, then Left by Right.
    // With Breite 500, Right 700 and Left 600, Right becomes 500 and Left, now beyond it, becomes
    // 0.
    if (AbsatzTeilIsSet(VonRand) && VonRand < 0)
        VonRand = 0;
    if (AbsatzTeilIsSet(Breite) && Breite <= 0)
        Breite = 10;
    if (AbsatzTeilIsSet(Right) && AbsatzTeilIsSet(Breite) && (Right > Breite || (AbsatzTeilIsSet(Left) && Right < Left)))
        Right = Breite;
    if (AbsatzTeilIsSet(Left) && (Left < 0 || (AbsatzTeilIsSet(Right) && Left > Right)))
        Left = 0;
    if (AbsatzTeilIsSet(Einzug) && AbsatzTeilIsSet(Right) && Einzug > Right)
        Einzug = 0;
}

// Later limits use values bounded before them, so the order matters. VonRand 5000 leaves at most
// 15000 for a Breite of 18000; with Left 1000, a Right of 500 is raised to 1025, and the indent in
// left-to-right text may then run from -1000 to 25.
void TAbsatzTeil::Sanitize()
{
    Clamp(VonRand, 0, AbsatzTeilMaxArea);
    Clamp(Breite, MinWidth, AbsatzTeilMaxArea - (AbsatzTeilIsSet(VonRand) ? VonRand : 0));
    const int32_t w = AbsatzTeilIsSet(Breite) ? Breite : AbsatzTeilMaxArea;
    Clamp(Left, 0, w);
    const int32_t l = AbsatzTeilIsSet(Left) ? Left : 0;
    Clamp(Right, l + MinWidth, w);
    const int32_t r = AbsatzTeilIsSet(Right) ? Right : w - l;
    if (IsRTL())
        Clamp(Einzug, r - w, r - l);
    else
        Clamp(Einzug, -l, r - l);
    // Negative spacing is fixed and has its own range; 0 belongs to the other branch and becomes
    // 1.
    if (AbsatzTeilIsSet(Zeile) && Zeile < 0)
        Clamp(Zeile, -MaxLineSpacing, -1);
    else
        Clamp(Zeile, 1, MaxLineSpacing);
    Clamp(AbstVor, 0, MaxSpacing);
    Clamp(AbstNach, 0, MaxSpacing);
    Schrift.Sanitize();
}

// The font number is dropped when it only repeats the paragraph's. With a base, the base's drop
// capital must have that font too; otherwise leaving the number out would let the base's other
// font show through when the text is read over it.
void TAbsatzTeil::ClearDependencies(const TAbsatzTeil* sb)
{
    if (DropCap.NID == Schrift.NID && (!sb || sb->DropCap.NID == Schrift.NID))
        DropCap.NID = -1;
}

// Keeps the used slots sorted by X. With stops at 100, 200 and 300, a new one at 200 replaces the
// second, and one at 250 moves 300 up a slot; in a full table such a move pushes the last stop
// out.
void TAbsatzTeil::AddTab(const TTab& tab)
{
    if (!tab.IsUsed())
        return;
    int32_t slot = 0;
    while (slot < TabCount && Tabs[slot].IsUsed() && Tabs[slot].X < tab.X)
        ++slot;
    if (slot == TabCount)
        return;  // beyond 25 stops
    if (Tabs[slot].X != tab.X) {
        for (int32_t i = TabCount - 1; i > slot; --i)
            Tabs[i] = Tabs[i - 1];
    }
    Tabs[slot] = tab;
}

// Only letter and fill are cleared; X stays behind in the emptied slots, so a slot's X says
// nothing about whether it is used.
void TAbsatzTeil::DeleteTabs()
{
    for (TTab& tab : Tabs) {
        tab.T = 0;
        tab.Fill = 0;
    }
}

void TAbsatzTeil::IncludeBasicTabs(const TAbsatzTeil& ab)
{
    for (const TTab& tab : ab.Tabs) {
        if (!tab.IsReal())
            continue;
        bool taken = false;
        for (int32_t i = 0; i < TabCount && !taken; ++i)
            taken = Tabs[i].X == tab.X;
        if (!taken)
            AddTab(tab);
    }
}

void TAbsatzTeil::RemoveTab(int32_t index)
{
    for (int32_t i = index; i + 1 < TabCount; ++i)
        Tabs[i] = Tabs[i + 1];
    // The shift leaves the last slot's old content in place, which would otherwise be a second
    // copy of a stop or, for the last index, the removed stop itself.
    Tabs[TabCount - 1] = TTab();
}

bool TAbsatzTeil::HoldsTab(const TTab& tab) const
{
    for (const TTab& own : Tabs) {
        if (own.IsUsed() && own.SameAs(tab))
            return true;
    }
    return false;
}

void TAbsatzTeil::ToString(TDateiFormatBasic* f, const TAbsatzTeil* sb, QByteArray& pc, bool delTabs)
{
    ClearDependencies(sb);
    pc.clear();
    // Must match AbsatzTeilIntegerFields entry by entry, since both are read with the same index.
    // The first five are geometry and the other five spacing, which is why Fixed gets a different
    // second argument for them.
    static const char* const IntegerKeys[] = {"S", "B", "ML", "MR", "I", "L", "SB", "SA", "E", "SJ"};
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t value = this->*AbsatzTeilIntegerFields[i];
        if (AbsatzTeilIsSet(value) && (!sb || value != sb->*AbsatzTeilIntegerFields[i]))
            pc += IntegerKeys[i] + Fixed(value, i < 5 ? 2 : 1) + '|';
    }
    // Escaped because the drop capital's text separates its entries with bars, and a single bar
    // ends the D entry.
    if (const QByteArray dropCap = DropCap.ToString(f, sb ? &sb->DropCap : nullptr); !dropCap.isEmpty())
        pc += 'D' + EscapeFormatStr(dropCap, true) + '|';
    if (AbsatzTeilIsSet(MarginNr) && (!sb || MarginNr != sb->MarginNr))
        pc += 'G' + QByteArray::number(MarginNr) + '|';
    if (Align != 0 && (!sb || Align != sb->Align))
        pc += 'A' + QByteArray(1, Align) + '|';
    for (const TByteField& entry : ByteFields) {
        const uint8_t value = this->*entry.field;
        if (value != NotSetByte && (!sb || value != sb->*entry.field))
            pc += entry.key + BoolToFlagStr(value == 1);
    }
    if (AutoHyph != NotSetSmall && (!sb || AutoHyph != sb->AutoHyph))
        pc += 'H' + QByteArray::number(AutoHyph) + '|';
    if (KashidaRatio != NotSetSmall && (!sb || KashidaRatio != sb->KashidaRatio))
        pc += "JK" + QByteArray::number(KashidaRatio) + '|';
    for (const TTab& tab : Tabs) {
        if (!tab.IsUsed() || (sb && sb->HoldsTab(tab)))
            continue;
        // A stop with the letter X cancels one from the base, so it is written only if the base
        // has a real stop at that position. Without a base, delTabs decides.
        if (tab.T == 'X') {
            bool cancels = false;
            for (int32_t i = 0; sb && i < TabCount && !cancels; ++i)
                cancels = sb->Tabs[i].IsReal() && sb->Tabs[i].X == tab.X;
            if (!(sb ? cancels : delTabs))
                continue;
        }
        pc += TabEntry(tab);
    }
    // Closes with a double bar because the character format can contain single bars; the reader
    // takes it up to that mark.
    if (const QByteArray schrift = Schrift.ToAnsiString(f, sb ? &sb->Schrift : nullptr, 0); !schrift.isEmpty())
        pc += 'F' + schrift + "||";
}

QByteArray TAbsatzTeil::ToAnsiString(TDateiFormatBasic* f, const TAbsatzTeil* sb)
{
    QByteArray text;
    ToString(f, sb, text, false);
    return text;
}

bool TAbsatzTeil::IsRTL() const
{
    return (Schrift.Flags & 0x1000u) != 0;
}

bool TAbsatzTeil::AutoHyphenation() const
{
    // A field that is not set is -32768, which has bits 0 and 1 clear, so both hyphenation tests
    // answer no for it.
    return (AutoHyph & 2) != 0;
}

bool TAbsatzTeil::ManualHyphenation() const
{
    return (AutoHyph & 1) != 0;
}

bool TAbsatzTeil::IsJustifiedAlign() const
{
    // The first test is needed because strchr also finds the terminating zero, so an Align that is
    // not set would count as justified.
    return Align != 0 && std::strchr("BSDJPA", Align) != nullptr;
}

int32_t TAbsatzTeil::MarginNrLineNr() const
{
    return MarginNr & 0xFF;
}

// The packed fields read with the higher bits of the word above them, so a
// MarginNr that is not set gives values of 256 or more.
int32_t TAbsatzTeil::MarginNrLines() const
{
    // Bits 8 to 11 give the low part, and bits 16 and up land above it: the not-set value
    // 0x80000001 gives 0 there and 0x8000 << 8 above, or 8388608.
    const auto word = uint32_t(MarginNr);
    return int32_t(((word >> MarginNrLinesShift) & 0xFu) | ((word >> 16) << 8));
}

int32_t TAbsatzTeil::MarginNrLeadingSpaces() const
{
    const auto word = uint32_t(MarginNr);
    return int32_t(((word >> MarginNrSpacesShift) & 0x7u) | ((word >> 20) << 8));
}

void TAbsatzTeil::SetMarginNrLineNr(int32_t value)
{
    // Larger values are cut to the low eight bits, so 300 is stored as 44, and the other bits of
    // MarginNr stay.
    MarginNr = int32_t((uint32_t(MarginNr) & ~0xFFu) | (uint32_t(value) & 0xFFu));
}

void TAbsatzTeil::SetMarginNrLines(int32_t value)
{
    // Four bits are kept, so 18 is stored as 2.
    MarginNr = int32_t((uint32_t(MarginNr) & ~(0xFu << MarginNrLinesShift))
                       | ((uint32_t(value) & 0xFu) << MarginNrLinesShift));
}

void TAbsatzTeil::SetMarginNrLeadingSpaces(int32_t value)
{
    // Three bits are kept, so 9 is stored as 1.
    MarginNr = int32_t((uint32_t(MarginNr) & ~(0x7u << MarginNrSpacesShift))
                       | ((uint32_t(value) & 0x7u) << MarginNrSpacesShift));
}
