/*
 * Combines, compares and converts paragraph formats of three parts, leaving the work on single
 * fields to the parts themselves. The set operations run over the parts, and where they take mrg
 * it decides whether the two margin parts are included. ToString writes a template number first,
 * then part 0, then the margin parts as closed groups. FromString goes through a reader class that
 * applies entries in text order, so a later entry overrides an earlier one.
 */
#include "core/format/TAbsatz.h"

#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"
#include "core/TDateiFormatBasic.h"

using namespace FormatEntries;

namespace {

constexpr int32_t MaxArea = 20000;  // tenths of a millimetre
constexpr qsizetype MaxTemplateName = 31;

// The result is 1 or 0 and not the 2 that marks a yes/no byte as not set, so an entry that says no
// still overrides a yes from a template.
uint8_t YesNo(QByteArrayView value)
{
    return IsOnFlagA(value) ? 1 : 0;
}

// An entry whose number cannot be read leaves the field as it was, so a value from an earlier
// entry or a template survives.
template <class T>
void ReadInto(T& field, std::optional<int32_t> number)
{
    if (number)
        field = T(*number);
}

// Four hexadecimal digits at most; stops at the first other byte.
char16_t ReadFill(QByteArrayView digits)
{
    // Without a digit the result is 0, which TabEntry treats as no fill. The digits 2e give 2 and
    // then 2 * 16 + 14 = 46.
    uint32_t fill = 0;
    for (qsizetype i = 0; i < digits.size() && i < 4; ++i) {
        const char c = digits[i];
        const int digit = c >= '0' && c <= '9' ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            break;
        fill = fill * 16 + uint32_t(digit);
    }
    return char16_t(fill);
}

// The value must not be empty, because its first byte is the tab letter; the caller checks this.
// For L500~002e the letter is L, the position 500 and the fill 0x2e.
TTab ReadTab(QByteArrayView value)
{
    TTab tab;
    tab.T = value[0];
    tab.X = ReadInt(value.sliced(1)).value_or(0);
    if (const qsizetype tilde = value.indexOf('~'); tilde >= 0)
        tab.Fill = ReadFill(value.sliced(tilde + 1));
    return tab;
}

// Reads the entries of one paragraph text into a part. The whole format is
// given only at the top level, where templates and margin parts apply to it.
class TAbsatzReader {
public:
    TAbsatzReader(TDateiFormatBasic* format, TParaVorl* formatVorlage, bool mrg)
        : FFormat(format), FVorlage(formatVorlage), FMrg(mrg) {}

    void Read(TAbsatz* whole, TAbsatzTeil& part, QByteArrayView text)
    {
        TEntryWalker walker(text);
        while (!walker.AtEnd()) {
            const QByteArrayView entry = walker.At();
            const char key = UpperKey(entry[0]);
            if (key == 'F') {
                // A character format can hold single bars of its own, so it runs to a double bar.
                // Taking it moves the walker on, which is why NextEntry is skipped here.
                part.Schrift.FromString(walker.TakeUpToDoubleBar(1), FFormat, nullptr, true);
                continue;
            }
            if (key == 'R' && entry.size() >= 2 && (entry[1] == 'I' || entry[1] == 'O')) {
                // Skipped as a whole without mrg, so its entries never reach part 0.
                const QByteArrayView margin = walker.TakeUpToDoubleBar(2);
                // The nested reader gets no template record, so a P or ! entry in a margin cannot
                // change what the caller learns about the paragraph's own template. With whole
                // null, a further margin group inside this one is skipped.
                if (FMrg && whole)
                    TAbsatzReader(FFormat, nullptr, false).Read(nullptr, whole->A[entry[1] == 'I' ? 1 : 2], margin);
                continue;
            }
            ReadEntry(whole, part, key, UpToBar(entry.sliced(1)));
            walker.NextEntry();
        }
    }

private:
    void ReadEntry(TAbsatz* whole, TAbsatzTeil& part, char key, QByteArrayView value)
    {
        const char second = value.isEmpty() ? '\0' : value[0];
        const QByteArrayView afterSecond = value.isEmpty() ? value : value.sliced(1);
        switch (key) {
        case '!':
            if (FVorlage)
                ReadInto(FVorlage->BasedOn, ReadFixed(value));
            break;
        case 'A':
            if (!value.isEmpty())
                part.Align = value[0];
            break;
        case 'B':
            // A width of 0 is refused here, while the offset in ReadSpacing may be 0.
            if (const auto width = ReadFixed(value); width && *width > 0 && *width <= MaxArea)
                part.Breite = *width;
            break;
        case 'C': part.SpaltenUmbruch = YesNo(value); break;
        case 'D':
            // The drop capital's text has bars of its own, which ToString escapes. They are
            // unescaped only after the field is cut out, or an inner bar could be taken for its
            // end.
            part.DropCap.FromString(UnescapeFormatStr(ReadField(value)), FFormat);
            break;
        case 'E': ReadInto(part.maxAddInter, ReadInt(value)); break;
        case 'G': ReadInto(part.MarginNr, ReadInt(value)); break;
        case 'H':
            // Bit 0 is manual and bit 1 automatic hyphenation: H+ sets both, giving 3, and H- only
            // the manual one, giving 1. ToString writes the number instead, which the last branch
            // reads.
            if (second == '+')
                part.AutoHyph = 3;
            else if (second == '-')
                part.AutoHyph = 1;
            else
                ReadInto(part.AutoHyph, ReadInt(value));
            break;
        case 'I': ReadInto(part.Einzug, ReadFixed(value)); break;
        case 'J':
            if (second == 'K')
                ReadInto(part.KashidaRatio, ReadInt(afterSecond));
            break;
        case 'K': part.ZeilenNichtTrennen = YesNo(value); break;
        case 'L': ReadInto(part.Zeile, ReadFixed(value)); break;
        case 'M':
            if (UpperKey(second) == 'L')
                ReadInto(part.Left, ReadFixed(afterSecond));
            else if (UpperKey(second) == 'R')
                ReadInto(part.Right, ReadFixed(afterSecond));
            break;
        case 'N': part.AbsNichtTrennen = YesNo(value); break;
        // Acts at its place in the text: the template can overwrite entries before it, and entries
        // after it override the template. ToString therefore writes P first.
        case 'P': ApplyTemplate(whole, part, ReadInt(value)); break;
        case 'S': ReadSpacing(part, value); break;
        case 'T':
            if (!value.isEmpty())
                part.AddTab(ReadTab(value));
            break;
        case 'U': part.Seitenumbruch = YesNo(value); break;
        case 'W':
            if (UpperKey(second) == 'O')
                part.Witwenkontr = YesNo(afterSecond);
            else if (UpperKey(second) == 'W')
                part.Waisenkontr = YesNo(afterSecond);
            else
                part.Witwenkontr = part.Waisenkontr = YesNo(value);
            break;
        case '~': part.GreekPoetry = YesNo(value); break;
        default: break;
        }
    }

    static void ReadSpacing(TAbsatzTeil& part, QByteArrayView value)
    {
        const char second = value.isEmpty() ? '\0' : UpperKey(value[0]);
        if (second == 'A')
            ReadInto(part.AbstNach, ReadInt(value.sliced(1)));
        else if (second == 'B')
            ReadInto(part.AbstVor, ReadInt(value.sliced(1)));
        else if (second == 'J')
            ReadInto(part.maxAddAbove, ReadInt(value.sliced(1)));
        else if (const auto offset = ReadFixed(value); offset && *offset >= 0 && *offset <= MaxArea)
            part.VonRand = *offset;
    }

    // The first template with the ID wins; a missing format or a negative or unknown ID changes
    // nothing.
    void ApplyTemplate(TAbsatz* whole, TAbsatzTeil& part, std::optional<int32_t> id)
    {
        if (!FFormat || !id || *id < 0)
            return;
        for (const TParaVorl& vorlage : FFormat->ParaVorl) {
            if (vorlage.ID != *id)
                continue;
            if (whole) {
                // Old stops go first because Modify only adds or replaces stops, so those of the
                // earlier format would stay among the template's.
                whole->DeleteTabs(FMrg);
                whole->Modify(vorlage.A, FMrg, true);
            } else {
                part.DeleteTabs();
                part.Modify(vorlage.A.A[0], true);
            }
            if (FVorlage) {
                FVorlage->Name = vorlage.Name.left(MaxTemplateName);
                FVorlage->ID = vorlage.ID;
            }
            return;
        }
    }

    TDateiFormatBasic* FFormat;
    TParaVorl* FVorlage;
    bool FMrg;
};

}  // namespace

void TAbsatz::Undefine()
{
    for (TAbsatzTeil& part : A)
        part.Undefine();
}

void TAbsatz::Sanitize()
{
    for (TAbsatzTeil& part : A)
        part.Sanitize();
}

void TAbsatz::Schnitt(const TAbsatz& ab)
{
    for (int32_t i = 0; i < 3; ++i)
        A[i].Schnitt(ab.A[i]);
}

void TAbsatz::NoUndefined(const TAbsatz& ab, bool mrg)
{
    for (int32_t i = 0; i < PartCount(mrg); ++i)
        A[i].NoUndefined(ab.A[i]);
}

void TAbsatz::Modify(const TAbsatz& ab, bool mrg, bool clearDep)
{
    for (int32_t i = 0; i < PartCount(mrg); ++i)
        A[i].Modify(ab.A[i], clearDep);
}

void TAbsatz::Subtract(const TAbsatz& ab, bool mrg)
{
    for (int32_t i = 0; i < PartCount(mrg); ++i)
        A[i].Subtract(ab.A[i]);
}

bool TAbsatz::IsEqual(const TAbsatz& ab, bool mrg) const
{
    for (int32_t i = 0; i < PartCount(mrg); ++i) {
        if (!A[i].IsEqual(ab.A[i]))
            return false;
    }
    return true;
}

void TAbsatz::DeleteTabs(bool mrg)
{
    for (int32_t i = 0; i < PartCount(mrg); ++i)
        A[i].DeleteTabs();
}

void TAbsatz::IncludeBasicTabs(const TAbsatz& ab, bool mrg)
{
    for (int32_t i = 0; i < PartCount(mrg); ++i)
        A[i].IncludeBasicTabs(ab.A[i]);
}

void TAbsatz::TransferChanges(const TAbsatz& aOrig, const TAbsatz& aRef, const TAbsatz& aOrigRef)
{
    for (int32_t i = 0; i < 3; ++i)
        A[i].TransferChanges(aOrig.A[i], aRef.A[i], aOrigRef.A[i]);
}

bool TAbsatz::IsUndefined(const TAbsatz* ab, bool mrg) const
{
    // Subtract changes its object, so the difference is formed in a copy and this format stays as
    // it is.
    TAbsatz rest = *this;
    if (ab)
        rest.Subtract(*ab, mrg);
    for (int32_t i = 0; i < PartCount(mrg); ++i) {
        if (!rest.A[i].IsUndefined())
            return false;
    }
    return true;
}

void TAbsatz::ToString(TDateiFormatBasic* f, const TAbsatz* ab, int32_t tempId, QByteArray& pc, bool mrg,
                       bool delTabs)
{
    pc.clear();
    if (tempId > 0)
        pc += 'P' + QByteArray::number(tempId) + '|';
    QByteArray part;
    A[0].ToString(f, ab ? &ab->A[0] : nullptr, part, delTabs);
    pc += part;
    for (int32_t i = 1; mrg && i < 3; ++i) {
        A[i].ToString(f, ab ? &ab->A[i] : nullptr, part, delTabs);
        if (part.isEmpty())
            continue;
        pc += (i == 1 ? "RI" : "RO") + part;
        // A part ending in a character format already has the double bar that closes the group;
        // one ending in a plain entry, such as AB|, gets it here and becomes RIAB|||. The last
        // step then drops one bar and leaves RIAB||, while a whole text AB| ends as AB.
        if (!pc.endsWith("||"))
            pc += "||";
    }
    // A closing "||" ends a character format or a margin part: it stays.
    if (pc.endsWith('|') && !(pc.endsWith("||") && !pc.endsWith("|||")))
        pc.chop(1);
}

// The base is taken by value, so it keeps its state even if the caller passes this object, whose
// drop capital may change while writing.
void TAbsatz::ToString(TDateiFormatBasic* f, TAbsatz ab, int32_t tempId, QByteArray& pc, bool mrg, bool delTabs)
{
    ToString(f, &ab, tempId, pc, mrg, delTabs);
}

QByteArray TAbsatz::ToAnsiString(TDateiFormatBasic* f, const TAbsatz* ab, int32_t tempId, bool mrg)
{
    QByteArray text;
    ToString(f, ab, tempId, text, mrg, false);
    return text;
}

void TAbsatz::FromString(QByteArrayView pc, bool mrg, TDateiFormatBasic* format, TParaVorl* formatVorlage)
{
    // Reset before reading, so an ID of -1 afterwards means that no template was applied; BasedOn
    // is not reset.
    if (formatVorlage) {
        formatVorlage->Name.clear();
        formatVorlage->ID = -1;
    }
    TAbsatzReader(format, formatVorlage, mrg).Read(this, A[0], pc);
}
