/*
 * Holds the arithmetic of character formats, their text form and their exchange with font
 * descriptions. A field can be not set, and the combining operations work on these gaps: numbers
 * share a marker, the font id is negative, and attributes use a two-bit state. Text is written as
 * keyed entries, optionally only where they differ from a reference, and read back in order onto
 * the values already there; font names pass through the program-wide font list on the way.
 * Converting to a drawable font first fills the gaps from the default record.
 */
#include "core/format/TSchrift.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/FormatEntries.h"
#include "core/TDateiFormatBasic.h"
#include "core/format/TFontList.h"
#include "core/tables/TLanguageArray.h"

#include <bit>
#include <cstdlib>

using namespace FormatAlgebra;
using namespace FormatEntries;

namespace {

constexpr uint32_t AttributeBits = 0x3FFFFFu;  // the 11 two-bit attributes
constexpr int32_t MaxSize = 1600;              // tenths of a point
constexpr int32_t MaxWide = 1600;
constexpr int32_t MaxOffset = 4200;
constexpr uint32_t HiddenTextColor = 11765394;  // the preference's default

constexpr uint32_t AttributeMask(int32_t n) { return 3u << (2 * n); }
constexpr uint32_t AllOff(std::initializer_list<int32_t> attributes)
{
    uint32_t flags = 0;
    for (const int32_t n : attributes)
        flags |= 2u << (2 * n);
    return flags;
}

// Letters in the order they are written, with their attribute numbers.
struct TAttributeLetter {
    char letter;
    int32_t attribute;
};
// Reading and writing share this table. A new letter must not be one of the keys that FromString
// handles by itself, because its switch looks here last.
constexpr TAttributeLetter AttributeLetters[] = {
    {'b', 1}, {'i', 0}, {'c', 4}, {'k', 7}, {'x', 3}, {'v', 5}, {'r', 6}, {'>', 8}, {'<', 9}, {'d', 10},
};

int32_t AttributeOfKey(char key)
{
    for (const TAttributeLetter& entry : AttributeLetters) {
        if (UpperKey(entry.letter) == key)
            return entry.attribute;
    }
    return -1;
}

// Windows character sets mean nothing to the fonts here; every family
// reads as the default set.
int32_t GetFontCharset(const QString&)
{
    return 0;
}

bool IsSet(int32_t value) { return value != NotSetInt; }

// The eight Integer fields, which share the not-set marker.
constexpr int32_t TSchrift::*SchriftIntegerFields[] = {
    &TSchrift::Size, &TSchrift::Pos, &TSchrift::Wide, &TSchrift::Charset,
    &TSchrift::Underline, &TSchrift::UnderlineOffset, &TSchrift::Lang, &TSchrift::Color,
};

void WriteNumber(QByteArray& pc, char key, int32_t value, const int32_t* reference)
{
    if (IsSet(value) && (!reference || value != *reference))
        pc += key + QByteArray::number(value) + '|';
}

int16_t FontId(const QString& name)
{
    const int32_t id = FontList().GetID(name);
    // An empty name gives -1 and an id may outgrow the 16-bit NID; both fall back to the default
    // font.
    return id < 0 || id > INT16_MAX ? DefaultSchrift.NID : int16_t(id);
}

bool IsOnValue(QByteArrayView value)
{
    return !value.isEmpty() && (value[0] == '+' || value[0] == '1');
}

}  // namespace

const TSchrift DefaultSchrift = [] {
    // All eight Integer fields and the font are set, so NoUndefined with this record leaves no gap
    // in them; ToTFont depends on that. Attributes 2 and 10 stay not set.
    TSchrift s;
    s.NID = 0;
    s.Size = 105;
    s.Pos = s.Wide = s.Charset = s.UnderlineOffset = s.Lang = s.Color = 0;
    s.Underline = -1;
    s.Flags = AllOff({0, 1, 3, 4, 5, 6, 7, 8, 9});
    s.OTFlags.Flags[0] = 0x9AAAAA9Au;  // features 2 and 14 on, the rest off
    s.OTFlags.Flags[1] = 0x00000008u;  // feature 17 off
    s.OTFlags.FAlternate = 0;
    s.OTFlags.FStyle = 0;
    return s;
}();

void TSchrift::Undefine()
{
    *this = TSchrift();
}

TSchrift TSchrift::UndefinedInstance()
{
    return TSchrift();
}

void TSchrift::Modify(const TSchrift& sm)
{
    if (sm.NID >= 0)
        NID = sm.NID;
    for (const auto field : SchriftIntegerFields)
        FormatAlgebra::Modify(this->*field, sm.*field, NotSetInt);
    Flags = ModifyWord(Flags, sm.Flags & AttributeBits);
    OTFlags.Modify(sm.OTFlags);
}

void TSchrift::NoUndefined(const TSchrift& sa)
{
    if (NID < 0)
        NID = sa.NID;
    for (const auto field : SchriftIntegerFields)
        FormatAlgebra::NoUndefined(this->*field, sa.*field, NotSetInt);
    Flags = NoUndefinedWord(Flags, sa.Flags & AttributeBits);
    OTFlags.NoUndefined(sa.OTFlags);
}

void TSchrift::Schnitt(const TSchrift& sb)
{
    for (const auto field : SchriftIntegerFields)
        FormatAlgebra::Schnitt(this->*field, sb.*field, NotSetInt);
    Flags = SchnittWord(Flags, sb.Flags);
    OTFlags.Schnitt(sb.OTFlags);
    // What differs becomes not set: fonts 3 and 5 leave -1, while in Subtract it is equal fonts
    // that do.
    if (NID != sb.NID)
        NID = -1;
}

void TSchrift::Subtract(const TSchrift& sb)
{
    for (const auto field : SchriftIntegerFields)
        FormatAlgebra::Subtract(this->*field, sb.*field, NotSetInt);
    Flags = SubtractWord(Flags, sb.Flags);
    OTFlags.Subtract(sb.OTFlags);
    if (NID == sb.NID)
        NID = -1;
}

// A change from sOrigRef to sRef is followed only where the original agreed with its reference.
// With NID, sOrig and sOrigRef all at font 4 and sRef at 7, the font becomes 7; had sOrigRef held
// 5, font 4 would stay as the record's own.
void TSchrift::TransferChanges(const TSchrift& sOrig, const TSchrift& sRef, const TSchrift& sOrigRef)
{
    if (NID >= 0 && NID == sOrig.NID && sOrig.NID == sOrigRef.NID)
        NID = sRef.NID;
    for (const auto field : SchriftIntegerFields)
        Transfer(this->*field, sOrig.*field, sRef.*field, sOrigRef.*field, NotSetInt);
    Flags = TransferWord(Flags, sOrig.Flags, sRef.Flags, sOrigRef.Flags);
    OTFlags.TransferChanges(sOrig.OTFlags, sRef.OTFlags, sOrigRef.OTFlags);
}

void TSchrift::Sanitize()
{
    // The marker is a negative number, so each test asks IsSet first; otherwise an unset Wide
    // would become a set 0. A Size of 2000 is cut to 1600, while a Wide of 2000 falls back to 0.
    // The tests widen to 64 bits because the absolute value of the smallest 32-bit number does not
    // fit in 32 bits.
    if (IsSet(Size) && Size < 0)
        Size = NotSetInt;
    else if (IsSet(Size) && Size > MaxSize)
        Size = MaxSize;
    if (IsSet(Wide) && std::abs(int64_t(Wide)) > MaxWide)
        Wide = 0;
    if (IsSet(Pos) && std::abs(int64_t(Pos)) > MaxOffset)
        Pos = 0;
    if (IsSet(UnderlineOffset) && std::abs(int64_t(UnderlineOffset)) > MaxOffset)
        UnderlineOffset = 0;
}

// Compares everything except the OpenType part, which IsEqual adds.
bool TSchrift::IsEqualOpenType(const TSchrift& sb) const
{
    return Flags == sb.Flags && NID == sb.NID && Size == sb.Size && Pos == sb.Pos && Wide == sb.Wide
        && Color == sb.Color && Charset == sb.Charset && Underline == sb.Underline
        && UnderlineOffset == sb.UnderlineOffset && Lang == sb.Lang;
}

bool TSchrift::IsEqual(const TSchrift& sb) const
{
    return IsEqualOpenType(sb) && OTFlags.Equals(sb.OTFlags);
}

bool TSchrift::IsDefined() const
{
    // The alternate glyph and the stylistic set are fields of their own
    // beside the OpenType features: a change of only one of them counts.
    if (NID >= 0 || (Flags & AttributeBits) != 0 || !OTFlags.IsUndefined() || OTFlags.FAlternate != NotSetSmall
        || OTFlags.FStyle != NotSetShort)
        return true;
    for (const auto field : SchriftIntegerFields) {
        if (IsSet(this->*field))
            return true;
    }
    return false;
}

namespace {

// Rule for one two-bit state set here (state) against the other's (other;
// nothing when there is no other record).
bool StateIsCompatible(uint32_t state, std::optional<uint32_t> other, bool m)
{
    // With m only the same state fits. Without it an off state also fits an unset state or no
    // record at all, while on against unset and off against on do not fit.
    if (other && *other == state)
        return true;
    if (m)
        return false;
    const bool otherSet = other && *other != 0;
    return !otherSet && state != 1;
}

}  // namespace

// Asks whether the fields set here are met by sb; what only sb sets is not looked at, so the
// answer can change when the two are swapped. Without sb, a set font or number fails, except
// Charset 1, and a set attribute passes only when it is off and m is false.
bool TSchrift::IsCompatibleOpenType(const TSchrift* sb, bool m) const
{
    if (NID >= 0 && (!sb || sb->NID != NID))
        return false;
    for (const auto field : SchriftIntegerFields) {
        if (field != &TSchrift::Charset && IsSet(this->*field) && (!sb || sb->*field != this->*field))
            return false;
    }
    // Charset 1 on either side fits any other set value, so the loop above leaves this field out:
    // 0 fits 0 and 1 but not 2.
    if (IsSet(Charset) && Charset != 1 && (!sb || (sb->Charset != Charset && sb->Charset != 1)))
        return false;
    for (int32_t n = 0; n < AttributeCount; ++n) {
        const uint32_t state = GetSchriftFlag(n);
        if (state != 0 && !StateIsCompatible(state, sb ? std::optional(sb->GetSchriftFlag(n)) : std::nullopt, m))
            return false;
    }
    return true;
}

bool TSchrift::IsCompatible(const TSchrift* sb, bool m) const
{
    if (!IsCompatibleOpenType(sb, m))
        return false;
    if (OTFlags.FStyle != NotSetShort && (!sb || sb->OTFlags.FStyle != OTFlags.FStyle))
        return false;
    if (OTFlags.FAlternate != NotSetSmall && (!sb || sb->OTFlags.FAlternate != OTFlags.FAlternate))
        return false;
    for (int32_t n = 0; n < TOTFlags::FeatureCount; ++n) {
        const uint32_t state = OTFlags.GetOTFlag(n);
        if (state != 0 && !StateIsCompatible(state, sb ? std::optional(sb->OTFlags.GetOTFlag(n)) : std::nullopt, m))
            return false;
    }
    return true;
}

void TSchrift::SetFontStyle(uint32_t fs, bool on)
{
    // fs is the mask of one attribute. For 12 the shifts pick 4, its on bit, and 8, its off bit.
    // Two neighbouring pairs in one call would mix: for 15 the on mask is 7, not 5.
    Flags = (Flags & ~fs) | (on ? fs & (fs >> 1) : fs & (fs << 1));
}

// Counts differently from GetSchriftFlag: 1 is on, 0 is off and 2 is not set, so callers have to
// compare with 1 and not test for non-zero.
int32_t TSchrift::GetFontStyle(uint32_t fs) const
{
    const uint32_t bits = Flags & fs;
    if (bits == 0)
        return 2;
    return (bits & (fs >> 1)) != 0 ? 1 : 0;
}

uint32_t TSchrift::GetSchriftFlag(int32_t n) const
{
    if (n < 0 || n >= AttributeCount)
        return 0;
    return (Flags >> (2 * n)) & 3u;
}

void TSchrift::SetSchriftFlag(int32_t n, uint32_t state)
{
    if (n < 0 || n >= AttributeCount)
        return;
    Flags = (Flags & ~AttributeMask(n)) | ((state & 3u) << (2 * n));
}

uint32_t TSchrift::GetSchriftOTFlag(int32_t n) const
{
    return OTFlags.GetOTFlag(n);
}

void TSchrift::SetSchriftOTFlag(int32_t n, uint32_t state)
{
    OTFlags.SetOTFlag(n, state);
}

bool TSchrift::SchriftIsRTL() const
{
    return GetSchriftFlag(6) == 1;
}

QString TSchrift::SchriftFontName() const
{
    return FontList().GetName(NID);
}

void TSchrift::SchriftSetFontName(const QString& name)
{
    const int32_t id = FontList().GetID(name);
    // Unlike FontId, a name without a usable id leaves the font not set instead of taking the
    // default.
    NID = id > INT16_MAX ? int16_t(-1) : int16_t(id);
}

void TSchrift::SchriftFlagsToString(uint32_t flags, const TSchrift* sb, QByteArray& pc)
{
    const uint32_t differing = SetFields(flags & AttributeBits) & (sb ? SetFields(flags ^ sb->Flags) : ~0u);
    // The mask takes one bit from each pair, so this counts attributes. Attribute 1 on and 0 off
    // stay letters, "b+|i-|"; with attribute 3 on as well they become one number, 4 + 2 + 64,
    // written "l70|".
    if (std::popcount(differing & 0x55555555u) >= 3) {
        pc += 'l' + QByteArray::number(flags & differing) + '|';
        return;
    }
    for (const TAttributeLetter& entry : AttributeLetters) {
        if ((differing & AttributeMask(entry.attribute)) == 0)
            continue;
        const bool on = ((flags >> (2 * entry.attribute)) & 1u) != 0;
        pc += entry.letter;
        pc += on ? "+|" : "-|";
    }
}

void TSchrift::ToString(TDateiFormatBasic* f, const TSchrift* sb, int32_t tempId, QByteArray& pc) const
{
    pc.clear();
    // The font comes before the template reference, so the reader has to restore it after applying
    // the template; the entries after "P" override the template by their order alone.
    if (NID >= 0 && (!sb || NID != sb->NID)) {
        const QString name = SchriftFontName();
        pc += 'g' + (f ? QByteArray::number(f->FontToID(name)) : 'N' + EncodeFontName(name)) + '|';
    }
    if (tempId > 0)
        pc += 'P' + QByteArray::number(tempId) + '|';
    WriteNumber(pc, 's', Size, sb ? &sb->Size : nullptr);
    WriteNumber(pc, 'h', Pos, sb ? &sb->Pos : nullptr);
    WriteNumber(pc, 'w', Wide, sb ? &sb->Wide : nullptr);
    WriteNumber(pc, 'q', Color, sb ? &sb->Color : nullptr);
    WriteNumber(pc, 'a', Charset, sb ? &sb->Charset : nullptr);
    if (IsSet(Underline) && (!sb || Underline != sb->Underline))
        pc += 'u' + (Underline < 0 ? QByteArray("-") : QByteArray::number(Underline)) + '|';
    WriteNumber(pc, 'o', UnderlineOffset, sb ? &sb->UnderlineOffset : nullptr);
    WriteNumber(pc, 'n', Lang, sb ? &sb->Lang : nullptr);
    SchriftFlagsToString(Flags, sb, pc);
    pc += OTFlags.ToString(sb ? &sb->OTFlags : nullptr) + '|';
    // An empty OpenType part adds a second bar, hence the loop: "s105||" ends as "s105". A double
    // bar left in the text would also end the "F" entry of a margin too early.
    while (pc.endsWith('|'))
        pc.chop(1);
}

QByteArray TSchrift::ToAnsiString(TDateiFormatBasic* f, const TSchrift* sb, int32_t tempId) const
{
    QByteArray text;
    ToString(f, sb, tempId, text);
    return text;
}

namespace {

// Reads the font entries "F" and "G" into the record.
class TFontEntryReader {
public:
    TFontEntryReader(TSchrift& s, TDateiFormatBasic* format, bool isAbsatzFormat)
        : FS(s), FFormat(format), FIsAbsatzFormat(isAbsatzFormat) {}

    void ReadF(QByteArrayView value) { Apply(DecodeFontName(UpToBar(value, true))); }

    void ReadG(QByteArrayView value)
    {
        if (!value.isEmpty() && value[0] == 'N') {
            Apply(DecodeFontName(UpToBar(value.sliced(1), true)));
            return;
        }
        // Font numbers are resolved by the format; without one the empty name leads to the default
        // font. An unreadable number leaves the font alone.
        if (const std::optional<int32_t> number = ReadInt(value))
            Apply(FFormat ? FFormat->IDToFontStr(*number) : QString());
    }

    // An earlier "F" or "G" of this text wins over a template's font.
    void RestoreRemembered()
    {
        if (FRemembered)
            FS.NID = *FRemembered;
    }

private:
    void Apply(QString name)
    {
        // Old files wrote spaces of font names as dots.
        if (FFormat && (FFormat->Version < 30001 || (FIsAbsatzFormat && FFormat->Version < 80401)))
            name.replace(u'.', u' ');
        FS.NID = FontId(name);
        if (FFormat)
            FRemembered = FS.NID;
    }

    TSchrift& FS;
    TDateiFormatBasic* FFormat;
    bool FIsAbsatzFormat;
    std::optional<int16_t> FRemembered;
};

void ApplyFontTemplate(TSchrift& s, TDateiFormatBasic& format, int32_t id, TFontVorl* fontVorlage)
{
    for (const TFontVorl& vorlage : format.FontVorl) {
        if (vorlage.ID != id)
            continue;
        // The first template with the id is merged over the present values. The caller gets just
        // its name and id; BasedOn comes from a "!" entry alone.
        s.Modify(vorlage.S);
        if (fontVorlage) {
            fontVorlage->Name = vorlage.Name.left(31);
            fontVorlage->ID = vorlage.ID;
        }
        return;
    }
}

void SchriftReadIntInto(int32_t& field, QByteArrayView value)
{
    if (const std::optional<int32_t> number = ReadInt(value))
        field = *number;
}

int32_t UnderlineOf(QByteArrayView value)
{
    // Plus stands for 0, the lowest value that ToTFont takes as underlined; minus, an empty and an
    // unreadable value all give -1, no underline.
    if (!value.isEmpty() && value[0] == '+')
        return 0;
    if (!value.isEmpty() && value[0] == '-')
        return -1;
    return ReadInt(value).value_or(-1);
}

}  // namespace

void TSchrift::FromString(QByteArrayView pc, TDateiFormatBasic* format, TFontVorl* fontVorlage,
                          bool isAbsatzFormat)
{
    // An ID still at -1 after reading tells the caller that no template was applied. BasedOn is
    // not reset here.
    if (fontVorlage) {
        fontVorlage->Name.clear();
        fontVorlage->ID = -1;
    }
    TFontEntryReader fonts(*this, format, isAbsatzFormat);
    for (TEntryWalker walker(pc); !walker.AtEnd(); walker.NextEntry()) {
        const char key = UpperKey(walker.Key());
        const QByteArrayView value = UpToBar(walker.At().sliced(1));
        switch (key) {
        case '!':
            if (fontVorlage)
                SchriftReadIntInto(fontVorlage->BasedOn, value);
            break;
        case 'A': SchriftReadIntInto(Charset, value); break;
        case 'F': fonts.ReadF(walker.At().sliced(1)); break;
        case 'G': fonts.ReadG(walker.At().sliced(1)); break;
        case 'H': SchriftReadIntInto(Pos, value); break;
        case 'L':
            if (const std::optional<uint32_t> states = ReadUInt(value))
                Flags = ModifyWord(Flags, *states & AttributeBits);
            break;
        case 'N':
            if (const std::optional<int32_t> number = ReadInt(value))
                Lang = TLanguageArray::Remap(*number);
            break;
        case 'O': SchriftReadIntInto(UnderlineOffset, value); break;
        case 'P':
            if (const std::optional<int32_t> id = ReadInt(value); format && id && *id >= 0) {
                ApplyFontTemplate(*this, *format, *id, fontVorlage);
                // The template may have replaced the font that an earlier entry had named.
                fonts.RestoreRemembered();
            }
            break;
        case 'Q': SchriftReadIntInto(Color, value); break;
        case 'S': SchriftReadIntInto(Size, value); break;
        case 'T': OTFlags.ReadEntry(value); break;
        case 'U': Underline = UnderlineOf(value); break;
        case 'W': SchriftReadIntInto(Wide, value); break;
        default:
            // Any value that does not start with "+" or "1", even an empty one, switches the
            // attribute off; an unknown key is skipped.
            if (const int32_t attribute = AttributeOfKey(key); attribute >= 0)
                SetSchriftFlag(attribute, IsOnValue(value) ? 1u : 2u);
            break;
        }
    }
}

TFontDescription TSchrift::ToLogFont() const
{
    TFontDescription lf;
    // No gaps are filled here: an unset attribute counts as off, and an unset Charset keeps the
    // low byte of the marker 0x80000001, which is 1.
    lf.Weight = GetFontStyle(fsBold) == 1 ? 700 : 400;
    lf.Italic = GetFontStyle(fsItalic) == 1;
    lf.StrikeOut = GetFontStyle(fsStrikeOut) == 1;
    lf.Charset = uint8_t(Charset & 0xFF);
    lf.Name = SchriftFontName().left(31);
    return lf;
}

TFontDescription TSchrift::ToTFont() const
{
    TSchrift full = *this;
    full.NoUndefined(DefaultSchrift);
    TFontDescription font;
    font.Name = full.SchriftFontName();
    // Whole points only: the default 105 gives 10.
    font.Size = full.Size / 10;
    font.Charset = uint8_t(full.Charset & 0xFF);
    font.Weight = full.GetFontStyle(fsBold) == 1 ? 700 : 400;
    font.Italic = full.GetFontStyle(fsItalic) == 1;
    font.StrikeOut = full.GetFontStyle(fsStrikeOut) == 1;
    font.Underline = full.Underline >= 0;
    font.Color = full.GetFontStyle(fsHidden) == 1 ? HiddenTextColor : uint32_t(full.Color);
    return font;
}

void TSchrift::FromLogFont(const TFontDescription& lf)
{
    *this = TSchrift();
    for (const auto field : SchriftIntegerFields)
        this->*field = 0;
    NID = 0;
    OTFlags.FAlternate = 0;
    OTFlags.FStyle = 0;
    // Off is stored as such, not as unset. Weight 500 is not yet bold, 600 is.
    SetFontStyle(fsBold, lf.Weight > 500);
    SetFontStyle(fsItalic, lf.Italic);
    Underline = lf.Underline ? 0 : -1;
    SetFontStyle(fsStrikeOut, lf.StrikeOut);
    SchriftSetFontName(lf.Name.left(TFontList::MaxNameLength));
}

// Attributes the font lacks become not set, unlike in FromLogFont, where bold, italic and
// strike-out become off. Fields not assigned here, such as Pos and Wide, keep their values.
void TSchrift::FromTFont(const TFontDescription& font)
{
    SchriftSetFontName(font.Name);
    Size = font.Size * 10;
    Flags = 0;
    if (font.Weight > 500)
        SetFontStyle(fsBold, true);
    if (font.Italic)
        SetFontStyle(fsItalic, true);
    if (font.StrikeOut)
        SetFontStyle(fsStrikeOut, true);
    if (font.Underline)
        Underline = 0;
    // Hidden is recognised by its display colour, the counterpart of ToTFont; colour 0 is stored
    // as not set.
    if (font.Color == HiddenTextColor)
        SetFontStyle(fsHidden, true);
    else
        Color = font.Color == 0 ? NotSetInt : int32_t(font.Color);
}

void TSchrift::CorrectCharset()
{
    // A character set is kept only together with a font; an unset one stays unset.
    if (NID < 0)
        Charset = NotSetInt;
    else if (IsSet(Charset))
        Charset = GetFontCharset(SchriftFontName());
}
