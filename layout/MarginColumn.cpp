/*
 * Sets the margin beside one main-text line. The note tags opened in the line's range are gathered
 * into blocks, one block per column where hierarchies allow it, and each block is run through
 * PrintLine as a small text part of its own. The boxes and printed extents of the notes then
 * decide whether the line number has room. In device output the column's lowest occupied y and a
 * pending number stay in the text status between calls, so lines must come in page order.
 */
#include "layout/MarginColumn.h"

#include "core/format/TAbsatz.h"
#include "core/format/TMargin.h"
#include "core/formatpart/TLineNumbers.h"
#include "core/markup/TCaretZeile.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/NumberFormatting.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/maintext/THdlFile.h"
#include "layout/PrintLine.h"
#include "layout/classic/TClassicLineSupport.h"

#include <QString>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace ClassicLineSupport;

namespace {

// A note's text is read from at most this many bytes.
constexpr int32_t MaxNoteText = 100000;
// Margin lines of one note or number: a guard against a part that does not
// advance.
constexpr int32_t MaxMarginLines = 1000;
// Marks a y that has not been set, so that 0 and negative positions stay usable as real ones.
constexpr int32_t Undefined = INT32_MIN;

struct TNote {
    TMargin Mrg;
    QByteArray Text;
};

// The notes of one column in print order, and the separator of the note
// that opened the part, which stands between them.
struct TNotePart {
    std::vector<TNote> Notes;
    QByteArray Sep;
};

// Stand-in for the document layer's reading of a margin tag: N is the
// position of its letter.
TMargin ReadMarginData(TDCFile& f, int32_t N, TDateiFormatBasic& format)
{
    // Undefined from the start, so that a tag without readable parameters leaves its fields open
    // for CollectNotes to fill from the side's format.
    TMargin mrg;
    mrg.Undefine();
    QByteArray params;
    if (GetParams(f, N, char(f.GetChar(N)), params))
        mrg.FromString(params, nullptr, &format);
    return mrg;
}

// A position is inside a command when the last "{Q" before it lies after the last "\Q}". Without
// an opening it is outside.
bool InsideCommand(TDCFile& f, int32_t pos)
{
    const int32_t open = f.SearchBack(pos, "{Q");
    return open >= 0 && f.SearchBack(pos, "\\Q}") < open;
}

// The marked-up text of the note whose tag's letter is at N.
QByteArray NoteText(TDCFile& f, int32_t N, char letter)
{
    // The text starts one past the end of the parameters and stops one before the closing tag:
    // with start 10 and the closing tag at 15, the range asked for is 11 to 14. A tag without
    // either end gives an empty text, but its note still takes part in the grouping.
    const int32_t start = ParamsEnd(f, N + 1);
    if (start < 0)
        return QByteArray();
    const char closing[] = {'\\', letter, '}', 0};
    const int32_t end = f.Search(start + 1, closing);
    if (end < 0)
        return QByteArray();
    return f.GetAnsiString(start + 1, std::min(end, start + 1 + MaxNoteText) - 1);
}

// The indents are not compared: notes that differ only there share a block and are set in the
// format of its first note.
bool SameColumn(const TAbsatzTeil& a, const TAbsatzTeil& b)
{
    return a.VonRand == b.VonRand && a.Breite == b.Breite && a.Align == b.Align;
}

// Positive hierarchies run ascending, equal ones in arrival order, before
// notes without one.
void Insert(TNotePart& part, TNote note)
{
    // Starting from the end puts notes without a positive hierarchy last. The strict comparison
    // keeps equal ones in arrival order: 2, 0, 1, 2 become 1, 2, 2, 0.
    auto at = part.Notes.end();
    if (note.Mrg.Hierarchy > 0 && note.Mrg.Hierarchy != FormatAlgebra::NotSetInt)
        at = std::find_if(part.Notes.begin(), part.Notes.end(), [&](const TNote& n) {
            return n.Mrg.Hierarchy > note.Mrg.Hierarchy || n.Mrg.Hierarchy <= 0 ||
                   n.Mrg.Hierarchy == FormatAlgebra::NotSetInt;
        });
    part.Notes.insert(at, std::move(note));
}

// A note belongs to the line in which its tag opens, even if its text runs past endPos. Tags
// inside a command area are passed over.
std::vector<TNotePart> CollectNotes(TDCFile& f, int32_t start, int32_t endPos, char letter,
                                    TDateiFormatBasic& format, const TAbsatzTeil& marginTeil)
{
    std::vector<TNotePart> parts;
    if (start < 0)
        return parts;
    const char tag[] = {'{', letter, 0};
    for (int32_t p = f.Search(start, tag); p >= 0 && p <= endPos; p = f.Search(p + 2, tag)) {
        if (InsideCommand(f, p))
            continue;
        TNote note{ReadMarginData(f, p + 1, format), NoteText(f, p + 1, letter)};
        // Must come before the grouping, which compares these fields: a note that names no column
        // of its own counts as standing in the side's column.
        note.Mrg.Absatz.NoUndefined(marginTeil);
        // Only the arriving note needs a hierarchy to join. It goes to the first part of its
        // column, even one opened by a note without a hierarchy; a note without one always opens a
        // new part.
        const bool hierarchy = note.Mrg.Hierarchy != FormatAlgebra::NotSetInt;
        auto part = std::find_if(parts.begin(), parts.end(), [&](const TNotePart& np) {
            return hierarchy && SameColumn(np.Notes.front().Mrg.Absatz, note.Mrg.Absatz);
        });
        if (part == parts.end()) {
            // The separator is fixed here and stays, even if a note of lower hierarchy is later
            // put in front of the one that opened the part.
            parts.push_back(TNotePart{{}, note.Mrg.IsSepSet() ? note.Mrg.SepText().toUtf8() : QByteArray()});
            part = parts.end() - 1;
        }
        Insert(*part, std::move(note));
    }
    return parts;
}

QByteArray JoinedText(const TNotePart& part)
{
    QByteArray text;
    for (size_t i = 0; i < part.Notes.size(); ++i)
        text += (i == 0 ? QByteArray() : part.Sep) + part.Notes[i].Text;
    return text;
}

// The box of a column on the page, tenths of a millimetre.
struct TSpan {
    int32_t L = 0, R = 0;
};

// The sign of xOffset tells the side: a negative one mirrors the column to the left. With VonRand
// 50 and Breite 200, an offset of 1000 gives 1050 to 1250, and -1000 gives 750 to 950. Clamping
// comes before abs, which would overflow on INT32_MIN.
TSpan ColumnBox(const TAbsatzTeil& a, int32_t xOffset)
{
    const int32_t offset = std::abs(std::clamp(xOffset, -MaxTmm, MaxTmm));
    const int32_t vonRand = TmmField(a.VonRand), breite = TmmField(a.Breite);
    if (xOffset < 0)
        return {offset - vonRand - breite, offset - vonRand};
    return {offset + vonRand, offset + vonRand + breite};
}

// The text span starts inverted, so that the first caret entry sets both ends. It means nothing
// until Any is true.
struct TPrinted {
    int32_t Y = Undefined;  // the bottom of the text printed, fine units
    bool Any = false;
    TSpan Text{INT32_MAX, INT32_MIN};  // fine units
};

// Sets a block of margin text in its own column, from y down, never above
// the column's occupied y.
class TMarginSetter {
public:
    TMarginSetter(TDeviceContext& dc, TDateiFormatBasic& format, int32_t modus, int32_t xOffset, uint32_t flags)
        : FDC(dc), FFormat(format), FModus(modus), FXOffset(xOffset), FFlags(flags)
    {
    }

    TPrinted Print(const QByteArray& text, const TAbsatzTeil& teil, int32_t y, int32_t occupiedY)
    {
        TPrinted out;
        const std::unique_ptr<TDCFile> part = TDCFile::CreateVirtual(nullptr, text.constData());
        TAbsatz absatz;
        absatz.A[0] = teil;
        // Parts 1 and 2 are the inner and outer margin parts. Their lines setting is cleared so
        // that the margin text does not take over the numbering setting of the format it is set
        // in.
        for (int k = 1; k <= 2; ++k) {
            absatz.A[k] = teil;
            absatz.A[k].SetMarginNrLines(0);
        }
        TTextStatus ts;
        ts.ActPos = 1;
        ts.PosLastSchr = ts.PosBerSchr = -1;
        ts.Absatz = true;
        // Moves the block down below what already stands in the column: a wanted y of 5000 with
        // 6200 occupied starts at 6200.
        ts.YZeile = occupiedY != Undefined ? std::max(y, occupiedY) : y;
        const int32_t width = TmmToFine(TmmField(teil.Breite));
        // The first line is set whatever the text's length; after that the loop follows
        // PrintLine's end condition.
        for (int32_t n = 0; n < MaxMarginLines && (n == 0 || ts.ActPos <= part->PosLast() - 5); ++n) {
            const int32_t start = ts.ActPos;
            TCaretZeile caret;
            TLineResult r;
            // The MarginColumn flag keeps PrintLine from printing margin columns beside these
            // lines too, which would lead back here. Bit 16 is a result bit for automatic
            // hyphenation and is not handed on from the main line.
            PrintLine(FDC, *part, FFormat, absatz, ts, width, FModus, FXOffset, &caret,
                      (FFlags & ~uint32_t(16)) | PrintFlags::MarginColumn, nullptr, r);
            ts.YZeile = ClampToInt(int64_t(ts.YZeile) + r.H);
            // Only a line with caret entries moves the bottom, so blank lines at the end of a note
            // do not occupy the column.
            if (Extend(out, caret)) {
                out.Any = true;
                out.Y = ts.YZeile;
            }
            if (ts.ActPos <= start)
                break;
        }
        return out;
    }

private:
    // Widens the printed text by a line's caret entries; false when the line
    // is only white space.
    static bool Extend(TPrinted& out, const TCaretZeile& caret)
    {
        bool any = false;
        // Entries count from 1 to N; the size check keeps the index inside the vector if N is
        // larger. Either of FX1 and FX2 may be the greater.
        for (int32_t i = 1; i <= caret.N && i < int32_t(caret.Pos.size()); ++i) {
            const TCaretPos& p = caret.Pos[size_t(i)];
            out.Text.L = std::min({out.Text.L, p.FX1, p.FX2});
            out.Text.R = std::max({out.Text.R, p.FX1, p.FX2});
            any = true;
        }
        return any;
    }

    TDeviceContext& FDC;
    TDateiFormatBasic& FFormat;
    int32_t FModus;
    int32_t FXOffset;
    uint32_t FFlags;
};

// A note blocks the number column when their boxes overlap and its text
// comes within its minimum distance of the number column on both sides.
bool Collides(const TMargin& note, const TPrinted& printed, const TAbsatzTeil& numberTeil, int32_t xOffset)
{
    // Also keeps the inverted span of an empty print out of the arithmetic below.
    if (!printed.Any)
        return false;
    const TSpan box = ColumnBox(numberTeil, xOffset);
    const TSpan noteBox = ColumnBox(note.Absatz, xOffset);
    // Two texts set in the very same column would always have overlapping boxes, so there the Left
    // and Right fields decide instead.
    bool overlap;
    if (note.Absatz.VonRand == numberTeil.VonRand && note.Absatz.Breite == numberTeil.Breite)
        overlap = TmmField(note.Absatz.Left) < TmmField(numberTeil.Right) &&
                  TmmField(numberTeil.Left) < TmmField(note.Absatz.Right);
    else
        overlap = noteBox.L < box.R && box.L < noteBox.R;
    if (!overlap)
        return false;
    // An unset or negative distance counts as 0.
    const int32_t d = std::max(0, SetOr0(note.MinDistance));
    const int32_t textL = FineToTmm(printed.Text.L), textR = FineToTmm(printed.Text.R);
    // With a number box of 100 to 200 and a distance of 20, text starting at 215 collides, as 15
    // is below 20, while text starting at 220 does not.
    return box.L - textR < d && textL - box.R < d;
}

// The margin's baseline settles near the main line's.
int32_t StartY(const TMarginLine& line, const TAbsatzTeil& teil)
{
    // Without a space before of its own, the margin text moves by 80 percent of the difference in
    // line spacing, roughly where a baseline lies in its line: 4000 for the main line and 3000 for
    // the margin give 800 down. A larger margin spacing moves it up. A set AbstVor replaces this
    // adjustment.
    int32_t y = line.Top + line.SpaceBefore;
    if (SetOr0(teil.AbstVor) == 0)
        y += (line.Zeile - DeciPtToFine(std::abs(DeciPtField(teil.Zeile)))) * 80 / 100;
    else
        y += DeciPtToFine(DeciPtField(teil.AbstVor));
    return y;
}

struct TNumbering {
    int32_t N = 0;
    int32_t Interval = 0;
    int32_t Padding = 0;
    uint8_t Style = 0;
};

// Text that is not a whole number gives 0, which the caller takes as no numbering.
int32_t IntervalOf(const QByteArray& wieOft)
{
    bool ok = false;
    const int32_t v = wieOft.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The number the line may get and how it is counted and shown; N 0 when
// the side numbers nothing.
TNumbering Numbering(const TAbsatzTeil& marginTeil, const TTextStatus& ts, TDateiFormatBasic& format,
                     const TLineNumbers* lineNumbers)
{
    TNumbering out;
    const auto* doc = dynamic_cast<TDateiFormat*>(&format);
    const uint8_t docStyle = doc != nullptr ? uint8_t(doc->LineNumbers.NrTyp) : 0;
    const uint8_t chapterStyle = uint8_t(std::clamp(ts.Chapter.EffNrTyp(), 0, 255));
    const int32_t lines = marginTeil.MarginNr == FormatAlgebra::NotSetInt ? 0 : marginTeil.MarginNrLines();
    // A paragraph's own setting overrides the document's numbering altogether: 1, 5 and 6 leave N
    // at 0, so the line gets no number even if the document numbers this side.
    if (lines != 0) {
        out.Interval = marginTeil.MarginNrLineNr();
        out.Padding = marginTeil.MarginNrLeadingSpaces();
        out.Style = docStyle;
        switch (lines) {
        case 1:
        case 5:
        case 6: out.N = 0; break;
        case 3:
            out.N = ts.nKZeile;
            out.Style = chapterStyle;
            break;
        case 4: out.N = ts.nSZeile; break;
        default: out.N = ts.nPZeile;
        }
        return out;
    }
    if (lineNumbers == nullptr)
        return out;
    out.Interval = IntervalOf(lineNumbers->WieOft);
    // The length of the untrimmed text is the padding: two spaces and a 5 mean every fifth line,
    // filled up to three characters.
    out.Padding = int32_t(lineNumbers->WieOft.size());
    out.Style = docStyle;
    switch (lineNumbers->Art) {
    case TLineNumbers::lnPage: out.N = ts.nPZeile; break;
    case TLineNumbers::lnChapter:
        out.N = ts.nKZeile;
        out.Style = chapterStyle;
        break;
    case TLineNumbers::lnColumn: out.N = ts.nSZeile; break;
    default: out.N = 0;
    }
    return out;
}

// Pads with figure spaces (U+2007), which are as wide as a digit, so that numbers line up: 15 with
// a padding of 3 gets one. The markup for right-to-left fonts is added afterwards and does not
// count towards the length.
QByteArray NumberText(const TNumbering& n, const TAbsatzTeil& marginTeil)
{
    QString text = FormatNumber(n.N, n.Style);
    const int32_t padding = std::clamp(n.Padding, 0, 64);
    while (text.size() < padding)
        text.prepend(QChar(0x2007));
    QByteArray marked = text.toUtf8();
    if (marginTeil.Schrift.SchriftIsRTL())
        marked = "{Fr-\\" + marked + "\\F}";
    return marked;
}

}  // namespace

void PrintMarginColumn(TDeviceContext& DC, TDCFile& F, int32_t MarginStart, int32_t EndPos, char Letter,
                       TDateiFormatBasic& Format, const TAbsatzTeil& MarginTeil, TTextStatus& TS,
                       int32_t AnsichtModus, int32_t XOffset, uint32_t Flags, const TMarginLine& Line,
                       const TLineNumbers* LineNumbers)
{
    if (AnsichtModus == Ansicht::Edit || (AnsichtModus == Ansicht::MadeUp && dynamic_cast<TAppNotFile*>(&F)))
        return;
    const bool device = Ansicht::IsDeviceOutput(AnsichtModus);
    // Screen views work on a throwaway status, so laying out a line there neither shifts later
    // notes nor leaves a number pending in TS.
    TMarginStatus scratch{Undefined, false};
    TMarginStatus& column = device ? (Letter == 'I' ? TS.MrgI : TS.MrgO) : scratch;
    const auto* doc = dynamic_cast<TDateiFormat*>(&Format);
    TMarginStatus noteScratch{Undefined, false};
    // Without ShiftMargins the notes' bottoms are not carried to later lines; they only push down
    // further blocks of this same line.
    TMarginStatus& noteState = doc != nullptr && doc->ShiftMargins ? column : noteScratch;

    TMarginSetter setter(DC, Format, AnsichtModus, XOffset, Flags);
    bool occupied = false;
    for (const TNotePart& part : CollectNotes(F, MarginStart, EndPos, Letter, Format, MarginTeil)) {
        const TAbsatzTeil& teil = part.Notes.front().Mrg.Absatz;
        // Printing works on a copy, which is kept only if the block collides with the number
        // column. A block standing clear of it neither pushes others down nor holds back the
        // number.
        TMarginStatus copy = noteState;
        const TPrinted printed = setter.Print(JoinedText(part), teil, StartY(Line, teil), copy.Y);
        if (printed.Any)
            copy.Y = copy.Y == Undefined ? printed.Y : std::max(copy.Y, printed.Y);
        if (Collides(part.Notes.front().Mrg, printed, MarginTeil, XOffset)) {
            occupied = true;
            noteState = copy;
        }
    }
    if (dynamic_cast<THdlFile*>(&F) != nullptr)
        return;
    const TNumbering n = Numbering(MarginTeil, TS, Format, LineNumbers);
    // An interval below 1 gives no numbers: nothing is a multiple of it.
    if (n.N <= 0 || n.Interval < 1)
        return;
    // A number held back earlier may be given on a line that is not a multiple, and then shows
    // that line's own count.
    if (n.N % n.Interval != 0 && !(column.ShiftLine && n.N >= n.Interval))
        return;
    const int32_t top = Line.Top + Line.SpaceBefore;
    if (occupied || (column.Y != Undefined && column.Y > top)) {
        const int32_t shift = LineNumbers != nullptr ? LineNumbers->Shift : 0;
        column.ShiftLine = n.N % n.Interval < shift;
        return;
    }
    // The column is known to be free here, so no occupied y is passed; the number's own bottom is
    // not recorded.
    setter.Print(NumberText(n, MarginTeil), MarginTeil, StartY(Line, MarginTeil), Undefined);
    column.ShiftLine = false;
}
