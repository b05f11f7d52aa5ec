/*
 * Copies, merges, compares and stores a set of section fields, where each field may be unset and
 * Extra owns a chain of further formats. Modify and TransferChanges bring in values from other
 * sets, and Schnitt combines two sets field by field. ToString and FromString use keyed entries,
 * the stream pair a fixed order without keys. A new member of IntFields joins copying, merging and
 * streaming by itself, but the text form also needs an entry in ToString and a case in ReadEntry.
 */
#include "core/sections/TAbschnitt.h"

#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"
#include "core/files/TypedStream.h"

#include <QIODevice>
#include <algorithm>

using namespace FormatEntries;
using FormatAlgebra::NotSetInt;
using FormatAlgebra::NotSetShort;

namespace {

// The markers lie outside the values in use, because 0 is a value of its own: Mirror is 0 or 1
// when set, so 2 can mean unset.
constexpr int8_t NotSetStyle = -1;  // PageNrTyp, PageNrStep
constexpr char NotSetWeiter = '\0';
constexpr uint8_t NotSetMirror = 2;

bool IsSet(int32_t value) { return value != NotSetInt; }

// The Integer fields in the order of the stream form.
constexpr int32_t TAbschnitt::*IntFields[] = {
    &TAbschnitt::VonRand, &TAbschnitt::Breite, &TAbschnitt::Zwischenraum, &TAbschnitt::nSpalten,
    &TAbschnitt::PageNr,  &TAbschnitt::AbstVor, &TAbschnitt::AbstNach,
};
// The order counts twice: it is the order in the stream, and ToString pairs it by index with
// PrintKeys.
constexpr int8_t TAbschnitt::*PrintFields[] = {
    &TAbschnitt::PrintHeader1, &TAbschnitt::PrintFooter1, &TAbschnitt::PrintPageNr1,
};

// A numbering field counts as set only from 1 on: 0 is the default style
// and step, which a modification or a text form need not carry.
bool IsStyleSet(int8_t value) { return value > 0; }

// The caller says whether the source is set, as the test varies from field to field.
template <class T>
void ModifyField(T& field, T source, bool sourceSet)
{
    if (sourceSet)
        field = source;
}

void AppendEntry(QByteArray& pc, QByteArrayView key, const QByteArray& value)
{
    pc += key;
    pc += value;
    pc += '|';
}

// Without ab there is nothing to compare with, so any value counts as different and gets written.
template <class T>
bool Differs(T value, const TAbschnitt* ab, T TAbschnitt::*field)
{
    return !ab || ab->*field != value;
}

// A value that is no number leaves the field as it was.
void ReadIntInto(int32_t& field, QByteArrayView value)
{
    if (const std::optional<int32_t> number = ReadInt(value))
        field = *number;
}

void ReadShortInto(int8_t& field, QByteArrayView value)
{
    if (const std::optional<int32_t> number = ReadInt(value))
        field = int8_t(*number);
}

// "+" every page, "-" not on the first page, else the number.
void ReadPrintChoice(int8_t& field, QByteArrayView value)
{
    // "H+" gives 2 and "H-" gives 1; ToString writes plain numbers, so its "H2" takes the last
    // branch and gives 2 as well.
    if (value.startsWith('+'))
        field = 2;
    else if (value.startsWith('-'))
        field = 1;
    else
        ReadShortInto(field, value);
}

// Each section owns its chain alone, so a copy needs a clone; no chain gives null.
std::unique_ptr<TExtraFormat> CloneChain(const std::unique_ptr<TExtraFormat>& extra)
{
    return extra ? extra->Clone() : nullptr;
}

}  // namespace

TAbschnitt& TAbschnitt::operator=(const TAbschnitt& a)
{
    AssignFrom(a);
    return *this;
}

TAbschnitt::~TAbschnitt() = default;

// The unset state is whatever the default constructor sets up, so it is defined in one place only.
void TAbschnitt::Undefine()
{
    *this = TAbschnitt();
}

void TAbschnitt::AssignFrom(const TAbschnitt& a)
{
    if (&a == this)
        return;
    for (int32_t TAbschnitt::*field : IntFields)
        this->*field = a.*field;
    for (int8_t TAbschnitt::*field : PrintFields)
        this->*field = a.*field;
    PageNrTyp = a.PageNrTyp;
    PageNrStep = a.PageNrStep;
    Weiter = a.Weiter;
    Mirror = a.Mirror;
    Extra = CloneChain(a.Extra);
}

// Lays ab over this section: a field set in ab wins, an unset one leaves the value here. With 2
// columns here and 3 in ab the result is 3; with the count unset in ab it stays 2.
void TAbschnitt::Modify(const TAbschnitt& ab)
{
    for (int32_t TAbschnitt::*field : IntFields)
        ModifyField(this->*field, ab.*field, IsSet(ab.*field));
    for (int8_t TAbschnitt::*field : PrintFields)
        ModifyField(this->*field, ab.*field, ab.*field != NotSetShort);
    // Both 0 and -1 fail this test, so neither replaces a style or step already here.
    ModifyField(PageNrTyp, ab.PageNrTyp, IsStyleSet(ab.PageNrTyp));
    ModifyField(PageNrStep, ab.PageNrStep, IsStyleSet(ab.PageNrStep));
    ModifyField(Weiter, ab.Weiter, ab.Weiter != NotSetWeiter);
    ModifyField(Mirror, ab.Mirror, ab.Mirror < NotSetMirror);
    // The chain is replaced as a whole, not merged link by link.
    if (ab.Extra)
        Extra = ab.Extra->Clone();
}

// Each field is passed with its own unset marker, which must be the one the rest of the code tests
// for.
void TAbschnitt::Schnitt(const TAbschnitt& ab)
{
    for (int32_t TAbschnitt::*field : IntFields)
        FormatAlgebra::Schnitt(this->*field, ab.*field, NotSetInt);
    for (int8_t TAbschnitt::*field : PrintFields)
        FormatAlgebra::Schnitt(this->*field, ab.*field, NotSetShort);
    FormatAlgebra::Schnitt(PageNrTyp, ab.PageNrTyp, NotSetStyle);
    FormatAlgebra::Schnitt(PageNrStep, ab.PageNrStep, NotSetStyle);
    FormatAlgebra::Schnitt(Weiter, ab.Weiter, NotSetWeiter);
    FormatAlgebra::Schnitt(Mirror, ab.Mirror, NotSetMirror);
    if (Extra != ab.Extra)
        Extra.reset();
}

// Passes on an edit that turned oa into na. A field follows only where it still had the old value:
// if the edit changes 2 columns to 3, a section with 2 gets 3 and one with 4 keeps 4. Where oa and
// na agree, nothing changes.
void TAbschnitt::TransferChanges(const TAbschnitt& oa, const TAbschnitt& na)
{
    for (int32_t TAbschnitt::*field : IntFields) {
        if (this->*field == oa.*field)
            this->*field = na.*field;
    }
    for (int8_t TAbschnitt::*field : PrintFields) {
        if (this->*field == oa.*field)
            this->*field = na.*field;
    }
    if (PageNrTyp == oa.PageNrTyp)
        PageNrTyp = na.PageNrTyp;
    if (PageNrStep == oa.PageNrStep)
        PageNrStep = na.PageNrStep;
    if (Weiter == oa.Weiter)
        Weiter = na.Weiter;
    if (Mirror == oa.Mirror)
        Mirror = na.Mirror;
}

// Writes the set fields that differ from ab, or all set fields when ab is null. With Weiter 'N',
// nSpalten 2 and the rest unset, the text is "BN|C2"; against an ab that also has 2 columns but
// another Weiter, it is "BN".
void TAbschnitt::ToString(const TAbschnitt* ab, QByteArray& pc) const
{
    pc.clear();
    if (Weiter != NotSetWeiter && Differs(Weiter, ab, &TAbschnitt::Weiter))
        AppendEntry(pc, "B", QByteArray(1, Weiter));
    struct TIntEntry {
        const char* key;
        int32_t TAbschnitt::*field;
    };
    constexpr TIntEntry Geometry[] = {
        {"C", &TAbschnitt::nSpalten}, {"S", &TAbschnitt::VonRand},  {"D", &TAbschnitt::Breite},
        {"I", &TAbschnitt::Zwischenraum}, {"SB", &TAbschnitt::AbstVor}, {"SA", &TAbschnitt::AbstNach},
    };
    for (const TIntEntry& entry : Geometry) {
        if (IsSet(this->*entry.field) && Differs(this->*entry.field, ab, entry.field))
            AppendEntry(pc, entry.key, QByteArray::number(this->*entry.field));
    }
    // One key for each of PrintFields, in the same order; a mismatch would store a value under
    // another field's key.
    constexpr const char* PrintKeys[] = {"H", "F", "P"};
    for (size_t i = 0; i < std::size(PrintFields); ++i) {
        const int8_t value = this->*PrintFields[i];
        if (value != NotSetShort && Differs(value, ab, PrintFields[i]))
            AppendEntry(pc, PrintKeys[i], QByteArray::number(value));
    }
    if (IsSet(PageNr) && Differs(PageNr, ab, &TAbschnitt::PageNr))
        AppendEntry(pc, "N", QByteArray::number(PageNr));
    if (IsStyleSet(PageNrTyp) && Differs(PageNrTyp, ab, &TAbschnitt::PageNrTyp))
        AppendEntry(pc, "T", QByteArray::number(PageNrTyp));
    if (IsStyleSet(PageNrStep) && Differs(PageNrStep, ab, &TAbschnitt::PageNrStep))
        AppendEntry(pc, "Y", QByteArray::number(PageNrStep));
    if (Mirror < NotSetMirror && Differs(Mirror, ab, &TAbschnitt::Mirror))
        AppendEntry(pc, "M", Mirror ? "+" : "-");
    if (Extra && (!ab || Extra != ab->Extra))
        AppendEntry(pc, "@", EscapeFormatStr(Extra->ToString(), true));
    // Every entry ends with a bar, but between entries it only separates, so the last one goes. An
    // empty text has none to remove.
    if (pc.endsWith('|'))
        pc.chop(1);
}

// Fields without an entry keep their values, so a text written against ab must be read into a copy
// of ab to give the full section.
void TAbschnitt::FromString(QByteArrayView pc)
{
    TEntryWalker walker(pc);
    for (; !walker.AtEnd(); walker.NextEntry())
        ReadEntry(walker.Key(), walker.At().sliced(1));
}

void TAbschnitt::ReadEntry(char key, QByteArrayView rest)
{
    // Cut at the bar for the number readers; the "@" case takes the uncut rest, because its text
    // is escaped and has a reader of its own.
    const QByteArrayView value = UpToBar(rest);
    switch (UpperKey(key)) {
    case '@':
        Extra.reset();
        Extra = TExtraFormat::GetFromString(ReadFormatField(rest));
        break;
    case 'B':
        if (!rest.isEmpty())
            Weiter = UpperKey(rest[0]);
        break;
    case 'C':
        ReadIntInto(nSpalten, value);
        // Only a set count is capped, so the unset marker passes through unchanged.
        if (IsSet(nSpalten))
            nSpalten = std::min(nSpalten, MaxSpalten);
        break;
    case 'D': ReadIntInto(Breite, value); break;
    case 'F': ReadPrintChoice(PrintFooter1, value); break;
    case 'H': ReadPrintChoice(PrintHeader1, value); break;
    case 'I': ReadIntInto(Zwischenraum, value); break;
    // An "M" entry makes the field set in either case: anything that is not an on flag gives 0,
    // not the unset 2.
    case 'M': Mirror = IsOnFlagA(value) ? 1 : 0; break;
    case 'N': ReadIntInto(PageNr, value); break;
    case 'P': ReadPrintChoice(PrintPageNr1, value); break;
    // Three fields share this key: "SA12" sets AbstNach, "SB12" AbstVor and "S12" VonRand. The
    // letters must be tested before the number is read.
    case 'S':
        if (value.startsWith('A'))
            ReadIntInto(AbstNach, value.sliced(1));
        else if (value.startsWith('B'))
            ReadIntInto(AbstVor, value.sliced(1));
        else
            ReadIntInto(VonRand, value);
        break;
    case 'T': ReadShortInto(PageNrTyp, value); break;
    case 'Y': ReadShortInto(PageNrStep, value); break;
    default: break;
    }
}

// Writes unset fields too, with their markers, since ReadFromStream knows a field only by its
// position. Any change of order or width here must be made there as well.
void TAbschnitt::WriteToStream(QIODevice& s) const
{
    for (int32_t TAbschnitt::*field : IntFields)
        StreamWriteInteger(s, this->*field);
    StreamWriteShortInt(s, PageNrTyp);
    StreamWriteShortInt(s, PageNrStep);
    StreamWriteAnsiChar(s, Weiter);
    for (int8_t TAbschnitt::*field : PrintFields)
        StreamWriteShortInt(s, this->*field);
    StreamWriteByte(s, Mirror);
    // A missing chain still writes an integer, so there is something to read at this place in
    // either case.
    if (Extra)
        Extra->WriteToStream(s);
    else
        StreamWriteInteger(s, TExtraFormat::NoChain);
}

// Replaces the whole section, unlike FromString, and takes the fields in exactly the order
// WriteToStream put them.
void TAbschnitt::ReadFromStream(QIODevice& s)
{
    for (int32_t TAbschnitt::*field : IntFields)
        this->*field = StreamReadInteger(s);
    PageNrTyp = StreamReadShortInt(s);
    PageNrStep = StreamReadShortInt(s);
    Weiter = StreamReadAnsiChar(s);
    for (int8_t TAbschnitt::*field : PrintFields)
        this->*field = StreamReadShortInt(s);
    Mirror = StreamReadByte(s);
    Extra = TExtraFormat::GetFromStream(s);
}
