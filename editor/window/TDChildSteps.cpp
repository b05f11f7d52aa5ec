#include "editor/window/TDChild.h"

#include "core/TPreferences.h"
#include "core/numbers/Units.h"
#include "core/text/PlainText.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/window/KeyCodes.h"
#include "editor/window/TDChildSeams.h"
#include "editor/toolwindows/TWindowHost.h"
#include "layout/PrintLine.h"
#include "platform/ScrollLock.h"

#include <QApplication>
#include <QChar>
#include <QCursor>
#include <algorithm>
#include <climits>

namespace {

const uint16_t HiddenKinds =
    TTextFlags::KindSet(TTextFlags::KindInnerMargin, TTextFlags::KindOuterMargin, TTextFlags::KindCommand);

bool IsWordDelimiterByte(uint8_t b)
{
    return b == ' ' || b == '\r' || b == '\t' || b == '\n' || b == 29;
}

bool IsWordSelectionDelimiterByte(uint8_t b)
{
    switch (b) {
    case 29: case ' ': case '\t': case '\r': case '\n': case '.': case ',': case ';': case ':': case '?':
    case '!': case '"': case '(': case ')': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}

constexpr uint32_t ShiftBit = 1;
constexpr uint32_t CtrlBit = 4;

}  // namespace

// ---- character steps ----

void TDChild::CaretRight()
{
    if (F == nullptr || PosCaret >= PosLast())
        return;
    TTextFlags flags = CaretFlg;
    bool changed = FAbsatzChanged;
    const int32_t next = F->Right(PosCaret, &flags, &changed);
    if (next > PosLast())
        return;
    CaretFlg = flags;
    FAbsatzChanged = changed;
    SetCaretActPos(next);
}

void TDChild::CaretLeft()
{
    if (F == nullptr || PosCaret <= PosFirst())
        return;
    const int32_t next = F->Left(PosCaret, &CaretFlg, &FAbsatzChanged);
    SetCaretActPos(std::max(next, PosFirst()));
}

// Outside the edit view margins and commands are hidden; in it a command
// whose class the show-commands choice leaves out stands as nothing.
bool TDChild::IsHidden(const TTextFlags& Flags, int32_t A) const
{
    if (AnsichtModus() != 0)
        return Flags.HasFlag(HiddenKinds);
    return Flags.HasFlag(TTextFlags::KindCommand) && CommandHidden(A);
}

// The command whose opening is the last at or before A.
bool TDChild::CommandHidden(int32_t A) const
{
    return AnsichtModus() != 0 || !IsCommandShown(*F, A);
}

bool TDChild::InHiddenText() const
{
    return IsHidden(CaretFlg, PosCaret);
}

// A hidden command shows the place after it where the place before it is:
// a visible step passes it.
bool TDChild::AfterHiddenCommand(int32_t A) const
{
    return TMarkupWalker(*F).IsCommandClosingBefore(A) && CommandHidden(A - 3);
}

void TDChild::CaretRightVisible()
{
    for (int32_t before = -1; before != PosCaret;) {
        before = PosCaret;
        CaretRight();
        if (!(PosCaret < PosLast() && (InHiddenText() || AfterHiddenCommand(PosCaret))))
            break;
    }
}

// Leaving hidden text at its start passes nothing visible yet: the walk
// goes on to the character before it.
void TDChild::CaretLeftVisible()
{
    bool passedVisible = false;
    for (int32_t before = -1; before != PosCaret;) {
        before = PosCaret;
        const bool fromHidden = InHiddenText() || AfterHiddenCommand(PosCaret);
        CaretLeft();
        const bool hidden = InHiddenText() || AfterHiddenCommand(PosCaret);
        if (!fromHidden && !hidden)
            break;
        const int32_t passed = F->Pos2RightChar(PosCaret);
        passedVisible = passedVisible || (passed < before && !IsHidden(F->Pos2Flag(passed), passed));
        if (!(PosCaret > PosFirst() && (hidden || !passedVisible)))
            break;
    }
    if (PosCaret <= PosFirst() && InHiddenText())
        CaretRightVisible();
}

// Display order in right-to-left runs comes with the typing of the window;
// until then the arrows step in text order.

// ---- word steps ----

uint8_t TDChild::CharBefore(int32_t A)
{
    if (F == nullptr || A <= PosFirst())
        return 0;
    return F->GetChar(F->LeftChar(A));
}

bool TDChild::IsWordSelectionDelimiter(int32_t A)
{
    return IsWordSelectionDelimiterByte(CharBefore(A));
}

// A command's tags bound words: a word step stops at the first it meets,
// unless it starts there and so goes on into the command or past it.
void TDChild::WordLeft()
{
    bool startsAtCommand = TMarkupWalker(*F).IsCommandClosingBefore(PosCaret);
    do {
        const int32_t before = PosCaret;
        VisualCaretLeft();
        if (PosCaret == before || (!startsAtCommand && StopAtCommandTag(before)))
            break;
        startsAtCommand = false;
        if (IsWordDelimiterByte(CharBefore(PosCaret)))
            break;
    } while (PosCaret > PosFirst());
}

void TDChild::WordRight()
{
    bool startsAtCommand = TMarkupWalker(*F).IsCommandTagAt(PosCaret);
    do {
        const int32_t before = PosCaret;
        VisualCaretRight();
        if (PosCaret == before || (!startsAtCommand && StopAtCommandTag(before)))
            break;
        startsAtCommand = false;
        if (IsWordDelimiterByte(CharBefore(PosCaret)))
            break;
    } while (PosCaret < PosLast());
    Update1(-1);
}

// A step from Before that passed a command's tag goes back to it: to the
// place after a closing or at an opening on the way left, to the place
// before the tag on the way right. A tag at Own belongs to the word.
bool TDChild::StopAtCommandTag(int32_t Before, int32_t Own)
{
    const TMarkupWalker walker(*F);
    const bool left = PosCaret < Before;
    int32_t from = left ? PosCaret : Before;
    if (from == Own)
        ++from;
    const int32_t tag = walker.CommandTagIn(from, left ? Before : PosCaret, left);
    if (tag < 0)
        return false;
    MoveCaretTo(left && walker.IsClosingAt(tag) ? tag + 3 : tag);
    return true;
}

void TDChild::MoveCaretTo(int32_t A)
{
    SetCaretActPos(A);
    CaretFlg = F->Pos2Flag(A);
    FAbsatzChanged = true;
}

void TDChild::WordLeftCaret()
{
    KeyDown(VK_LEFT, CtrlBit);
}

void TDChild::WordRightCaret()
{
    KeyDown(VK_RIGHT, CtrlBit);
}

// ---- vertical steps ----

int32_t TDChild::CaretLineIndex()
{
    if (nCaretZeile >= 1 && nCaretZeile <= FnZeilen)
        return nCaretZeile;
    return std::min(LineIndexOf(PosCaret), FnZeilen);
}

void TDChild::CaretDown()
{
    const int32_t i = CaretLineIndex();
    if (i >= FnZeilen || i + 1 >= int32_t(FZeilen.size()))
        return;
    QPoint p;
    Caret->GetPos(&p, nullptr);
    p.setY(FineToPixelY(Mapping(), FZeilen[size_t(i + 1)].YZeile) + 1);
    SetCaretToPoint(p);
}

void TDChild::CaretUp()
{
    QPoint p;
    Caret->GetPos(&p, nullptr);
    p.setY(p.y() - 1);
    if (p.y() <= 0)
        ScrollUp(true);
    SetCaretToPoint(p);
}

// ---- keys ----

bool TDChild::ReadOnlyMainText() const
{
    return F != nullptr && F->ReadOnly && WindowClass() == TWindowClass::TxtWnd;
}

bool TDChild::InExtendedSelection() const
{
    return FHost.MarkierungErweitern();
}

int32_t TDChild::KeyDown(int32_t CharCode, uint32_t ShiftState)
{
    if (F == nullptr)
        return 0;
    const bool shift = (ShiftState & ShiftBit) != 0;
    const bool ctrl = (ShiftState & CtrlBit) != 0;
    const bool writable = !F->ReadOnly;
    if (FHost.MacroRecording() && ((CharCode >= VK_PRIOR && CharCode <= VK_DOWN) || CharCode == VK_BROWSER_BACK ||
                                   CharCode == VK_BROWSER_FORWARD || CharCode == VK_DELETE))
        FHost.RecordKey(CharCode, ShiftState);
    // the control character of a Ctrl+letter shortcut is not typed
    if (ShiftState == CtrlBit && CharCode >= 'A' && CharCode <= 'Z')
        ++SkipChars();
    TDChildSeams& seams = TDChildSeams::Current();
    switch (CharCode) {
    case VK_BACK:
        if (!(ctrl && shift && writable))
            return 0;
        if (PosMark >= 0)
            SetCaretActPos(std::max(PosCaret, PosMark));
        SetMarkPos(PosCaret);
        WordLeft();
        seams.DeleteSelection(*this, true);
        return 1;
    case VK_RETURN:
        if (!(ctrl && shift && writable))
            return 0;
        seams.InsertText(*this, QByteArray(1, char(29)), true);
        return 1;
    case VK_SHIFT:
    case VK_CONTROL:
        MouseMove(QApplication::keyboardModifiers(), FClient->mapFromGlobal(QCursor::pos()));
        return 1;
    case VK_ESCAPE:
        FHost.SetMarkierungErweitern(false);
        return 1;
    case VK_SPACE:
        if (!(ctrl && shift && writable))
            return 0;
        seams.InsertText(*this, "^.", true);
        return 1;
    case VK_DELETE:
        if (!writable)
            return 0;
        if (ctrl && shift)
            DeleteWordRight();
        else
            seams.DeleteForward(*this);
        return 1;
    case VK_BROWSER_BACK:
        seams.LocationBack(*this);
        return 1;
    case VK_BROWSER_FORWARD:
        seams.LocationForward(*this);
        return 1;
    case VK_BROWSER_REFRESH:
        seams.UpdateAllDocuments();
        return 1;
    case VK_OEM_MINUS:
        if (!(ctrl && writable))
            return 0;
        if (!shift)
            seams.InsertText(*this, "^-", true);
        else if (Preferences().NonBreakingHyphen)
            seams.InsertText(*this, "^+", true);
        else
            seams.TypeChar(*this, U'-');
        return 1;
    default:
        break;
    }
    if (CharCode < VK_PRIOR || CharCode > VK_DOWN)
        return 0;
    Navigate(CharCode, shift, ctrl);
    return 1;
}

void TDChild::DeleteWordRight()
{
    if (PosMark >= 0)
        SetCaretActPos(std::min(PosCaret, PosMark));
    SetMarkPos(PosCaret);
    while (PosCaret < PosLast() && QChar::isSpace(F->GetWideChar(F->Pos2RightChar(PosCaret)))) {
        const int32_t before = PosCaret;
        CaretRight();
        if (PosCaret == before)
            break;
    }
    WordRight();
    // the delimiter passed stays; a word that ends at a command has none
    if (IsWordDelimiterByte(CharBefore(PosCaret)))
        CaretLeft();
    if (PosMark == PosCaret)
        SetMarkPos(-1);
    TDChildSeams::Current().DeleteSelection(*this, true);
}

void TDChild::Navigate(int32_t key, bool shift, bool ctrl)
{
    Caret->Suspend();
    const int32_t markBefore = PosMark;
    const bool extended = InExtendedSelection();
    if (shift || extended) {
        if (PosMark < 0) {
            SetMarkPos(PosCaret);
            Caret->BeginMark();
        }
    } else if (!(ctrl && (key == VK_UP || key == VK_DOWN))) {
        SetMarkPos(-1);
        Caret->EndMark();
        CaretFlg = F->Pos2Flag(PosCaret);
        FAbsatzChanged = true;
    }
    QPoint caretPoint;
    int32_t caretHeight = 0;
    Caret->GetPos(&caretPoint, &caretHeight);
    const int32_t lineMiddle = caretPoint.y() + caretHeight / 2;
    switch (key) {
    case VK_PRIOR:
        PageUp(true);
        break;
    case VK_NEXT:
        PageDown(true);
        break;
    case VK_END:
        if (ctrl) {
            SetCaretActPos(LastCaretPos());
            SetCaretToActPos(true, false);
        } else {
            SetCaretToPoint(QPoint(INT32_MAX, lineMiddle));
        }
        break;
    case VK_HOME:
        if (ctrl) {
            SetCaretActPos(PosFirst());
            CaretMoved(true);
        } else {
            SetCaretToPoint(QPoint(INT32_MIN, lineMiddle));
        }
        break;
    case VK_UP:
        if (ctrl) {
            // The paragraph of the character left of the caret: from a
            // paragraph's start that is the paragraph before.
            SetCaretActPos(F->Pos2LeftPos(F->AbsatzBeginn(F->Left(PosCaret))));
            SetCaretToActPos(true, false);
        } else {
            CaretUp();
            if (ScrollLockOn())
                ScrollUp(true);
        }
        PaintPending();
        break;
    case VK_DOWN:
        if (ctrl) {
            const int32_t end = F->ThisAbsatz(PosCaret);
            const int32_t next = F->Right(end);
            SetCaretActPos(next >= PosLast() ? F->Pos2LeftPos(end) : F->Pos2LeftPos(next));
            SetCaretToActPos(true, false);
        } else {
            CaretDown();
            if (CaretLineIndex() >= FnZeilen - 1 || ScrollLockOn())
                ScrollDown(true);
        }
        PaintPending();
        break;
    case VK_LEFT:
    case VK_RIGHT:
        HorizontalKey(key == VK_LEFT, shift, ctrl, markBefore);
        break;
    default:
        break;
    }
    CaretShow();
    Caret->Invalidate();
}

void TDChild::HorizontalKey(bool left, bool shift, bool ctrl, int32_t markBefore)
{
    const bool readOnlyText = ReadOnlyMainText();
    if (ctrl || readOnlyText) {
        left ? WordLeft() : WordRight();
        if (readOnlyText && !shift) {
            if (left)
                while (PosCaret > PosFirst() && IsWordSelectionDelimiter(PosCaret)) {
                    const int32_t before = PosCaret;
                    VisualCaretLeft();
                    if (PosCaret == before)
                        break;
                }
            SelectWord();
        }
    } else if (shift || InExtendedSelection() || markBefore < 0) {
        left ? VisualCaretLeft() : VisualCaretRight();
    } else {
        if (left ? markBefore < PosCaret : markBefore > PosCaret)
            SetCaretActPos(markBefore);
        CaretMoved(true);
    }
    SetCaretToActPos(true, false);
    PaintPending();
}

// ---- deleting to the left ----

void TDChild::DeleteLeft(bool Retype, bool Undo)
{
    if (F == nullptr)
        return;
    TDChildSeams& seams = TDChildSeams::Current();
    if (PosMark >= 0) {
        seams.DeleteSelection(*this, Undo);
        return;
    }
    if (PosCaret <= PosFirst())
        return;
    SetMarkPos(PosCaret);
    CaretLeftVisible();
    if (!KeepHiddenTextAfterChar())
        return;
    char32_t retype = 0;
    if (Retype) {
        const QString keys = seams.KeyboardShortcut(F->GetWideChar(F->Pos2RightChar(PosCaret)));
        if (keys.size() >= 2)
            retype = keys.at(0).unicode();
    }
    const TTextFlags before = F->Pos2Flag(PosCaret);
    F->InsertMode = im_Delete;
    seams.DeleteSelection(*this, Undo);
    if (retype == 0)
        return;
    CaretFlg = F->Pos2Flag(PosCaret);
    if (!CaretFlg.Equals(before))
        LeaveObjects(uint16_t(1u << before.Outermost()));
    seams.TypeChar(*this, retype);
    if (Undo)
        F->SetUndo(TUndoSteps::InsertText, false);
}

// The range from the caret to the mark ends after the one visible
// character at the caret: hidden text passed on the way after it stays.
// False when no visible character lies there (hidden text only before the
// first place): the caret goes back and nothing is to be deleted.
bool TDChild::KeepHiddenTextAfterChar()
{
    TTextFlags flags = CaretFlg;
    const int32_t end = F->Right(PosCaret, &flags);
    if (end >= PosMark)
        return true;
    if (!IsHidden(flags, end)) {
        SetMarkPos(end);
        return true;
    }
    MoveCaretTo(PosMark);
    return false;
}

// ---- the selection as text ----

QString TDChild::GetSelectedText()
{
    int32_t n = 0, m = 0;
    CaretMarkToNM(n, m);
    if (F == nullptr || m < 0 || m <= n)
        return QString();
    QByteArray bytes(m - n + 2, '\0');
    const int32_t length = F->GetString(n, m - 1, bytes.data());
    bytes.truncate(length);
    return QString::fromUtf8(MarkupToPlain(bytes, mpKeepCodes));
}
