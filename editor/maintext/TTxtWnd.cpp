/*
 * Dispatches the menu commands of the main-text window. Takes says whether an id belongs here, and
 * Command reads the caret and selection into N and M once and hands them to the method that does
 * the work. Its result tells the caller whether an undo step is still to be closed, so a branch
 * whose work closes its own step answers false. Commands that need an apparatus or notes part find
 * its number through TargetPart, which looks at the open windows before it asks the user.
 */
#include "editor/maintext/TTxtWnd.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChildCommandOps.h"
#include "editor/maintext/TTextPositionInfo.h"
#include "editor/paragraphnumbers/TParagraphNumbersDialog.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

// An id handled here stands in three places: this list, Takes and the switch in Command. One
// missing from Takes is reported as not ours even if Command has a case for it.
constexpr int32_t InsertChapterCmd = 41012;
constexpr int32_t InsertParagraphNrs = 41013;
constexpr int32_t InsertSectionBreak = 41014;
constexpr int32_t NewAppEntry = 41016;
constexpr int32_t NewNotEntry = 41017;
constexpr int32_t NewAppCrossRef = 41020;
constexpr int32_t NewNotCrossRef = 41021;
constexpr int32_t RenumberSync = 41265;
constexpr int32_t DeleteSyncNumbers = 41278;
constexpr int32_t PositionInfo = 41330;
constexpr int32_t InsertTableOfContentsCmd = 41029;
// Not a command id but the field type handed to InsertFromDialog.
constexpr int32_t TableOfContentsTypeID = 9;
constexpr int32_t CopyFootnoteRef = 41286;
// 126, 122 and 127 expect a finished format in the command argument, while 41279, 41034 and 41036
// open a dialog for it. The dialog methods record their result under the same three numbers from
// constants of their own, so the values must be changed together.
constexpr int32_t ChapterFormatCmd = 126;
constexpr int32_t FormatChapterCmd = 41279;
constexpr int32_t SectionFormatCmd = 122;
constexpr int32_t FootnoteFormatCmd = 127;
constexpr int32_t FormatSectionsCmd = 41034;
constexpr int32_t FormatReferenceCmd = 41036;
constexpr int32_t CleanReference = 41087;

}  // namespace

TTxtWnd::TTxtWnd(TDCFile& AFile, TWindowHost& host) : TDChild(AFile, host) {}

// The cast is unchecked: the window must have been constructed on a TTxtFile, although the
// constructor accepts any TDCFile.
TTxtFile& TTxtWnd::Text() const
{
    return static_cast<TTxtFile&>(*File());
}

bool TTxtWnd::Takes(int32_t id)
{
    switch (id) {
    case InsertChapterCmd:
    case InsertParagraphNrs:
    case InsertSectionBreak:
    case NewAppEntry:
    case NewNotEntry:
    case NewAppCrossRef:
    case NewNotCrossRef:
    case RenumberSync:
    case DeleteSyncNumbers:
    case PositionInfo:
    case InsertTableOfContentsCmd:
    case CopyFootnoteRef:
    case ChapterFormatCmd:
    case FormatChapterCmd:
    case SectionFormatCmd:
    case FootnoteFormatCmd:
    case FormatSectionsCmd:
    case FormatReferenceCmd:
    case CleanReference: return true;
    default: return false;
    }
}

bool TTxtWnd::Command(int32_t id, const TCommandArg& arg)
{
    int32_t N = 0, M = 0;
    CaretMarkToNM(N, M);
    switch (id) {
    case InsertChapterCmd: {
        // A selection is itself enclosed by the identifier, so the text is asked for only without
        // one; cancelling the box leaves the document as it was.
        if (M >= 0)
            return InsertChapter(N, M);
        QString identifier;
        if (!TAppContext::Current().UI().InputBox(LoadStr(304), LoadStr(305), identifier))
            return false;
        return InsertChapter(GetPosCaret(), identifier);
    }
    case InsertParagraphNrs: return OpenParagraphNumbers(*this);
    case InsertSectionBreak: return InsertAbschnitt(N, M);
    case NewAppEntry:
    // The number in the argument is only a fallback, because TargetPart prefers a single part that
    // is open in a window.
    case NewNotEntry: return NewAppNotReference(false, ArgInt(arg), id == NewAppEntry ? 1 : 2);
    case NewAppCrossRef:
    case NewNotCrossRef: return NewAppNotReference(true, ArgInt(arg), id == NewAppCrossRef ? 1 : 2);
    case RenumberSync:
    case DeleteSyncNumbers: return RenumberSyncCommands(id == DeleteSyncNumbers);
    case PositionInfo: ShowPositionInfo(); return false;
    case InsertTableOfContentsCmd: InsertTableOfContents(); return false;
    case CopyFootnoteRef: return CopyFootnoteReference(N, M);
    case ChapterFormatCmd: {
        // get_if gives null when the argument holds another type, and the command then does
        // nothing.
        const TChapter* format = std::get_if<TChapter>(&arg);
        if (format == nullptr)
            return false;
        // The false leaves the user able to stop a long run with Esc.
        return M < 0 ? ChangeChapter(N, *format) : ChangeChapters(N, M, *format, false);
    }
    case FormatChapterCmd: return FormatChapter(N, M);
    case SectionFormatCmd: {
        const TAbschnitt* format = std::get_if<TAbschnitt>(&arg);
        return format != nullptr && ChangeAbschnittFormats(N, M, *format);
    }
    case FootnoteFormatCmd: {
        const TFootnote* format = std::get_if<TFootnote>(&arg);
        if (format == nullptr)
            return false;
        Text().ChangeFootnote(N, M, *format, false);
        return true;
    }
    case FormatSectionsCmd: return FormatSections(N, M);
    case FormatReferenceCmd: return EditReference(N, M);
    case CleanReference: return ClearReference(N, M);
    default: return false;
    }
}

int32_t TTxtWnd::ChooseTargetPart(int32_t id)
{
    // Number 0 can't pass the Nr >= 1 test in TargetPart, so the dialog opens unless exactly one
    // part of the kind is shown.
    return TargetPart(0, id == NewAppEntry || id == NewAppCrossRef ? 1 : 2);
}

// A part of the kind shown in a window is the one the user works on; with
// none or several shown the number given holds, and without one the user
// chooses.
int32_t TTxtWnd::TargetPart(int32_t Nr, int32_t AppOrNot)
{
    // Needs a document with a format; NewAppNotReference tests both before it calls.
    TDateiFormat& format = *Document()->Format;
    const int32_t count = AppOrNot == 1 ? format.nApp() : format.nNot();
    int32_t shown = 0, shownNr = 0;
    // Parts count from 1, and a number without a file is passed over. With three parts and only 2
    // open, shown is 1 and the result is 2, even for Nr 1. With 2 and 3 open, shownNr ends as 3
    // but is ignored because shown is 2.
    for (int32_t n = 1; n <= count; ++n) {
        TDCFile* part = AppOrNot == 1 ? static_cast<TDCFile*>(format.AppFile(n)) : format.NotFile(n);
        if (part != nullptr && part->Wnd != nullptr) {
            ++shown;
            shownNr = n;
        }
    }
    if (shown == 1)
        return shownNr;
    // Nr isn't compared with count here; NewAppNotReference rejects a number out of range,
    // whichever way it was found.
    if (Nr >= 1)
        return Nr;
    return DocumentDialogs().ExecuteAppNotNrDlg(count, AppOrNot == 1 ? 3 : 2);
}

// The popup's top left is the caret's place on the screen.
TTextPositionInfo* TTxtWnd::ShowPositionInfo()
{
    QPoint caret;
    int32_t height = 0;
    GetCaret().GetPos(&caret, &height);
    auto* popup = new TTextPositionInfo(this, Client()->mapToGlobal(caret),
                                        TPopupFrm::AlignTop | TPopupFrm::AlignLeft, *this);
    popup->show();
    // Keys go to the active window, so without this Esc and Enter would not reach the popup.
    popup->activateWindow();
    return popup;
}

// A table of contents stands in plain text only; the field closes its own
// undo step.
bool TTxtWnd::InsertTableOfContents()
{
    // Only the two ends are tested, not what lies between them; a negative mark position means no
    // selection and passes.
    const bool markInText = GetPosMark() < 0 || Text().Pos2Flag(GetPosMark()).IsText();
    if (!Text().Pos2Flag(GetPosCaret()).IsText() || !markInText) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    return TDChildCommandOps::Current().InsertFromDialog(TableOfContentsTypeID, Text(), GetPosCaret(), GetPosMark());
}
