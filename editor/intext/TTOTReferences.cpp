/*
 * Serves the references in the text: entry references, line references, footnote marks and
 * references to footnotes. Ctrl+click follows a reference, a menu offers the same jump along with
 * editing, and Perform carries out the chosen command or returns 0 to leave it to the window. Both
 * footnote kinds open with the same tag, so their class objects read the footnote data to tell
 * them apart. Where a jump stores the current location, it does so before the view moves.
 * AppendEditTail gives these menus and those of the other text objects their common ending.
 */
#include "editor/intext/TTOTReferences.h"

#include "core/sections/TFootnote.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TPartEnvironment.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTag.h"
#include "editor/intext/TTextObjectHost.h"
#include "editor/window/TDChild.h"

#include <algorithm>

namespace mc = ObjectMenuCommands;

namespace {

bool Ctrl(Qt::KeyboardModifiers Shift)
{
    return Shift & Qt::ControlModifier;
}

// A part without a window gives None, so callers can compare without a null test of their own.
TWindowClass WindowClassOf(TDCFile& F)
{
    return F.Wnd ? F.Wnd->WindowClass() : TWindowClass::None;
}

bool InAppNotWindow(TDCFile& F)
{
    const TWindowClass c = WindowClassOf(F);
    return c == TWindowClass::AppNotWnd || c == TWindowClass::AppWnd || c == TWindowClass::NotWnd ||
           c == TWindowClass::NotWndXML;
}

bool IsMainText(TDCFile& F)
{
    return dynamic_cast<TTxtFile*>(&F) != nullptr;
}

class TFootnoteClass : public TTagClassOf<TTOTFootnote, TReferenceClass> {
public:
    TFootnoteClass() : TTagClassOf("{ ") {}
    bool Accepts(TDCFile& AF, int32_t A) const override
    {
        TFootnote fn;
        // The cheap test of the file kind comes first and spares reading the footnote in other
        // parts. IsRef must be 0, or the tag is a reference and not the mark itself.
        return IsMainText(AF) && AF.ReadFootnote(A + 1, fn) && fn.IsRef == 0;
    }
};

class TFootnoteReferenceClass : public TTagClassOf<TTOTFootnoteReference, TReferenceClass> {
public:
    TFootnoteReferenceClass() : TTagClassOf("{ ") {}
    bool Accepts(TDCFile& AF, int32_t A) const override
    {
        TFootnote fn;
        // Unlike the marks, references to footnotes are accepted in parts other than the main
        // text.
        return AF.ReadFootnote(A + 1, fn) && fn.Ref > 0;
    }
};

}  // namespace

// The separator comes with the tail, so callers need not end their own items with one. The Perform
// methods in this file do not take these four edit commands, so they reach the window.
void AppendEditTail(std::vector<int32_t>& Commands)
{
    Commands.insert(Commands.end(), {mc::Separator, mc::EditUndo, mc::EditCut, mc::EditCopy, mc::EditPaste});
}

// ---- entry references ----

const TTextObjectClass& TTOTTextReference::StaticClass()
{
    static const TTagClassOf<TTOTTextReference, TReferenceClass> cls("{W");
    return cls;
}

bool TTOTTextReference::Click(Qt::KeyboardModifiers Shift)
{
    // A plain click is reported as not handled and stays free for the editor.
    if (!Ctrl(Shift))
        return false;
    ShowWords();
    return true;
}

void TTOTTextReference::ShowWords()
{
    TAppEintrag e;
    if (!F->ReadEintrag(A, e, nullptr))
        return;
    TTextObjectHost& host = TTextObjectHost::Current();
    // The location must be stored before the main text is shown, or the place the reader came from
    // is lost. A part without a window has no location to store.
    if (F->Wnd)
        host.StoreLocation(*F);
    host.ShowMainTextWords(*F, e.W1, e.W2);
}

bool TTOTTextReference::FormatEntry()
{
    // Entries can be formatted only from the four windows that show apparatus or notes; elsewhere
    // nothing is sent and the result is false.
    if (!InAppNotWindow(*F))
        return false;
    TTextObjectHost::Current().WindowCommand(*F, mc::EditReference, A, F->Search(A, "\\W}"));
    return true;
}

void TTOTTextReference::ShiftReference()
{
    TTextObjectHost& host = TTextObjectHost::Current();
    int32_t count = 0;
    TAppEintrag e;
    if (host.AskWordShift(count) && F->ReadEintrag(A, e, nullptr)) {
        // Both ends move by the same count but are held at 0 separately. Words 3 to 8 shifted by
        // -5 become 0 to 3, so the span can shrink at the start of the text.
        e.W1 = std::max(0, e.W1 + count);
        e.W2 = std::max(0, e.W2 + count);
        F->ChangeEintragWords(A, e);
    }
    F->UpdateReference(A, nullptr, 0);
    if (F->Datei())
        F->Datei()->SetUndo(mc::UndoShiftReference, false);
}

int32_t TTOTTextReference::Perform(int32_t Msg)
{
    TTextObjectHost& host = TTextObjectHost::Current();
    switch (Msg) {
    case mc::EditDeleteReference: host.WindowCommand(*F, Msg, A, -1); return 1;
    case mc::EditReference: FormatEntry(); return 1;
    case mc::EditCleanReference: host.WindowCommand(*F, Msg, A, -1); return 1;
    case mc::FindReference: ShowWords(); return 1;
    case mc::ShiftReference: ShiftReference(); return 1;
    // ShowVariantGroups is in the menu but is not taken here; the 0 sends it to the window.
    default: return 0;
    }
}

bool TTOTTextReference::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::FindReference,        mc::EditReference,   mc::EditCleanReference,
                               mc::EditDeleteReference,  mc::ShiftReference,  mc::Separator,
                               mc::ShowVariantGroups};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// ---- line references ----

const TTextObjectClass& TTOTLineReference::StaticClass()
{
    static const TTagClassOf<TTOTLineReference, TReferenceClass> cls("{R");
    return cls;
}

bool TTOTLineReference::Click(Qt::KeyboardModifiers Shift)
{
    if (!Ctrl(Shift))
        return false;
    TTextObjectHost& host = TTextObjectHost::Current();
    // Stored first, because the command may move the view away from the reference.
    host.StoreLocation(*F);
    host.WindowCommand(*F, mc::FindCrossReference, A, -1);
    return true;
}

bool TTOTLineReference::DblClick()
{
    // A window of another class than TDChild is refused as well as a missing one, since the cast
    // gives null for both.
    if (dynamic_cast<TDChild*>(F->Wnd) == nullptr)
        return false;
    TTextObjectHost::Current().WindowCommand(*F, mc::EditReference, A, F->Search(A, "\\R}"));
    return true;
}

int32_t TTOTLineReference::Perform(int32_t Msg)
{
    switch (Msg) {
    case mc::EditReference: DblClick(); return 1;
    case mc::FindCrossReference: TTextObjectHost::Current().WindowCommand(*F, Msg, A, -1); return 1;
    // ShiftReference from the menu ends here, so for line references the window carries it out.
    default: return 0;
    }
}

bool TTOTLineReference::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::FindCrossReference, mc::EditReference, mc::ShiftReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// ---- footnote marks ----

const TTextObjectClass& TTOTFootnote::StaticClass()
{
    static const TFootnoteClass cls;
    return cls;
}

// Shows the note belonging to this mark. The footnote's type and number choose the part that holds
// it, and Pos, turned into a word number of the main text, chooses the place in that part. Returns
// false without moving anything when the file is not the main text, the footnote cannot be read,
// or no such part is found.
bool TTOTFootnote::ShowNote(int32_t Pos, bool Store)
{
    auto* txt = dynamic_cast<TTxtFile*>(F);
    TFootnote fn;
    if (txt == nullptr || !F->ReadFootnote(A + 1, fn) || F->Datei() == nullptr)
        return false;
    auto* format = dynamic_cast<TDateiFormat*>(F->Datei()->DateiFormat());
    TAppNotFile* part = format ? format->AppNotFromNr(fn.Typ, fn.Nr, false) : nullptr;
    if (part == nullptr)
        return false;
    TTextObjectHost& host = TTextObjectHost::Current();
    // Reached only after the checks above, so a jump that cannot happen stores no location.
    if (Store)
        host.StoreLocation(*F);
    host.ShowPartWord(*part, txt->Pos2Wort(Pos));
    return true;
}

bool TTOTFootnote::Click(Qt::KeyboardModifiers Shift)
{
    if (!Ctrl(Shift) || !IsMainText(*F))
        return false;
    // The result is dropped: a Ctrl+click on a mark counts as handled even when there is no note
    // to show.
    ShowNote(A, true);
    return true;
}

bool TTOTFootnote::DblClick()
{
    // A + 2 lies behind the opening tag "{ ", so the word is taken from inside the mark.
    return ShowNote(A + 2, true);
}

int32_t TTOTFootnote::Perform(int32_t Msg)
{
    TTextObjectHost& host = TTextObjectHost::Current();
    const bool mainWindow = WindowClassOf(*F) == TWindowClass::TxtWnd;
    switch (Msg) {
    case mc::EditReference:
        // Editing and copying need the main text window. Elsewhere nothing happens, but the 1
        // below still keeps the command from being passed on.
        if (mainWindow)
            host.WindowCommand(*F, Msg, A, F->Search(A, "\\ }"));
        return 1;
    case mc::FindCrossReference: DblClick(); return 1;
    case mc::CopyFootnoteReference:
        if (mainWindow)
            host.WindowCommand(*F, Msg, A, -1);
        return 1;
    default: return 0;
    }
}

bool TTOTFootnote::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::FindCrossReference, mc::EditReference, mc::CopyFootnoteReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}

// ---- footnote references ----

const TTextObjectClass& TTOTFootnoteReference::StaticClass()
{
    static const TFootnoteReferenceClass cls;
    return cls;
}

bool TTOTFootnoteReference::Click(Qt::KeyboardModifiers Shift)
{
    if (!Ctrl(Shift))
        return false;
    // Hands back the host's own answer, where the other Click methods here return true after a
    // jump.
    return TTextObjectHost::Current().WindowCommand(*F, mc::FindCrossReference, A, -1);
}

int32_t TTOTFootnoteReference::Perform(int32_t Msg)
{
    // Following the reference is the single command of its own; the edit commands of the menu's
    // tail go to the window.
    if (Msg != mc::FindCrossReference)
        return 0;
    TTextObjectHost::Current().WindowCommand(*F, Msg, A, -1);
    return 1;
}

bool TTOTFootnoteReference::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{mc::FindCrossReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}
