/*
 * Common behaviour of a markup area, which is known only by its part and the position of its
 * opening "{". Its end is searched for again on each call, because nothing here tracks edits.
 * Deleting and unwrapping therefore look up the closing tag first and change nothing behind a
 * position they still need.
 */
#include "editor/intext/TTextObject.h"

#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TObjPopupMenu.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/intext/TTextObjectHost.h"
#include "editor/window/TDChild.h"

#include <QWidget>

void TTextObject::Assign(const TTextObject& AT)
{
    F = AT.F;
    A = AT.A;
}

bool TTextObject::ShowActionMenu(QPoint P, const std::vector<int32_t>& Actions)
{
    QPoint at = P;
    if (P.x() >= 0 && P.y() >= 0 && F != nullptr)
        if (TDChild* child = dynamic_cast<TDChild*>(F->Wnd))
            at = child->Client()->mapToGlobal(P);
    // The menu receives a clone of its own, so it does not depend on how long this object lives.
    return TObjPopupMenu::PopupActions(at, Clone(), Actions);
}

bool TTextObject::Hover(QPoint)
{
    const QString hint = Hint();
    if (hint.isEmpty() || F == nullptr)
        return false;
    TTextObjectHost::Current().ShowHint(*F, hint);
    return true;
}

int32_t TTextObject::ClosingTag() const
{
    if (F == nullptr || A < 0)
        return -1;
    // The closing tag repeats the letter after the "{": an area "{W" ends at "\W}".
    const char closing[4] = {'\\', char(F->GetChar(A + 1)), '}', 0};
    return F->Search(A, closing);
}

int32_t TTextObject::EndPosition() const
{
    const int32_t e = ClosingTag();
    return e < 1 ? e : e + 2;
}

std::unique_ptr<TTextObject> TTextObject::Clone() const
{
    std::unique_ptr<TTextObject> copy = Class().Create(F, A);
    if (copy)
        copy->Assign(*this);
    return copy;
}

void TTextObject::Delete()
{
    if (A < 0)
        return;
    const int32_t e = ClosingTag();
    if (e > 0)
        F->ExpAndInsString(A - 1, e + 3, QByteArray(), 0, false);
}

void TTextObject::MakeNormalText()
{
    if (A < 0)
        return;
    ++F->WindowUpdate;
    // The closing tag goes first, since cutting the opening would shift it. Both bounds lie just
    // outside the cut: with the tag at 30, 29 and 33 remove 30 to 32. The opening then goes from A
    // through its first backslash.
    const int32_t e = ClosingTag();
    if (e > 0)
        F->Ins(e - 1, e + 3, "");
    const int32_t b = F->Search(A, "\\");
    if (b > 0)
        F->Ins(A - 1, b + 1, "");
    --F->WindowUpdate;
    F->WndUpdate();
}

bool TTextObject::ConfirmDelete(int32_t Command, const QString& Text, const QString& Caption)
{
    if (!TTextObjectHost::Current().Confirm(Caption, Text))
        return false;
    Delete();
    TTextObjectHost::Current().SetAndRecord(Command, 0);
    if (F->Datei())
        F->Datei()->SetUndo(ObjectMenuCommands::UndoDelete, false);
    return true;
}
