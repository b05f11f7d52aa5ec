#include "core/markup/TTextFlags.h"
#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/maintext/TEntryTargetWindow.h"
#include "editor/maintext/TMarkInsertion.h"
#include "editor/maintext/TTxtWnd.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QChar>

#include <exception>

namespace {

constexpr uint32_t SelfClosingMs = 5000;

// The margins and the command level are the areas a reference may not
// leave; an inner area inside them counts as theirs.
uint8_t ReferenceArea(const TTextFlags& F)
{
    for (int32_t n = 0; n < F.LevelCount(); ++n) {
        const uint8_t kind = F.GetLevel(n);
        if (kind == TTextFlags::KindInnerMargin || kind == TTextFlags::KindOuterMargin ||
            kind == TTextFlags::KindCommand)
            return kind;
    }
    return TTextFlags::KindText;
}

QByteArray EmptyMark(const QByteArray& params)
{
    return "{ " + params + "\\\\ }";
}

// The first mark of part letter+nr from N to M ("{ A1" but not "{ A12"),
// its "{"; -1 when none.
int32_t FindPartMark(TTxtFile& T, const QByteArray& head, int32_t N, int32_t M)
{
    for (int32_t p = T.SearchUntil(N, M, head.constData()); p >= 0 && p <= M;
         p = T.SearchUntil(p + 1, M, head.constData())) {
        const char next = char(T.GetChar(p + int32_t(head.size())));
        if (next < '0' || next > '9')
            return p;
    }
    return -1;
}

}  // namespace

bool TTxtWnd::NewAppNotReference(bool Single, int32_t Nr, int32_t AppOrNot)
{
    TDatei* D = Document();
    if (D == nullptr || D->Format == nullptr)
        return false;
    TDateiFormat& format = *D->Format;
    int32_t N = 0, M = 0;
    CaretMarkToNM(N, M);
    const bool selected = M >= 0;
    if (!selected)
        M = N;

    const int32_t nr = TargetPart(Nr, AppOrNot);
    const int32_t count = AppOrNot == 1 ? format.nApp() : format.nNot();
    if (nr < 1 || nr > count) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    TAppNotFile* part = AppOrNot == 1 ? static_cast<TAppNotFile*>(format.AppFile(nr)) : format.NotFile(nr);
    if (part == nullptr || part->ReadOnly)
        return false;
    const bool footnotes = part->FootnoteStyle >= 1 && part->FootnoteStyle <= 3;
    if (!Single && !footnotes) {
        TrimWhiteSpace(N, M);
        if (!RangeAllowed(N, M)) {
            ResMessageBox(91, 92, MsgBox::IconWarning);
            return false;
        }
    }

    TTxtFile& T = Text();
    const char letter = AppOrNot == 1 ? 'A' : 'N';
    if (!Single && footnotes) {
        // A mark that cannot be inserted leaves the entries unshifted; the
        // user learns why, and what did change stays one undo step.
        bool changed = false;
        T.SetChangeWatch(changed);
        bool done = false;
        try {
            done = part->FootnoteStyle == 1 ? SingleFootnote(*part, letter, N, M, selected)
                                            : FramedFootnote(*part, letter, N, M, selected);
        } catch (const std::exception& e) {
            TAppContext::Current().UI().MessageBox(QString::fromUtf8(e.what()), LoadStr(480), MsgBox::IconError);
        }
        T.RemoveChangeWatch(changed);
        return done || changed;
    }

    // A word followed by a footnote mark is cited by the word after the mark.
    int32_t W1 = T.Pos2Wort(N);
    const bool raised = T.Wort2RefWort(N, W1);
    int32_t W2 = W1;
    if (N != M) {
        W2 = T.Pos2Wort(M);
        if (raised)
            T.Wort2RefWort(M, W2);
    }
    if (Single) {
        TEntryTargetWindow::Current().NewCrossRef(*part, W1, W2);
        return false;
    }
    TEntryTargetWindow::Current().NewReference(*part, W1, W2, raised ? 3 : -1);
    return true;
}

// Unicode white space at the ends of the range is not part of the cited
// words.
void TTxtWnd::TrimWhiteSpace(int32_t& N, int32_t& M)
{
    TTxtFile& T = Text();
    while (N < M && QChar::isSpace(T.GetNextWideChar(N))) {
        const int32_t next = T.Right(N);
        if (next <= N)
            break;
        N = std::min(next, M);
    }
    while (M > N && QChar::isSpace(T.GetPreviousWideChar(M))) {
        const int32_t previous = T.Left(M);
        if (previous >= M)
            break;
        M = std::max(previous, N);
    }
}

// A reference may cross from text into a margin only within one word, and
// may stay within one margin note.
bool TTxtWnd::RangeAllowed(int32_t N, int32_t M)
{
    TTxtFile& T = Text();
    const TTextFlags F1 = T.Pos2Flag(T.Pos2RightChar(N));
    const TTextFlags F2 = T.Pos2Flag(T.Pos2LeftPos(M));
    const bool normal1 = ReferenceArea(F1) == TTextFlags::KindText;
    const bool normal2 = ReferenceArea(F2) == TTextFlags::KindText;
    if (normal1 && normal2)
        return true;
    if (F1.Equals(F2) && F1.IsBereichText())
        return true;
    int32_t Ws = 0, We = 0;
    T.Wort2Pos(T.Pos2Wort(N), Ws, We);
    const bool leavesWord = N < Ws || M > We;
    return !((!normal1 && !normal2) || leavesWord);
}

// Style 1: one mark in the text carries the footnote. A selection names
// the mark it holds; otherwise a new mark goes to the caret.
bool TTxtWnd::SingleFootnote(TAppNotFile& part, char letter, int32_t N, int32_t M, bool selected)
{
    TTxtFile& T = Text();
    const QByteArray head = "{ " + QByteArray(1, letter) + QByteArray::number(part.Nr);
    bool changed = false;
    if (selected) {
        const int32_t at = FindPartMark(T, head, N, M);
        if (at < 0) {
            TAppContext::Current().UI().TimeOutBox(LoadStr(481), LoadStr(480), MsgBox::IconInformation,
                                                    SelfClosingMs);
            return false;
        }
        const int32_t W = T.Pos2Wort(at + 3);
        TEntryTargetWindow::Current().NewReference(part, W, W, -1);
        changed = true;
    } else if (!T.ReadOnly) {
        TMarkInsertion marks(*Document(), T);
        const int32_t at = marks.Insert(N, EmptyMark(head.mid(2)));
        T.UpdateFootnote(at + 1, nullptr);
        const int32_t W = T.Pos2Wort(at + 3);
        TEntryTargetWindow::Current().NewReference(part, W, W, -1);
        changed = true;
    }
    if (changed)
        T.RefreshFootnotes(N, part);
    return changed;
}

// Styles 2 and 3: marks at both ends of the cited range, the end one a
// back reference to the start (2) or a second mark of the part (3).
bool TTxtWnd::FramedFootnote(TAppNotFile& part, char letter, int32_t N, int32_t M, bool selected)
{
    TTxtFile& T = Text();
    if (T.ReadOnly)
        return false;
    const QByteArray params = QByteArray(1, letter) + QByteArray::number(part.Nr);
    TMarkInsertion marks(*Document(), T);
    int32_t S = N;
    int32_t E = selected ? M : -1;
    int32_t W2 = -1;
    QByteArray id;
    if (E > 0) {
        id = NewUniqueIdStr();
        E = marks.Insert(E, EmptyMark(part.FootnoteStyle == 2 ? "R|D" + id : params));
        // The start mark, inserted next, moves the end mark's word by two.
        W2 = T.Pos2Wort(E + 3) + 2;
    }
    T.SetMark(E);
    try {
        S = marks.Insert(S, EmptyMark(part.FootnoteStyle == 2 && E > 0 ? params + "|D" + id : params));
        T.UpdateFootnote(S + 1, nullptr);
        if (E > 0)
            T.UpdateFootnote(E + 1, nullptr);
    } catch (...) {
        T.ReleaseMark(E);
        throw;
    }
    T.ReleaseMark(E);
    const int32_t W = T.Pos2Wort(S + 3);
    TEntryTargetWindow::Current().NewReference(part, W, E > 0 ? W2 : W, -1);
    T.RefreshFootnotes(S, part);
    return true;
}
