/*
 * Builds the written form of footnote marks and puts it into a part with as few changed bytes as
 * possible. Rewrite is the centre: it takes both backslash positions from Bounds, keeps the mark's
 * number span opening or makes one from the format and the given overlay, and then replaces
 * content and parameters separately. Params starts from FirstItem, and NumberOverlay finds the
 * notes part through PartOf. No state is held here, and an edit shifts the positions behind it, so
 * the order of the replacements matters.
 */
#include "document/text/maintext/FootnoteMark.h"

#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberFormatting.h"
#include "core/tables/UniqueIds.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"

#include <cstdlib>

namespace {

// The opening "{F...\" of the number span that starts the mark's content;
// empty when the content is no span.
QByteArray NumberSpanOpening(TDCFile& part, int32_t paramsEnd, int32_t closing)
{
    const int32_t start = paramsEnd + 1;
    if (part.GetChar(start) != '{' || part.GetChar(start + 1) != 'F')
        return {};
    const int32_t end = AreaScan::OpeningEnd(part, start);
    // An opening that ends at or behind the mark's own closing is not part of its content.
    if (end < 0 || end >= closing)
        return {};
    return part.GetAnsiString(start, end);
}

// The opening of a number span for a mark that has none: the format at the
// mark's end with the overlay, relative to the paragraph format.
QByteArray NewNumberSpanOpening(TDCFile& part, int32_t A, int32_t closing, const TSchrift& overlay)
{
    TSchrift format;
    part.Pos2Schrift(closing, format);
    format.Modify(overlay);
    TAbsatz paragraph;
    part.Pos2AbsatzFormat(A, paragraph);
    QByteArray text;
    format.ToString(part.GetDateiFormat(), &paragraph.A[0].Schrift, 0, text);
    return "{F" + text + "\\";
}

// Only the bytes between the common beginning and the common end are
// replaced, so unchanged bytes are never rewritten.
void ReplaceDifference(TDCFile& part, int32_t N, int32_t M, const QByteArray& text)
{
    // N and M are the bytes around the replaced range and stay themselves.
    const QByteArray old = part.GetAnsiString(N + 1, M - 1);
    if (old == text)
        return;
    qsizetype head = 0;
    while (head < old.size() && head < text.size() && old[head] == text[head])
        ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head: for old "aa" and new "aaa" the head is 2, the tail 0,
    // and a single "a" is inserted.
    while (tail < old.size() - head && tail < text.size() - head &&
           old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    const QByteArray middle = text.mid(head, text.size() - head - tail);
    part.Ins(N + int32_t(head), M - int32_t(tail), middle.constData());
}

}  // namespace

namespace FootnoteMark {

QByteArray FirstItem(const TFootnote& FR)
{
    if (FR.IsRef != 0)
        return FR.IsRef > 1 ? "R" + QByteArray::number(FR.IsRef) : QByteArray("R");
    // A Typ of 0 is written as 'N'.
    return QByteArray(1, FR.Typ != 0 ? FR.Typ : 'N') + QByteArray::number(FR.Nr);
}

QByteArray Params(const TFootnote& FR)
{
    QByteArray pc = FirstItem(FR);
    FR.ToString(pc);
    if (FR.Ref != 0)
        pc += "|D" + IdToLetters(FR.Ref);
    return pc;
}

QByteArray NumberText(const TFootnote& FR)
{
    // A first character of space or below counts as no custom text, so the number is shown.
    if (FR.Ch[0] > u' ')
        return StrToMarkup(FR.ChText(), false);
    return FormatNumberMarked(std::abs(FR.ActNr), uint8_t(std::abs(FR.NrTyp)));
}

TAppNotFile* PartOf(TDateiBasic* D, const TFootnote& FR)
{
    if (D == nullptr)
        return nullptr;
    for (int32_t i = 0; i < D->GetDCFileCount(); ++i)
        if (auto* part = dynamic_cast<TAppNotFile*>(D->GetDCFile(i)))
            if (part->IDChar() == FR.Typ && part->Nr == FR.Nr)
                return part;
    return nullptr;
}

TSchrift NumberOverlay(TDateiBasic* D, const TFootnote& mark, const TFootnote* target)
{
    TSchrift overlay = TSchrift::UndefinedInstance();
    if (mark.IsRef > 1)
        return overlay;
    const TFootnote* numbered = mark.IsRef != 0 ? target : &mark;
    const TAppNotFile* part = numbered != nullptr ? PartOf(D, *numbered) : nullptr;
    if (part == nullptr)
        return overlay;
    overlay.Modify(part->FIndices);
    // Laid on after the index format, so the reference format has the last word.
    if (mark.IsRef != 0)
        overlay.Modify(part->FFootnotesRef);
    return overlay;
}

bool Bounds(TDCFile& part, int32_t A, int32_t& paramsEnd, int32_t& closing)
{
    if (A < 1 || part.GetChar(A - 1) != '{' || part.GetChar(A) != ' ')
        return false;
    paramsEnd = AreaScan::OpeningEnd(part, A - 1);
    closing = AreaScan::ClosingOf(part, A - 1);
    // The second test also rejects a negative closing.
    return paramsEnd >= 0 && closing > paramsEnd;
}

void Rewrite(TDCFile& part, int32_t A, const TFootnote* FR, const QByteArray& shown, ::TLocation* HasChanged,
             const TSchrift& overlay)
{
    int32_t paramsEnd = 0, closing = 0;
    if (!Bounds(part, A, paramsEnd, closing))
        return;
    QByteArray opening = NumberSpanOpening(part, paramsEnd, closing);
    if (opening.isEmpty())
        opening = NewNumberSpanOpening(part, A, closing, overlay);
    const QByteArray content = opening + shown + "\\F}";
    // Without FR the parameters are read back from the text, so their replacement below finds no
    // difference.
    const QByteArray params = FR != nullptr ? Params(*FR) : part.GetAnsiString(A + 1, paramsEnd - 1);
    // Must run before the edits, while A and closing still describe the old text.
    part.GetHasChanged(HasChanged, A, -1, A - 1, params + '\\' + content, closing);
    // The content goes first because it lies behind the parameters: going from "N9" to "N10" first
    // would shift paramsEnd and closing by one.
    ReplaceDifference(part, paramsEnd, closing, content);
    ReplaceDifference(part, A, paramsEnd, params);
}

}  // namespace FootnoteMark
