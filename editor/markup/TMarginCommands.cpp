#include "editor/markup/TMarginCommands.h"

#include "core/GeneralProcs.h"
#include "document/text/part/TDCFile.h"
#include "editor/intext/TTOTAreas.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QList>

namespace MarginCommands {

namespace {

// The area letters that normal text dissolves, in the order their tags
// are put back around the selection.
constexpr char Dissolved[] = {'I', 'O', 'C', 'Q'};

bool IsDissolvedLetter(char c)
{
    return c == 'I' || c == 'O' || c == 'C' || c == 'Q';
}

// The empty note: the marker byte 29 and a paragraph end.
QByteArray EmptyNote(char letter)
{
    return QByteArray("{") + letter + "\\" + char(29) + "\r\n\\" + letter + "}";
}

// Margin text may stand only where the range neither leaves nor enters an
// area, and only in plain text, a chapter identifier or a command.
bool AllowsMargin(TDCFile& F, int32_t N, int32_t M)
{
    const uint16_t kinds = TTextFlags::KindSet(TTextFlags::KindChapter, TTextFlags::KindCommand);
    return F.IsWithinFlag(N, M, kinds, kinds);
}

// A character-format span open at the caret is closed before the note and
// opened again after it, so that the note does not take its format.
QByteArray NoteAtCaret(TDCFile& F, int32_t caret, char letter)
{
    QByteArray note = EmptyNote(letter);
    const int32_t span = F.Pos2LastSchrift(caret);
    if (span < 1)
        return note;
    const int32_t backslash = F.Search(span, "\\");
    if (backslash < 0)
        return note;
    return "\\F}" + note + F.GetAnsiString(span - 1, backslash);
}

void Beep()
{
    TAppContext::Current().UI().Beep();
}

// The opening tag of the area of letter open at A: from the last "{" +
// letter before A through its first "\".
QByteArray OpeningTagBefore(TDCFile& F, int32_t A, char letter)
{
    const char pattern[3] = {'{', letter, 0};
    const int32_t open = A > 0 ? F.SearchBack(A - 1, pattern) : -1;
    const int32_t backslash = open < 0 ? -1 : F.Search(open, "\\");
    return backslash < 0 ? QByteArray() : F.GetAnsiString(open, backslash);
}

// The area tags of the dissolved kinds inside N..M-1 go, from the end.
void RemoveTagsBetween(TDChild& W, int32_t N, int32_t M)
{
    TDCFile& F = W.Part();
    for (int32_t p = M - 1; p >= N; --p) {
        const char c = char(F.GetChar(p));
        if (c == '}' && p >= 2 && IsDissolvedLetter(char(F.GetChar(p - 1))) && F.GetChar(p - 2) == '\\') {
            W.Insert(p - 3, p + 1, "");
            p -= 2;
        } else if (c == '{' && IsDissolvedLetter(char(F.GetChar(p + 1)))) {
            const int32_t backslash = F.Search(p, "\\");
            if (backslash >= 0)
                W.Insert(p - 1, backslash + 1, "");
        }
    }
}

bool DissolveSelection(TDChild& W, int32_t N, int32_t M)
{
    TDCFile& F = W.Part();
    bool changed = false;
    F.SetChangeWatch(changed);
    ++F.WindowUpdate;
    const TTextFlags atM = F.Pos2Flag(M);
    for (const char letter : Dissolved)
        if (atM.HasFlag(letter)) {
            const QByteArray tag = OpeningTagBefore(F, M, letter);
            if (!tag.isEmpty())
                W.Insert(M - 1, M, tag.constData());
        }
    RemoveTagsBetween(W, N, M);
    const TTextFlags atN = F.Pos2Flag(N);
    for (const char letter : Dissolved)
        if (atN.HasFlag(letter)) {
            const char closing[4] = {'\\', letter, '}', 0};
            W.Insert(N - 1, N, closing);
        }
    F.RemoveChangeWatch(changed);
    --F.WindowUpdate;
    W.Update1(-1);
    return changed;
}

struct TObjectKind {
    QList<QByteArray> Tags;
    const TTextObjectClass* Class;
};

TObjectKind KindOf(int32_t ItemID)
{
    switch (ItemID) {
    case DeleteMargins: return {{"{I", "{O"}, &TTOTMargin::StaticClass()};
    case DeleteCommands: return {{"{Q"}, &TTOTCommand::StaticClass()};
    default: return {{"{C"}, &TTOTChapter::StaticClass()};
    }
}

// The object of the kind whose tag is at A (AtTag) or that A lies in,
// deleted with its content.
bool DeleteObjectAt(TDCFile& F, const TTextObjectClass& kind, int32_t A, bool AtTag)
{
    std::unique_ptr<TTextObject> object;
    try {
        object = AtTag ? kind.Create(&F, A) : kind.Get(F, A, A + 1);
    } catch (const ESilentAbort&) {
        return false;
    }
    if (!object || &object->Class() != &kind)
        return false;
    object->Delete();
    return true;
}

}  // namespace

bool InsertMargin(TDChild& W, int32_t& N, int32_t M, TTextFlags& Flg, int32_t ItemID)
{
    TDCFile& F = W.Part();
    if (M >= 0)
        OrderRange(N, M);
    if (!AllowsMargin(F, N, M)) {
        Beep();
        return false;
    }
    const char letter = ItemID == OuterMargin ? 'O' : 'I';
    if (M < 0) {
        const int32_t caret = W.GetPosCaret();
        const QByteArray note = NoteAtCaret(F, caret, letter);
        N = F.Left(N, &Flg);
        W.Insert(caret - 1, caret, note.constData());
        N = F.Right(F.Right(N, &Flg), &Flg);
        return true;
    }
    const bool wasCaret = N == W.GetPosCaret();
    ++F.WindowUpdate;
    const char closing[4] = {'\\', letter, '}', 0};
    const char opening[4] = {'{', letter, '\\', 0};
    W.Insert(M - 1, M, closing);
    W.Insert(N - 1, N, opening);
    if (wasCaret)
        N = W.GetPosCaret();
    --F.WindowUpdate;
    W.Update1(-1);
    return true;
}

bool InsertMarginAtCaret(TDChild& W, int32_t ItemID)
{
    int32_t n = W.GetPosCaret();
    TTextFlags flags = W.TextFlagAtCaret();
    if (!InsertMargin(W, n, W.GetPosMark(), flags, ItemID))
        return false;
    W.SetCaretActPos(n);
    W.SetCaretToActPos(true, false);
    W.CaretShow();
    return true;
}

bool NormalText(TDChild& W, int32_t N, int32_t M)
{
    TDCFile& F = W.Part();
    if (M >= 0)
        OrderRange(N, M);
    if (M >= 0 || F.Pos2Flag(N).IsNormalizableText()) {
        std::unique_ptr<TTextObject> object = TWindowTextOps::Current().ObjectAtSelection(W);
        if (object && object->IsNormalisable()) {
            object->MakeNormalText();
            return true;
        }
    }
    return M >= 0 && DissolveSelection(W, N, M);
}

bool DeleteTextObjects(TDChild& W, int32_t ItemID)
{
    TDCFile& F = W.Part();
    const TObjectKind kind = KindOf(ItemID);
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    bool deleted = false;
    if (m >= 0)
        F.SearchAndDo(n, m, kind.Tags,
                      [&](TDCFile& part, int32_t at, void*) { deleted = DeleteObjectAt(part, *kind.Class, at, true) || deleted; },
                      nullptr);
    deleted = DeleteObjectAt(F, *kind.Class, n, false) || deleted;
    return deleted;
}

}  // namespace MarginCommands
