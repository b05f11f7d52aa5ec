/*
 * Combines margin formats field by field and converts them to and from text made of keyed entries
 * separated by bars. The combining operations treat the separator as one more field beside the
 * numbers and pass the paragraph part on to its own type. Writing puts the template reference
 * first and the paragraph part last; reading applies the entries in the order they stand, so what
 * follows a template reference overrides what the template brought. A document format is needed to
 * resolve templates, and its version picks the written form of the paragraph part.
 */
#include "core/format/TMargin.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"
#include "core/format/TAbsatz.h"
#include "core/TDateiFormatBasic.h"
#include "core/format/TMargVorl.h"

#include <algorithm>

using namespace FormatEntries;

namespace {

using FormatAlgebra::NotSetInt;

// Formats from this version on write the whole paragraph part of a margin;
// older ones wrote only its character format.
constexpr uint32_t WholeParagraphVersion = 100300;

// A separator that is not set: a text no one can type.
constexpr char16_t SepMarker[TMargin::SepLength] = {0, 1};

bool MarginIsSet(int32_t value) { return value != NotSetInt; }

void MarginReadIntInto(int32_t& field, QByteArrayView value)
{
    if (const std::optional<int32_t> number = ReadInt(value))
        field = *number;
}

// A field set in the reference but not here leaves no entry, so the text can't say that a value
// was taken away. With a reference of 1, the value 2 under H gives "H2|" and the value 1 gives
// nothing.
void AppendNumber(QByteArray& pc, char key, int32_t value, const int32_t* reference)
{
    if (MarginIsSet(value) && (!reference || value != *reference))
        pc += key + QByteArray::number(value) + '|';
}

// The paragraph part in the form the format's version reads back, or
// nothing when there is nothing to write.
QByteArray ParagraphEntry(const TMargin& margin, TDateiFormatBasic* f, const TMargin* mb)
{
    // Only the "F" form is reduced to the differences from mb; the "Q" form is written without a
    // reference.
    if (f && f->Version < WholeParagraphVersion) {
        const QByteArray schrift = margin.Absatz.Schrift.ToAnsiString(f, mb ? &mb->Absatz.Schrift : nullptr, 0);
        return schrift.isEmpty() ? QByteArray() : 'F' + schrift + "||";
    }
    TAbsatzTeil absatz = margin.Absatz;  // writing clears its dependencies
    const QByteArray text = absatz.ToAnsiString(f, nullptr);
    return text.isEmpty() ? QByteArray() : 'Q' + EscapeFormatStr(text, true);
}

// An unknown id changes nothing. A found template is copied out whole, so a BasedOn read from an
// earlier "!" entry is replaced, while a later "!" entry overrides the template's.
void ApplyMarginTemplate(TMargin& margin, const TDateiFormatBasic& format, int32_t id, TMargVorl* margVorlage)
{
    const auto found = std::find_if(format.MargVorl.begin(), format.MargVorl.end(),
                                    [id](const TMargVorl& vorlage) { return vorlage.ID == id; });
    if (found == format.MargVorl.end())
        return;
    margin.Modify(found->M);
    if (margVorlage)
        *margVorlage = *found;
}

void ReadParagraph(TAbsatzTeil& absatz, QByteArrayView value, TDateiFormatBasic* format)
{
    TAbsatz whole;
    // The current part goes into the first slot so that reading starts from its values.
    whole.A[0] = absatz;
    whole.FromString(ReadFormatField(value), false, format, nullptr);
    absatz = whole.A[0];
}

}  // namespace

void TMargin::Undefine()
{
    Hierarchy = NotSetInt;
    MinDistance = NotSetInt;
    Absatz.Undefine();
    SetSep(QString());
}

bool TMargin::IsUndefined() const
{
    return !MarginIsSet(Hierarchy) && !MarginIsSet(MinDistance) && !IsSepSet() && Absatz.IsUndefined();
}

void TMargin::Modify(const TMargin& mb)
{
    FormatAlgebra::Modify(Hierarchy, mb.Hierarchy, NotSetInt);
    FormatAlgebra::Modify(MinDistance, mb.MinDistance, NotSetInt);
    // Copying the marker would erase the separator held here, so an unset one is passed over.
    if (mb.IsSepSet())
        std::copy(std::begin(mb.Sep), std::end(mb.Sep), Sep);
    Absatz.Modify(mb.Absatz, true);
}

void TMargin::Schnitt(const TMargin& mb)
{
    FormatAlgebra::Schnitt(Hierarchy, mb.Hierarchy, NotSetInt);
    FormatAlgebra::Schnitt(MinDistance, mb.MinDistance, NotSetInt);
    if (!SameSep(mb))
        SetSep(QString());
    Absatz.Schnitt(mb.Absatz);
}

void TMargin::Subtract(const TMargin& mb)
{
    FormatAlgebra::Subtract(Hierarchy, mb.Hierarchy, NotSetInt);
    FormatAlgebra::Subtract(MinDistance, mb.MinDistance, NotSetInt);
    if (SameSep(mb))
        SetSep(QString());
    Absatz.Subtract(mb.Absatz);
}

// Follows a change from old to neu only where this margin still holds the old value: with old 1
// and neu 2, a Hierarchy of 1 becomes 2 and one of 3 stays.
void TMargin::TransferChanges(const TMargin& old, const TMargin& neu)
{
    if (Hierarchy == old.Hierarchy && old.Hierarchy != neu.Hierarchy)
        Hierarchy = neu.Hierarchy;
    if (MinDistance == old.MinDistance && old.MinDistance != neu.MinDistance)
        MinDistance = neu.MinDistance;
    if (SameSep(old) && !old.SameSep(neu))
        std::copy(std::begin(neu.Sep), std::end(neu.Sep), Sep);
    Absatz.TransferChanges(old.Absatz, neu.Absatz, old.Absatz);
}

bool TMargin::IsSepSet() const
{
    return !std::equal(std::begin(Sep), std::end(Sep), std::begin(SepMarker));
}

bool TMargin::SameSep(const TMargin& mb) const
{
    return std::equal(std::begin(Sep), std::end(Sep), std::begin(mb.Sep));
}

QString TMargin::SepText() const
{
    if (!IsSepSet())
        return {};
    const auto end = std::find(std::begin(Sep), std::end(Sep), u'\0');
    return QString(reinterpret_cast<const QChar*>(Sep), end - std::begin(Sep));
}

// The empty text stands for "not set": the marker.
void TMargin::SetSep(const QString& text)
{
    if (text.isEmpty()) {
        std::copy(std::begin(SepMarker), std::end(SepMarker), Sep);
        return;
    }
    // SameSep compares the whole array, so characters left from a longer earlier text would make
    // equal separators differ. The fill also supplies the terminator.
    std::fill(std::begin(Sep), std::end(Sep), u'\0');
    const qsizetype length = std::min<qsizetype>(text.size(), MaxSep);
    for (qsizetype i = 0; i < length; ++i)
        Sep[i] = text[i].unicode();
}

void TMargin::ToString(TDateiFormatBasic* f, const TMargin* mb, int32_t tempId, QByteArray& pc) const
{
    pc.clear();
    if (tempId > 0)
        pc += 'P' + QByteArray::number(tempId) + '|';
    AppendNumber(pc, 'H', Hierarchy, mb ? &mb->Hierarchy : nullptr);
    AppendNumber(pc, 'D', MinDistance, mb ? &mb->MinDistance : nullptr);
    if (IsSepSet() && (!mb || !SameSep(*mb)))
        pc += 'S' + StrField(SepText()) + '|';
    const QByteArray paragraph = ParagraphEntry(*this, f, mb);
    // With Hierarchy 2, MinDistance 50 and no paragraph part, the text "H2|D50|" loses its last
    // bar.
    if (!paragraph.isEmpty())
        pc += paragraph;  // "F" closes with its "||", which stays
    else if (pc.endsWith('|'))
        pc.chop(1);
}

void TMargin::FromString(QByteArrayView pc, TMargVorl* margVorlage, TDateiFormatBasic* format)
{
    TEntryWalker walker(pc);
    while (!walker.AtEnd()) {
        const char key = UpperKey(walker.Key());
        if (key == 'F') {
            // The character format runs to the "||" and may hold single bars.
            Absatz.Schrift.FromString(walker.TakeUpToDoubleBar(1), format, nullptr, false);
            // NextEntry is skipped because TakeUpToDoubleBar has to move the walker on itself.
            continue;
        }
        ReadEntry(key, walker.At().sliced(1), margVorlage, format);
        walker.NextEntry();
    }
}

void TMargin::ReadEntry(char key, QByteArrayView rest, TMargVorl* margVorlage, TDateiFormatBasic* format)
{
    const QByteArrayView value = UpToBar(rest);
    switch (key) {
    case '!':
        if (margVorlage)
            MarginReadIntInto(margVorlage->BasedOn, value);
        break;
    case 'D': MarginReadIntInto(MinDistance, value); break;
    case 'H': MarginReadIntInto(Hierarchy, value); break;
    case 'P':
        if (const std::optional<int32_t> id = ReadInt(value); format && id && *id >= 0)
            ApplyMarginTemplate(*this, *format, *id, margVorlage);
        break;
    case 'Q': ReadParagraph(Absatz, rest, format); break;
    case 'S':
        // An empty text is skipped, since SetSep would take it as "not set" and drop the separator
        // already held.
        if (const QString sep = ReadStrField(rest); !sep.isEmpty())
            SetSep(sep);
        break;
    default: break;
    }
}
