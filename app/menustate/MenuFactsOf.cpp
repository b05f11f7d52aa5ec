/*
 * Gathers the state that the menus depend on into plain records. MenuFactsOf starts from the
 * active document, then looks at the active MDI child and goes deeper only as far as that child
 * allows: its kind, then its document, then its part and caret. Each early return leaves the
 * remaining facts at their defaults, so a half-closed window still gives a usable answer.
 * CurrentMenuEnvironment collects what does not depend on a window.
 */
#include "app/menustate/MenuFactsOf.h"

#include "core/TPreferences.h"
#include "core/markup/TTextFlags.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/maintext/TTxtWnd.h"
#include "editor/preview/TPrevWnd.h"
#include "editor/search/TLocationHistory.h"
#include "editor/window/TDChild.h"

#include <QMdiSubWindow>
#include <algorithm>
#include <vector>

namespace {

// A document window of a class not listed gets 0, which has no bit in common with a menu mask.
uint8_t KindOf(const TDChild& w)
{
    switch (w.WindowClass()) {
    case TWindowClass::TxtWnd: return WindowKind::Text;
    case TWindowClass::AppWnd: return WindowKind::Apparatus;
    case TWindowClass::NotWnd:
    case TWindowClass::NotWndXML: return WindowKind::Notes;
    case TWindowClass::HdlWnd: return WindowKind::HeaderFooter;
    default: return 0;
    }
}

// Children other than document windows and the preview name their kind
// themselves; those that do not count as "other".
uint8_t KindOfOther(const QWidget& child)
{
    if (dynamic_cast<const TPrevWnd*>(&child) != nullptr)
        return WindowKind::Preview;
    bool ok = false;
    const int kind = child.property(WindowKindProperty).toInt(&ok);
    // Values from 1 to 128 are taken, so the cast to eight bits loses nothing. A missing property,
    // 0 or 200 all give Other.
    return ok && kind > 0 && kind <= WindowKind::Other ? uint8_t(kind) : WindowKind::Other;
}

bool FrameMinimised(QWidget* child)
{
    // The search starts at the child and climbs to the nearest MDI frame, since it is the frame
    // that gets minimised. A child without a frame answers for itself.
    for (QWidget* w = child; w != nullptr; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) != nullptr)
            return w->isMinimized();
    return child->isMinimized();
}

// Called first for the active document and again for the window's own document, whose values then
// replace the earlier ones. Null changes nothing.
void AddDocument(TMenuFacts& facts, TDatei* D)
{
    if (D == nullptr)
        return;
    facts.HasDocument = true;
    facts.SiglaSecurity = D->Format->SiglaSecurity;
    facts.SiglaAcceptInNotes = D->Format->SiglaAcceptInNotes;
    facts.Rendering = D->Format->LocalRendering();
    facts.CanUndo = D->CanUndo();
    facts.CanRedo = D->CanRedo();
    facts.UndoID = D->GetUndoID(0);
    facts.RedoID = D->GetRedoID(0);
}

// Reads the window's part and caret, so it may be called only once the window is known to have
// both an open document and its part.
void AddCaret(TMenuFacts& facts, TDChild& w)
{
    const TTextFlags& flags = w.TextFlagAtCaret();
    facts.HasSelection = w.HasHighlight();
    facts.NormalizableText = flags.IsNormalizableText();
    facts.OutsideMarkup = flags.IsText();
    facts.OutermostCommand = flags.Outermost() == TTextFlags::KindCommand;
    facts.ViewMode = w.AnsichtModus();
    facts.ShowControlChars = w.GetShowAbsatzMarken();
    facts.CanPaste = TDChildPaste(w).CanPaste();
    if (auto* text = dynamic_cast<TTxtWnd*>(&w)) {
        int32_t n = 0, m = 0;
        // The caret's position is written into n and m, which the chapter test then needs. Windows
        // other than text windows keep the default for this fact.
        w.CaretMarkToNM(n, m);
        facts.CanInsertChapter = text->CanInsertChapter(n, m);
    }
    // The witness facts exist only for an apparatus part; with another part they stay at their
    // defaults.
    if (auto* apparatus = dynamic_cast<TAppFile*>(&w.Part())) {
        facts.WitnessList = apparatus->GetMssListe() > 0;
        facts.Criticus = apparatus->GetCriticus() != 0;
    }
}

}  // namespace

TMenuFacts MenuFactsOf(QWidget* activeChild)
{
    TMenuFacts facts;
    // These facts stand when there is no active child, or when the child is no document window.
    AddDocument(facts, Dateien().Active());
    if (activeChild == nullptr)
        return facts;
    facts.Minimised = FrameMinimised(activeChild);
    auto* w = dynamic_cast<TDChild*>(activeChild);
    if (w == nullptr) {
        facts.Kind = KindOfOther(*activeChild);
        return facts;
    }
    facts.Kind = KindOf(*w);
    facts.DocumentWindow = true;
    // Replaces the answer taken from the frame with the document window's own.
    facts.Minimised = w->IsMinimized();
    // A window may outlive its document for a moment while it closes;
    // the pointer is only compared, never followed, until it is known.
    TDatei* D = w->Document();
    const std::vector<TDatei*> open = Dateien().GetAll();
    // This must precede the second AddDocument and the read of Format below, which both follow the
    // pointer.
    if (D == nullptr || std::find(open.begin(), open.end(), D) == open.end())
        return facts;
    AddDocument(facts, D);
    facts.Restricted = D->Format->RestrictedFormatting;
    // A closing window lets go of its part (the part's window first).
    if (w->File() == nullptr || w->File()->Wnd != static_cast<TDChildBas*>(w))
        return facts;
    facts.Locked = w->Part().ReadOnly;
    AddCaret(facts, *w);
    return facts;
}

// A snapshot of the moment: later changes of the preferences or the histories show only after
// another call.
TMenuEnvironment CurrentMenuEnvironment()
{
    const TPreferences& p = Preferences();
    TMenuEnvironment env;
    env.HideDisabled = p.MenuHideDisabled;
    env.SearchWithinWindow = p.SearchWithin == 0;
    env.CanGoBack = LocationHistory().CanBack();
    env.CanGoForward = LocationHistory().CanForward();
    env.CanRepeat = RepeatMsg().CanRepeat();
    env.Tester = p.Tester;
    env.ShapingLevel = 2;  // the HarfBuzz layer is always complete
    return env;
}
