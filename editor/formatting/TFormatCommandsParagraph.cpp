/*
 * Applies alignment, spacing, whole paragraph formats and templates to the caret's paragraph or to
 * the selected ones. Attribute commands build a TAbsatz holding just the changed value and pass it
 * through WriteParagraphFormat to ChangeAbsatz, while SetParagraphTemplate builds new tag text for
 * each paragraph. Both loops walk from the last paragraph to the first, because a rewritten tag
 * changes the text length and would shift positions behind it. During a loop TParagraphRun holds
 * the window updates; Update1 follows once it has ended.
 */
#include "editor/formatting/TFormatCommands.h"

#include "core/GeneralProcs.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"

#include <algorithm>

namespace {

// The letters of the justified alignments.
bool IsJustifiedLetter(char c)
{
    return c == 'A' || c == 'B' || c == 'D' || c == 'J' || c == 'P' || c == 'S';
}

// Justify exchanges each alignment with its justified twin.
char ExchangedLetter(char c, char partDefault)
{
    // Each pair works in both directions: 'S' gives 'R' and 'R' gives 'S'. 'A' counts as justified
    // but has no twin, so it ends at partDefault.
    static constexpr char Pairs[][2] = {{'B', 'L'}, {'C', 'D'}, {'I', 'J'}, {'O', 'P'}, {'R', 'S'}};
    for (const auto& pair : Pairs) {
        if (c == pair[0])
            return pair[1];
        if (c == pair[1])
            return pair[0];
    }
    return partDefault;
}

// A frame "{P\" + "\P}" and nothing in it.
constexpr qsizetype EmptyTagLength = 7;

// The part's gauge and window updates go back whatever way a run over
// paragraphs ends.
class TParagraphRun {
public:
    // WindowUpdate is a counter, so runs may nest; the destructor must take back exactly the one
    // added here, also when the loop is left early.
    TParagraphRun(TDChild& W, TDCFile& F) : FW(W), FF(F), FBusy(true) { ++FF.WindowUpdate; }
    ~TParagraphRun()
    {
        FW.SetAbsatzChanged(true);
        FW.Host().SetStatusGauge(0);
        --FF.WindowUpdate;
    }
    TParagraphRun(const TParagraphRun&) = delete;
    TParagraphRun& operator=(const TParagraphRun&) = delete;

private:
    TDChild& FW;
    TDCFile& FF;
    TBusyGuard FBusy;
};

}  // namespace

char AlignmentAfterCommand(int32_t id, char current, char partDefault, int32_t LParam)
{
    // Changing the side keeps the justified state: command 113 turns 'J' into 'S', but 'L' into
    // 'R'.
    const bool justified = IsJustifiedLetter(current);
    switch (id) {
    case 112: return justified ? 'B' : 'L';
    case 113: return justified ? 'S' : 'R';
    case 114: return justified ? 'D' : 'C';
    case 115: return LParam == 2 ? 'A' : ExchangedLetter(current, partDefault);
    default: return partDefault;
    }
}

void TFormatCommands::ChangeParagraphAttribute(int32_t id, int32_t LParam)
{
    TAbsatz current;
    // The caret's paragraph alone decides the new alignment, which then goes to the whole
    // selection, even where the other paragraphs are aligned differently.
    F.Pos2AbsatzFormat(W.GetPosCaret(), current);
    // Starts out blank, so that the paragraphs keep the attributes this command does not set.
    TAbsatz na;
    TAbsatzTeil& part = na.A[0];
    if (id >= 112 && id <= 117)
        part.Align = AlignmentAfterCommand(id, current.A[0].Align, F.Ab.A[0].Align, LParam);
    switch (id) {
    case 128: part.Schrift.SetFontStyle(TSchrift::fsRTL, (LParam & 0xFF) != 0); break;
    case 135: part.Zeile = LParam; break;
    case 136: part.AbstVor = LParam; break;
    case 137: part.AbstNach = LParam; break;
    case 138: part.AbsNichtTrennen = uint8_t(LParam & 0xFF); break;
    case 139: part.ZeilenNichtTrennen = uint8_t(LParam & 0xFF); break;
    default: break;
    }
    W.SetAbsatzChanged(true);
    WriteParagraphFormat(na);
}

void TFormatCommands::ApplyParagraphFormat(const TAbsatz& Arg)
{
    TAbsatz na;
    // The argument carries its values in part 0; they move to the part that belongs to the caret's
    // area, and the remaining parts stay undefined.
    na.A[AreaToAbsatzPart(W.TextFlagAtCaret().Bereich())] = Arg.A[0];
    WriteParagraphFormat(na);
    W.SetAbsatzChanged(true);
}

void TFormatCommands::WriteParagraphFormat(const TAbsatz& NA)
{
    if (W.GetPosMark() < 0)
        F.ChangeAbsatzFormat(W.GetPosCaret(), NA, -1);
    else
        ChangeAbsatz(W.GetPosMark(), W.GetPosCaret(), NA, -1, false);
}

int32_t TFormatCommands::ShortenedEnd(int32_t N, int32_t M)
{
    // A selection that reaches just past a paragraph's line break should not change the following
    // paragraph. If "\r\n" lies directly left of M, the end moves in front of it, but never before
    // N.
    if (M <= N)
        return M;
    const int32_t left = F.Left(M);
    if (const int32_t crlf = F.SearchUntil(left, M - 1, "\r\n"); crlf >= 0)
        return std::max(crlf - 1, N);
    return M;
}

bool TFormatCommands::AbortConfirmed()
{
    return ResMessageBoxWnd(&W, 661, 660, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

void TFormatCommands::ChangeAbsatz(int32_t N, int32_t M, const TAbsatz& NA, int32_t TempID, bool Intern)
{
    // A format without any defined value is still worth a run if a template id of 1 or more is to
    // be set.
    if (N < 0 || M < 0 || (NA.IsUndefined(nullptr, true) && TempID < 1))
        return;
    {
        TParagraphRun run(W, F);
        if (M < N)
            std::swap(N, M);
        M = ShortenedEnd(N, M);
        TEscapePoller poller;
        for (int32_t end = F.ThisAbsatz(M); end >= 0;) {
            const int32_t start = F.AbsatzBeginn(end);  // before the tag changes the end
            F.ChangeAbsatzFormat(end, NA, TempID);
            // Progress counts backwards from M: with N = 100, M = 300 and start = 250 it is 50 *
            // 100 / 200 = 25. Taking the larger of start and N keeps it at 100 or below, and the
            // 64-bit product cannot overflow in long texts.
            if (M > N)
                W.Host().SetStatusGauge(int32_t(int64_t(M - std::max(start, N)) * 100 / (M - N)));
            if (start <= N || start <= 1)
                break;
            // Stopping ends the loop only; paragraphs already changed keep their new format.
            // Intern runs never ask.
            if (!Intern && poller.Pressed() && AbortConfirmed())
                break;
            // start - 2 steps back over the "\r\n" into the paragraph before. The check for start
            // <= 1 above ends the loop at the beginning of the text.
            end = F.ThisAbsatz(start - 2);
        }
    }
    W.Update1(-1);
}

// The tag text of paragraph template Nr for the paragraph whose tag is at
// tag (-1 none): its own differences from the old template, less what the
// new one holds, unless Shift drops them.
QByteArray TFormatCommands::TemplateTagText(int32_t tag, int32_t Nr, bool Shift)
{
    QByteArray text = Nr <= 0 ? QByteArray("{P\\|") : "{P\\P" + QByteArray::number(Nr) + "|";
    TDateiFormatBasic* format = F.DateiFormat();
    if (tag >= 0 && !Shift && D != nullptr && D->Format) {
        TAbsatz own = F.Ab;
        TParaVorl old;
        // own and both references begin with the part's default F.Ab, so the subtraction leaves
        // just what the paragraph sets beyond its template.
        F.GetAbsatz(tag, own, &old);
        TAbsatz oldReference = F.Ab;
        if (old.ID > 0)
            oldReference.Modify(D->Format->GetParagraphTemplate(old.ID), true, false);
        own.Subtract(oldReference, true);
        if (Nr > 0) {
            TAbsatz newReference = F.Ab;
            newReference.Modify(D->Format->GetParagraphTemplate(Nr), true, false);
            own.Subtract(newReference, true);
        }
        QByteArray differences;
        own.ToString(format, nullptr, 0, differences, true, false);
        // A template field of its own would contradict the new template.
        if (const qsizetype p = differences.startsWith('P') ? 0 : differences.indexOf("|P"); p >= 0) {
            // Cuts the field with one separator: "P3|x" becomes "x", and "x|P3|y" becomes "x|y".
            const qsizetype from = p == 0 ? 0 : p + 1;
            const qsizetype to = differences.indexOf('|', from);
            differences.remove(from, to < 0 ? differences.size() - from : to - from + 1);
        }
        text += differences + "|";
    }
    // Strips empty fields at the end, then closes the frame. Without template and differences
    // "{P\|" shrinks to "{P" and ends as "{P\P}", 5 characters, which counts as empty; template 5
    // alone gives "{P\P5\P}".
    while (text.endsWith('\\') || text.endsWith('|'))
        text.chop(1);
    text.replace("\\|", "\\");
    text += "\\P}";
    return text.size() < EmptyTagLength ? QByteArray() : text;
}

// Replaces the paragraph's tag (from its "{" to the paragraph's end or a
// section tag after it), or puts the text before the end.
void TFormatCommands::RewriteParagraphTag(int32_t end, const QByteArray& text)
{
    const int32_t tag = F.Pos2PosAbsatzFormat(end);
    const int32_t from = tag >= 0 ? tag : end;
    int32_t to = end;
    // A section tag between the paragraph tag and the end must survive, so the replaced range
    // stops in front of it.
    if (const int32_t section = F.SearchUntil(from, end - 1, "{S"); section >= 0)
        to = section;
    if (tag < 0) {
        if (text.isEmpty())
            return;
        W.Insert(to - 1, to, text.constData());
        return;
    }
    // Empty text is wanted here too: it removes the old tag.
    W.Insert(tag - 1, to, text.constData());
}

void TFormatCommands::SetParagraphTemplate(int32_t Nr, bool Shift)
{
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    // Without a selection the range is the caret alone, so the loop handles one paragraph and the
    // gauge, which divides by m - n, is skipped.
    if (m < 0)
        m = n;
    {
        TParagraphRun run(W, F);
        m = ShortenedEnd(n, m);
        TEscapePoller poller;
        for (int32_t end = F.ThisAbsatz(m); end >= 0;) {
            const int32_t start = F.AbsatzBeginn(end);  // before the tag changes the end
            RewriteParagraphTag(end, TemplateTagText(F.Pos2PosAbsatzFormat(end), Nr, Shift));
            if (m > n)
                W.Host().SetStatusGauge(int32_t(int64_t(m - std::max(start, n)) * 100 / (m - n)));
            if (start <= n || start <= 1)
                break;
            if (poller.Pressed() && AbortConfirmed())
                break;
            end = F.ThisAbsatz(start - 2);
        }
    }
    W.Update1(-1);
}
