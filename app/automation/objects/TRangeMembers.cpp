// The members of a range that run the clipboard, markup, reference, sigla
// and transformation commands on the range's positions.
#include "app/automation/objects/TRange.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/automation/objects/TWindow.h"
#include "core/SystemHelpers.h"
#include "core/format/TSchrift.h"
#include "core/markup/MarkupBrackets.h"
#include "core/markup/MarkupConversion.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/apparatus/TAppNotWnd.h"
#include "editor/apparatus/TAppWnd.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/maintext/TTxtWnd.h"
#include "editor/markup/Autotext.h"
#include "editor/markup/ReferenceCommands.h"
#include "editor/markup/TMarginCommands.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandTable.h"

namespace {

// The menu ids whose undo steps the members close as the menu does.
constexpr int32_t RangeNormalTextId = 40991;
constexpr int32_t RangeChapterId = 41012;
constexpr int32_t RangeSectionId = 41014;
constexpr int32_t RangeAppEntryId = 41016;
constexpr int32_t RangeNotEntryId = 41017;
constexpr int32_t RangeCleanReferenceId = 41087;
constexpr int32_t RangeTagKindHtml = 0;
constexpr int32_t RangeTagKindTei = 1;
// Sigla block modes: resolve, build one, build the block without groups.
constexpr int32_t RangeSiglaResolve = 0;
constexpr int32_t RangeSiglaSingle = 1;
constexpr int32_t RangeSiglaBlock = 2;

// Steps close only after a change, as the menu's dispatcher does it.
void RangeCloseStep(TDChild& w, int32_t id, bool changed)
{
    // A step of 0 means the id has no undo step to close. An unchanged document or a window
    // without a document leaves the undo state as it was too.
    const int32_t step = TDChildCommands::StepOf(id);
    if (changed && step != 0 && w.Document() != nullptr)
        w.Document()->SetUndo(step, false);
}

// The empty value that members without a result hand back, whether or not the window still existed
// and the command changed something.
TAutoValue RangeDone()
{
    return TAutoValue();
}

// The main-text window of the window's document, while it is open.
TTxtWnd* RangeMainTextWindow(TDChild& w)
{
    // Each link of the chain can be null, so all are tested before TxtFile is followed.
    TDatei* D = w.Document();
    if (D == nullptr || !D->Format || !D->Format->TxtFile)
        return nullptr;
    // The cast gives null both when the text has no window and when the window is of another
    // class, so callers need a single null test.
    return dynamic_cast<TTxtWnd*>(D->Format->TxtFile->Wnd);
}

}  // namespace

// The handlers do their work through Run, which refreshes FN and FM first. The commands therefore
// get the positions at the moment of the call, not those at registration. With the window gone Run
// skips the work and the client still receives the empty result.
void TRange::ServeClipboard()
{
    // Cut and copy take the range only while the window has something marked.
    Serve("Cut", [this](const TAutoArgs&) {
        Run([&] {
            // The test reads the window's mark, not FM. For a range other than the Selection the
            // two are independent: with FN 10 and FM 20 nothing is copied while the window itself
            // has no mark.
            if (Wnd()->GetPosMark() >= 0)
                TDChildPaste(*Wnd()).EditCopy(FN, FM, true);
        });
        return RangeDone();
    });
    Serve("Copy", [this](const TAutoArgs&) {
        Run([&] {
            if (Wnd()->GetPosMark() >= 0)
                TDChildPaste(*Wnd()).EditCopy(FN, FM, false);
        });
        return RangeDone();
    });
    Serve("Paste", [this](const TAutoArgs&) {
        Run([&] {
            // The font has to be read inside Run, after the refresh, because FontOfRange works
            // from the current positions.
            TSchrift font;
            FontOfRange(font);
            TDChildPaste(*Wnd()).EditPaste(FN, FM, font);
        });
        return RangeDone();
    });
    Serve("PasteAs", [this](const TAutoArgs& a) {
        const int32_t format = a.Int(0);
        Run([&] {
            TSchrift font;
            FontOfRange(font);
            // The wrapper lets the end of the range follow the edit, so that FM does not stay at a
            // position from before the paste.
            WithEndFollowing([&] { TDChildPaste(*Wnd()).PasteAs(FN, FM, font, format); });
        });
        return RangeDone();
    });
}

void TRange::ServeMarkup()
{
    Serve("ChangeToNormalText", [this](const TAutoArgs&) {
        // The command runs as an argument of RangeCloseStep, so it is complete before the step is
        // closed, and its result decides whether there is a step to close. The other members that
        // use RangeCloseStep rely on the same order.
        Run([&] { RangeCloseStep(*Wnd(), RangeNormalTextId, MarginCommands::NormalText(*Wnd(), FN, FM)); });
        return RangeDone();
    });
    Serve("ExpandAutotext", [this](const TAutoArgs&) {
        Run([&] {
            TSchrift font;
            FontOfRange(font);
            RangeCloseStep(*Wnd(), Autotext::Expand, Autotext::InsertShortCut(*Wnd(), FN, FM, font));
        });
        return RangeDone();
    });
    // The text argument of the margin members has never been used.
    for (const int32_t id : {MarginCommands::InnerMargin, MarginCommands::OuterMargin}) {
        // The id is captured by value because the loop variable is gone by the time a client calls
        // the member. The same id picks the name, the command and the undo step.
        Serve(id == MarginCommands::InnerMargin ? "InsertInnerMargin" : "InsertOuterMargin", [this, id](const TAutoArgs&) {
            Run([&] {
                // The flags describe the text at FN before the insertion, so they must be read
                // ahead of InsertMargin.
                TTextFlags flags = Wnd()->GetFlag(FN);
                const bool changed = MarginCommands::InsertMargin(*Wnd(), FN, FM, flags, id);
                RangeCloseStep(*Wnd(), id, changed);
                Keep();
            });
            return RangeDone();
        });
    }
    Serve("InsertCommand", [this](const TAutoArgs& a) { InsertCommand(a.Str(0)); return RangeDone(); });
    Serve("InsertHTMLTag", [this](const TAutoArgs& a) {
        Run([&] { TWindowTextOps::Current().InsertTag(*Wnd(), FN, FM, a.Str(0).toUtf8(), RangeTagKindHtml); });
        return RangeDone();
    });
    Serve("InsertTEITag", [this](const TAutoArgs& a) {
        Run([&] { TWindowTextOps::Current().InsertTag(*Wnd(), FN, FM, a.Str(0).toUtf8(), RangeTagKindTei); });
        return RangeDone();
    });
    Serve("InsertSection", [this](const TAutoArgs&) {
        Run([&] {
            // Sections exist only in the main-text window. In any other window the cast gives null
            // and the member succeeds without doing anything; MakeChapterIdentifier below behaves
            // alike.
            if (auto* txt = dynamic_cast<TTxtWnd*>(Wnd()))
                RangeCloseStep(*txt, RangeSectionId, txt->InsertAbschnitt(FN, FM));
        });
        return RangeDone();
    });
    Serve("MakeChapterIdentifier", [this](const TAutoArgs&) {
        Run([&] {
            if (auto* txt = dynamic_cast<TTxtWnd*>(Wnd()))
                RangeCloseStep(*txt, RangeChapterId, txt->InsertChapter(FN, FM));
        });
        return RangeDone();
    });
    Serve("GotoNormalText", [this](const TAutoArgs&) {
        Run([&] {
            const int32_t plain = Part().Pos2EndOfBlock(FN, TTextFlags::KindSet(TTextFlags::KindText));
            // Only a position at or after FN is taken. With FN at 40, a result of 55 moves the
            // start to 55, while -1 leaves the range where it was.
            if (plain >= FN) {
                FN = plain;
                Keep();
            }
        });
        return RangeDone();
    });
}

void TRange::ServeReferences()
{
    Serve("DeleteReference", [this](const TAutoArgs&) {
        Run([&] {
            // The apparatus and notes windows have their own deletion, and no step is closed here
            // for it. Other windows use the general command, whose step is closed when it reports
            // a change.
            if (auto* appNot = dynamic_cast<TAppNotWnd*>(Wnd()))
                appNot->EditDelReference(FN, FM);
            else
                RangeCloseStep(*Wnd(), ReferenceCommands::DeleteReference,
                               ReferenceCommands::EditDelReference(*Wnd(), FN, FM));
        });
        return RangeDone();
    });
    Serve("CleanReference", [this](const TAutoArgs&) {
        Run([&] {
            if (auto* appNot = dynamic_cast<TAppNotWnd*>(Wnd()))
                RangeCloseStep(*appNot, RangeCleanReferenceId,
                               appNot->ManipulateReference(RangeCleanReferenceId, FN, FM));
        });
        return RangeDone();
    });
    // The main-text window makes the entry for its own caret and selection.
    Serve("NewReference", [this](const TAutoArgs& a) {
        // Only 1 selects the apparatus; any other value makes a note. So 1 leads to
        // RangeAppEntryId and kind 1, while 0 or 2 leads to RangeNotEntryId and kind 2. Both the
        // step and the kind must come from this one flag to stay in agreement.
        const bool apparatus = a.Int(0) == 1;
        const int32_t number = a.Int(1);
        Run([&] {
            if (auto* txt = dynamic_cast<TTxtWnd*>(Wnd()))
                RangeCloseStep(*txt, apparatus ? RangeAppEntryId : RangeNotEntryId,
                               txt->NewAppNotReference(false, number, apparatus ? 1 : 2));
        });
        return RangeDone();
    });
    Serve("NewCrossReference", [this](const TAutoArgs& a) { NewCrossReference(a.Object(0)); return RangeDone(); });
    Serve("CrossReferenceTarget", [this](const TAutoArgs&) { return TAutoValue(CrossReferenceTarget()); });
    Serve("GotoNextDirtyReference", [this](const TAutoArgs&) {
        Run([&] {
            auto* appNot = dynamic_cast<TAppNotWnd*>(Wnd());
            TAppEintrag entry;
            // A window of another kind yields -1, the same as no hit, so one test below covers
            // both and the range stays put.
            const int32_t dirty = appNot != nullptr ? appNot->GetNextDirty(FN, entry) : -1;
            if (dirty >= 0) {
                // The range becomes an insertion point at the position RightChar gives for the
                // hit. The next call hands this new FN to GetNextDirty, which is how repeated
                // calls move on through the entries.
                FN = Part().RightChar(dirty);
                FM = -1;
                Keep();
            }
        });
        return RangeDone();
    });
    Serve("SetBookmark", [this](const TAutoArgs& a) { SetBookmark(a.Int(0)); return RangeDone(); });
    Serve("SynchronizeDocument", [this](const TAutoArgs&) { SynchronizeDocument(); return RangeDone(); });
    for (const auto& entry : {std::pair{"SiglaSolveBlock", RangeSiglaResolve},
                              std::pair{"SiglaBuildBlock", RangeSiglaBlock},
                              std::pair{"SiglaBuildSingle", RangeSiglaSingle}}) {
        // Copied out of the loop's pair so that the handler owns its mode after the loop has
        // ended.
        const auto mode = entry.second;
        Serve(entry.first, [this, mode](const TAutoArgs&) {
            Run([&] {
                auto* app = dynamic_cast<TAppWnd*>(Wnd());
                if (app == nullptr)
                    return;
                // Resolving passes realm 0; both building modes take the realm from the entry at
                // FN. The end of the range plays no part in any of the three.
                const int32_t realm = mode == RangeSiglaResolve ? 0 : app->App().Pos2SiglumRealm(FN);
                app->SiglaBlockBilden(FN, realm, mode);
            });
            return RangeDone();
        });
    }
}

void TRange::ServeFormats()
{
    Serve("DefaultFontFormat", [this](const TAutoArgs&) {
        Run([&] {
            // DefaultFont needs a format object to work with; its contents are dropped after the
            // call.
            TSchrift font;
            Part().DefaultFont(FN, FM, &font, true);
        });
        return RangeDone();
    });
    Serve("DefaultTemplateFormat", [this](const TAutoArgs&) {
        Run([&] { Part().DefaultParagraph(FN, FM); });
        return RangeDone();
    });
}

void TRange::ServeTransforms()
{
    Serve("RegExTransform", [this](const TAutoArgs& a) {
        const QString file = a.Str(0);
        RunAndApply([&] {
            // Skips a collapsed range, whose FM is negative: FN 120 with FM -1 does nothing, FN
            // 120 with FM 150 is transformed. The two members below have no such test and pass a
            // negative FM on. RunAndApply also shows the Selection's new positions afterwards,
            // which plain Run does not.
            if (FM >= FN)
                WithEndFollowing([&] { Part().RegExTransform(FN, FM, file); });
        });
        return RangeDone();
    });
    Serve("Transliterate", [this](const TAutoArgs& a) {
        const QString file = a.Str(0);
        Run([&] { WithEndFollowing([&] { Part().Transliterate(FN, FM, file); }); });
        return RangeDone();
    });
    // A collapsed range changes the word at its start.
    Serve("ChangeCasing", [this](const TAutoArgs& a) {
        const int32_t mode = a.Int(0);
        Run([&] { WithEndFollowing([&] { Part().ChangeCasing(FN, FM, mode); }); });
        return RangeDone();
    });
}

// A collapsed range only. Inside an area the command goes behind the
// areas, into plain text. The text goes in marked up, so that every
// character survives, whatever its script.
void TRange::InsertCommand(const QString& text)
{
    Run([&] {
        if (FM >= 0)
            return;
        TDChild& w = *Wnd();
        if (!w.GetFlag(FN).IsText()) {
            const int32_t plain = Part().Pos2EndOfBlock(FN, TTextFlags::KindSet(TTextFlags::KindText));
            // Without plain text behind the area, or with it only past the window's last position,
            // nothing is inserted and FN keeps its value.
            if (plain < 0 || plain > w.PosLast())
                return;
            FN = plain;
        }
        // This test comes after the move, so an empty text inserts nothing but still takes a range
        // that stood inside an area out of it.
        if (text.isEmpty())
            return;
        TSchrift font;
        // Read after FN may have moved, so the command takes the font of the place where it is
        // inserted, not that of the area it left.
        FontOfRange(font);
        w.ExInsAt(FN, FM, AreaBeginBsStr('Q') + StrToMarkup(text, false) + AreaEndStr('Q'), font, true);
    });
}

// Target's positions count as main-text positions, whichever window it
// belongs to. No target, or one whose window is gone, makes nothing.
void TRange::NewCrossReference(TAutoObject* target)
{
    Run([&] {
        auto* appNot = dynamic_cast<TAppNotWnd*>(Wnd());
        TTxtWnd* main = RangeMainTextWindow(*Wnd());
        auto* range = dynamic_cast<TRange*>(target);
        int32_t pos1 = 0;
        int32_t pos2 = 0;
        // The order of the tests matters: Positions is called only on a target known to be a
        // range. It refreshes the target and returns false when that range's window is gone.
        if (appNot == nullptr || main == nullptr || range == nullptr || !range->Positions(pos1, pos2))
            return;
        TTxtFile& text = main->Text();
        int32_t w1 = text.Pos2Wort(pos1);
        // Wort2RefWort replaces the word number when the position belongs to a footnote, and its
        // result says whether it did.
        const bool onFootnote = text.Wort2RefWort(pos1, w1);
        // A collapsed target has equal positions and so refers to one word, with w2 equal to w1.
        int32_t w2 = w1;
        if (pos2 != pos1) {
            w2 = text.Pos2Wort(pos2);
            // The end is converted only if the start was, so that both numbers count in the same
            // way. Otherwise the reference could run from a footnote's word to one of the main
            // text.
            if (onFootnote)
                text.Wort2RefWort(pos2, w2);
        }
        appNot->NewCrossRef(w1, w2);
    });
}

TAutoObject* TRange::CrossReferenceTarget()
{
    // Calls Refresh directly instead of Run because it must return an object and leaves the
    // range's own positions alone.
    if (!Refresh())
        return nullptr;
    TTxtWnd* main = RangeMainTextWindow(*Wnd());
    if (main == nullptr)
        return nullptr;
    const int32_t tag = Part().Search(FN, "{R");
    TAppEintrag reference;
    // A missing tag and an unreadable one end alike, with a warning sound and no object. The tag
    // is tested first so that ReadCrossRef is not given a negative position.
    if (tag < 0 || !Part().ReadCrossRef(tag, reference)) {
        BeepWarning();
        return nullptr;
    }
    int32_t start = 0;
    int32_t end = 0;
    // The way back from NewCrossReference: the stored word numbers become positions in the main
    // text as it stands now.
    main->Text().Wort2Pos(reference.W1, reference.W2, start, end);
    auto* mainObject = static_cast<TWindow*>(WindowObjectOf(*main));
    // The new range belongs to the main-text window, since start and end are positions in its text
    // and would mean nothing in this range's window.
    return mainObject != nullptr ? NewRange(*mainObject, start, end) : nullptr;
}

// Bookmarks 1 to 4 only; the document ignores other numbers.
void TRange::SetBookmark(int32_t number)
{
    Run([&] {
        int32_t w1 = 0;
        int32_t w2 = 0;
        // Turns the range into word numbers, which the document uses across its windows. A
        // bookmark marks a single place, so only w1 is stored and w2 is dropped.
        Part().GetSynchronize(FN, FM, w1, w2);
        if (TDatei* D = Wnd()->Document())
            D->SetLesezeichen(number, w1);
    });
}

void TRange::SynchronizeDocument()
{
    Run([&] {
        int32_t w1 = 0;
        int32_t w2 = 0;
        Part().GetSynchronize(FN, FM, w1, w2);
        // The cast to TDChildBas before the one to void matters: a base part may lie at another
        // address than the whole object, and a void pointer can only be compared reliably with one
        // made from the same type.
        if (TDatei* D = Wnd()->Document())
            D->Synchronize(static_cast<const void*>(static_cast<TDChildBas*>(Wnd())), w1, false, w2);
    });
}
