/*
 * Combines, compares and converts the settings of a drop capital, in which single fields can be
 * left open. The font is kept as a number, negative for none, and names are turned into numbers
 * and back through the shared font list. ToString writes keyed entries and FromString reads them
 * into the fields they name, leaving the others alone. With a format object the font travels as
 * that format's ID, without one as an encoded name.
 */
#include "core/format/TDropCap.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"
#include "core/TDateiFormatBasic.h"
#include "core/format/TFontList.h"

using namespace FormatAlgebra;
using namespace FormatEntries;

namespace {

// True only when the value is set and also not zero.
bool IsSetOrNonZero(int32_t value) { return value != NotSetInt && value != 0; }

// A list ID above 32767 does not fit the 16-bit result and counts as no font, instead of wrapping
// to another number.
int16_t FontIdOrNone(const QString& name)
{
    const int32_t id = FontList().GetID(name);
    return id > INT16_MAX ? int16_t(-1) : int16_t(id);
}

}  // namespace

void TDropCap::Undefine()
{
    *this = TDropCap();
}

bool TDropCap::IsUndefined() const
{
    return !IsSetOrNonZero(Lines) && !IsSetOrNonZero(Wide) && NID < 0 && Flags == 0 && OTFlags.IsUndefined();
}

bool TDropCap::Equals(const TDropCap& ad) const
{
    return Lines == ad.Lines && NID == ad.NID && Flags == ad.Flags && Wide == ad.Wide && OTFlags.Equals(ad.OTFlags);
}

void TDropCap::Modify(const TDropCap& ad)
{
    FormatAlgebra::Modify(Lines, ad.Lines, NotSetInt);
    // A negative font number means not set, so it must not overwrite the font already here.
    if (ad.NID >= 0)
        NID = ad.NID;
    Flags = ModifyWord(Flags, ad.Flags);
    OTFlags.Modify(ad.OTFlags);
    FormatAlgebra::Modify(Wide, ad.Wide, NotSetInt);
}

void TDropCap::NoUndefined(const TDropCap& ad)
{
    FormatAlgebra::NoUndefined(Lines, ad.Lines, NotSetInt);
    if (NID < 0)
        NID = ad.NID;
    Flags = NoUndefinedWord(Flags, ad.Flags);
    OTFlags.NoUndefined(ad.OTFlags);
    Wide = 0;
}

void TDropCap::Schnitt(const TDropCap& ad)
{
    FormatAlgebra::Schnitt(Lines, ad.Lines, NotSetInt);
    if (NID != ad.NID)
        NID = -1;
    Flags = SchnittWord(Flags, ad.Flags);
    OTFlags.Schnitt(ad.OTFlags);
    FormatAlgebra::Schnitt(Wide, ad.Wide, NotSetInt);
}

void TDropCap::Subtract(const TDropCap& ad)
{
    FormatAlgebra::Subtract(Lines, ad.Lines, NotSetInt);
    if (NID == ad.NID)
        NID = -1;
    Flags = SubtractWord(Flags, ad.Flags);
    OTFlags.Subtract(ad.OTFlags);
    FormatAlgebra::Subtract(Wide, ad.Wide, NotSetInt);
}

TSchrift TDropCap::ToSchrift() const
{
    TSchrift s;
    s.NID = NID;
    s.Flags = Flags;
    s.OTFlags = OTFlags;
    s.Wide = Wide;
    return s;
}

QByteArray TDropCap::ToString(TDateiFormatBasic* format, const TDropCap* ad) const
{
    QByteArray text;
    if (Lines != NotSetInt && (!ad || Lines != ad->Lines))
        text += 'L' + QByteArray::number(Lines) + '|';
    if (NID >= 0 && (!ad || NID != ad->NID)) {
        const QString name = DropCapFontName();
        // Without a format a second N announces the encoded name, so the entry begins with FNN;
        // FromString tells the two forms apart by that letter.
        text += "FN" + (format ? QByteArray::number(format->FontToID(name)) : 'N' + EncodeFontName(name)) + '|';
    }
    // Only flags that the base lacks are written: 5 over a base of 4 leaves 1.
    if (const uint32_t flags = ad ? Flags & ~ad->Flags : Flags; flags != 0)
        text += "FF" + QByteArray::number(flags) + '|';
    if (const QByteArray features = OTFlags.ToString(ad ? &ad->OTFlags : nullptr); !features.isEmpty())
        text += "FO" + EscapeFormatStr(features, true) + '|';
    if (Wide != NotSetInt)
        text += "FW" + QByteArray::number(Wide) + '|';
    if (text.endsWith('|'))
        text.chop(1);
    return text;
}

void TDropCap::FromString(QByteArrayView pc, TDateiFormatBasic* format)
{
    for (TEntryWalker walker(pc); !walker.AtEnd(); walker.NextEntry()) {
        const QByteArrayView entry = UpToBar(walker.At());
        if (entry.isEmpty())
            continue;
        const char key = UpperKey(entry[0]);
        if (key == 'L') {
            if (const std::optional<int32_t> lines = ReadInt(entry.sliced(1)))
                Lines = *lines;
            continue;
        }
        // A second letter is needed, since the value starts after two bytes.
        if (key != 'F' || entry.size() < 2)
            continue;
        const QByteArrayView value = entry.sliced(2);
        switch (UpperKey(entry[1])) {
        case 'F':
            if (const std::optional<uint32_t> flags = ReadUInt(value))
                Flags = *flags;
            break;
        // A font ID can be resolved only through the format; without one the empty name is looked
        // up instead. A value that is neither name nor number leaves the font as it was.
        case 'N':
            if (!value.isEmpty() && value[0] == 'N')
                NID = FontIdOrNone(DecodeFontName(UpToBar(value.sliced(1), true)));
            else if (const std::optional<int32_t> number = ReadInt(value))
                NID = FontIdOrNone(format ? format->IDToFontStr(*number) : QString());
            break;
        case 'O':
            // The field is cut out while still escaped, so bars inside the features do not end it.
            OTFlags.FromString(UnescapeFormatStr(ReadField(value)));
            break;
        case 'W':
            if (const std::optional<int32_t> wide = ReadInt(value))
                Wide = *wide;
            break;
        }
    }
}

QString TDropCap::DropCapFontName() const
{
    return FontList().GetName(NID);
}
