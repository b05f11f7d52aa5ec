/*
 * Records what an installed class does with the virtual methods listed for its interface: each one
 * is either overridden or left to the default for a stated reason. QRX_SEAM_ENTRY makes one entry
 * from the interface, the class, an expression for the live object and the method rows.
 * InstalledSeamOverrides builds the list on first use, and SeamMethodFaults turns a single entry
 * into messages wherever mark and reason do not fit together. The two meet only in the caller, who
 * walks the entries and passes each one on. Nothing here installs or changes a seam.
 */
#include "app/SeamOverrides.h"

#include "app/TPrintLineLayout.h"
#include "app/TQtSystemColors.h"
#include "app/TWindowedDateiWindows.h"
#include "app/TWindowedDocumentOutput.h"
#include "app/TWindowedLaunchedDialogs.h"
#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedPreviewSwitches.h"
#include "app/TWindowedShell.h"
#include "app/keyboard/TInternalFontKeyboard.h"
#include "app/macromenu/TMacroInfoCommandOps.h"
#include "app/mainwindow/PreviewPanel.h"
#include "app/mainwindow/TMainFormFormatToolTarget.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/mainwindow/TMainFormObjectMenu.h"
#include "app/windowed/TWindowedApparatusDialogs.h"
#include "app/windowed/TWindowedFacsimileServices.h"
#include "app/windowed/TWindowedHeaderDialogs.h"
#include "app/windowed/TWindowedLinkLayoutServices.h"
#include "app/windowed/TWindowedMainTextDialogs.h"
#include "app/windowed/TWindowedTextObjectHost.h"
#include "app/windowed/TWindowedTextOpsDialogs.h"
#include "convert/TProgramImportConverters.h"
#include "convert/tei/TTEIServices.h"
#include "dialogs/bibliography/TWindowedBiblioDialogs.h"
#include "dialogs/counters/TWindowedCounterDialog.h"
#include "dialogs/documentformat/TFormatSubDialogs.h"
#include "dialogs/formattemplates/TTemplateTabDialogs.h"
#include "dialogs/import/TDialogVRNAChoices.h"
#include "dialogs/launchers/TWindowedDocumentDialogs.h"
#include "dialogs/launchers/TWindowedMarkupDialogs.h"
#include "dialogs/links/TWindowedLinkDialogs.h"
#include "dialogs/paragraphnumbers/TWindowedParagraphNumbersDialog.h"
#include "dialogs/partsettings/TPartSettingsDialogs.h"
#include "dialogs/pdf/TWindowedPdfDialogs.h"
#include "editor/apparatus/TAppNotEntryTarget.h"
#include "editor/charmap/TXkbCharKeys.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/fields/TEditorFieldServices.h"
#include "editor/fields/TEditorTEIFieldReader.h"
#include "editor/formatting/TWindowedFormatDialogs.h"
#include "editor/markup/TShortCutsAutotext.h"
#include "editor/popups/TQtInteraction.h"
#include "print/manager/TPOManager.h"
#include "print/printing/TQtPrintDialogShell.h"
#include "reference/index/build/TPrintOutsIndexBuilder.h"
#include "dialogs/launchers/TLaunchedDialogs.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDateiWindows.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TDocumentOutput.h"
#include "document/transfer/TImportConverters.h"
#include "platform/TAppContext.h"

// Each installed seam names the class the windowed start installs
// (app/TProgramSteps.cpp) and every virtual of its interface that has a
// default: overridden by that class, or named with the reason its default
// is the program's own work. A new virtual with a default adds its row
// here, in the same change.
#define QRX_SEAM_ENTRY(TInterface, TImplementation, Current, ...)                                              \
    SeamOverridesOf<TInterface, TImplementation>(                                                              \
        #TInterface, #TImplementation, [] { return static_cast<const TInterface*>(Current); }, [] {          \
            using I = TInterface;                                                                              \
            using C = TImplementation;                                                                         \
            return std::vector<TSeamMethod>{__VA_ARGS__};                                                      \
        }())
#define OVERRIDDEN(Name) QRX_SEAM_OVERRIDE(I, C, Name)
// The form for an overloaded name: what follows the name is the signature, return type first, that
// picks one overload. ImportRTF and SetAndRecordCommand each have two signatures and so two rows;
// void(int32_t, int32_t) stands for one SetAndRecordCommand and void(int32_t, TRepeatMsgTypen,
// const void*) for the other. A further overload needs a row of its own. The signature is taken as
// variadic arguments, so a comma outside round brackets, as in a template argument list, does not
// cut it short.
#define OVERRIDDEN_OF(Name, ...) QRX_SEAM_OVERRIDE_OF(I, C, Name, __VA_ARGS__)
// A row for a method the class leaves alone. Reason must be real text, because SeamMethodFaults
// takes a null DefaultReason to mean that none was given. Only the pointer is tested there, so an
// empty text would pass too; whether the wording still holds is for people to judge. Once the
// class gets its own version of the method, the row has to become OVERRIDDEN, or the stated reason
// contradicts the code.
#define BY_DEFAULT(Name, Reason) QRX_SEAM_DEFAULT(I, C, Name, Reason)

namespace {

// Builds one entry for each QRX_SEAM_ENTRY. The method rows are made at once, by a lambda that is
// called on the spot. The expression for the live object is wrapped in a lambda of its own
// instead, so it yields whatever is installed when that lambda is called, not what was there when
// the arguments were put together. The macro also turns both class names into text exactly as they
// are written in the entry, so an alias would appear under its alias name.
std::vector<TSeamOverrides> MakeInstalledSeamOverrides()
{
    // The entries take the address of the reference their accessor returns, except the one for
    // TWindowHost: its Current() already gives a pointer, which is null while no host is
    // installed. A new entry has to follow the kind of its accessor, as the result is cast to a
    // pointer to the const interface. An entry also needs a class that implements an interface, so
    // seams filled by a maker or a single hook, such as TFrmRoadmap or THelpLaunchers::About, have
    // a row in ProgramSeams but none here.
    return {
        QRX_SEAM_ENTRY(TUserInteraction, TQtInteraction, &TAppContext::Current().UI(),
            BY_DEFAULT(CanAsk, "the window's user is there to answer; batch runs and clients' calls install their own")),
        QRX_SEAM_ENTRY(TFieldServices, TEditorFieldServices, &TFieldServices::Current(),
            OVERRIDDEN(GetField), OVERRIDDEN(CrossDocReferenceDialog), OVERRIDDEN(DefaultLineRefFlag),
            OVERRIDDEN(DefaultPageRefFlag), OVERRIDDEN(NewFieldMarkup)),
        QRX_SEAM_ENTRY(TLinkDialogs, TWindowedLinkDialogs, &TLinkDialogs::Current(),
            OVERRIDDEN(CrossDocReference), OVERRIDDEN(Hyperlink), OVERRIDDEN(TableOfContents),
            OVERRIDDEN(GraphicsHint)),
        QRX_SEAM_ENTRY(TCounterDialog, TWindowedCounterDialog, &TCounterDialog::Current(),
            OVERRIDDEN(Execute)),
        QRX_SEAM_ENTRY(TImportConverters, TProgramImportConverters, &ImportConverters(),
            OVERRIDDEN(ImportVRNA), OVERRIDDEN_OF(ImportRTF, bool(const QString&, TDatei&, TDCFile&, int32_t)),
            OVERRIDDEN_OF(ImportRTF, bool(const QByteArray&, TDatei&, int32_t, int32_t, TDCFile&)),
            OVERRIDDEN(ImportTEI), OVERRIDDEN(WordToRtf), OVERRIDDEN(ImportHTML)),
        QRX_SEAM_ENTRY(TDateiShell, TWindowedShell, &DateiShell(),
            OVERRIDDEN(SetStatusLine), OVERRIDDEN(SetStatusClick), OVERRIDDEN(SetBackgroundStatus),
            OVERRIDDEN(SetStatusGauge), OVERRIDDEN(BringToFront), OVERRIDDEN(ActiveDocument),
            OVERRIDDEN(BringApplicationToFront), OVERRIDDEN(SaveDialog), OVERRIDDEN(OpenDialog),
            OVERRIDDEN(SyncWindowsAlways), OVERRIDDEN(ChooseTemplate), OVERRIDDEN(SaveTemplateDialog),
            OVERRIDDEN(SaveFileDialog), OVERRIDDEN(OpenWindows), OVERRIDDEN(CloseWindows), OVERRIDDEN(SetTitles),
            OVERRIDDEN(DateiAbmelden), OVERRIDDEN(NavigatorUpdate), OVERRIDDEN(NavigatorBeginUpdate),
            OVERRIDDEN(NavigatorEndUpdate), OVERRIDDEN(NavigatorSelect), OVERRIDDEN(MergeAppDialog),
            BY_DEFAULT(Notice, "a window shows an outcome on its status line, as SetStatusLine does")),
        QRX_SEAM_ENTRY(TDateiWindows, TWindowedDateiWindows, &DateiWindows(),
            OVERRIDDEN(UsedFormatsChange), OVERRIDDEN(UsedFormatsCaretMove), OVERRIDDEN(UsedFormatsFormatChange),
            OVERRIDDEN(SynchronizePart), OVERRIDDEN(SynchronizeRoadMaps), OVERRIDDEN(SyncFacsimiles),
            OVERRIDDEN(ReOpenWindows), OVERRIDDEN(UpdateToolbar),
            BY_DEFAULT(LayoutFormatChange,
                       "the page-layout manager drops the layout itself: the document tells TPOManagerBasic"),
            OVERRIDDEN(ClearStatusClick),
            BY_DEFAULT(SwallowCaptionActivations,
                       "a click queued on a caption while the changes were applied only activates its window; no move loop follows it here"),
            OVERRIDDEN(CloseMainWindow)),
        QRX_SEAM_ENTRY(TDocumentCommandHost, TEditorCommandHost, &DocumentCommandHost(),
            OVERRIDDEN(ClientRest), OVERRIDDEN(WindowBounds), OVERRIDDEN(WidthToPixels), OVERRIDDEN(MdiScrollBars),
            OVERRIDDEN(SetMdiScrollBars), OVERRIDDEN(SearchWindow),
            BY_DEFAULT(SearchingSilently,
                       "no search of the program runs for another: the documents search each other's windows through SearchWindow"),
            OVERRIDDEN(HistoryStorePos), OVERRIDDEN(RecordCommand), OVERRIDDEN(SuspendActivationRecording),
            OVERRIDDEN(ResumeActivationRecording), OVERRIDDEN(UpdateToolbar), OVERRIDDEN(ShowStemma),
            OVERRIDDEN(ShowUsedFormats)),
        QRX_SEAM_ENTRY(TDocumentDialogs, TWindowedDocumentDialogs, &DocumentDialogs(),
            OVERRIDDEN(ExecuteFormatDlg), OVERRIDDEN(ExecuteSiglaEditDlg), OVERRIDDEN(ExecuteDeleteMssDlg),
            OVERRIDDEN(ExecuteAppNotNrDlg), OVERRIDDEN(ExportPlainTextDlg), OVERRIDDEN(ExecuteExportMssDlg)),
        QRX_SEAM_ENTRY(TDocumentOutput, TWindowedDocumentOutput, &DocumentOutput(),
            OVERRIDDEN(PrintDocument), OVERRIDDEN(PrintDocumentWithoutDialog), OVERRIDDEN(MakePDF),
            OVERRIDDEN(ShowPrintPreview), OVERRIDDEN(ClosePrintPreview), OVERRIDDEN(ExportRTF),
            OVERRIDDEN(CanExportRTF), OVERRIDDEN(ExportTEIFile), OVERRIDDEN(CanExportTEI), OVERRIDDEN(ExportHTML),
            OVERRIDDEN(CanExportHTML)),
        QRX_SEAM_ENTRY(TPrintDialogShell, TQtPrintDialogShell, &TPrintDialogShell::Current(),
            BY_DEFAULT(HasPrinter,
                       "its default lists the platform's printers"),
            OVERRIDDEN(Execute)),
        QRX_SEAM_ENTRY(TLaunchedDialogs, TWindowedLaunchedDialogs, &LaunchedDialogs(),
            OVERRIDDEN(AppNotNrDialog),
            BY_DEFAULT(SiglaWindowExists,
                       "Insert > Siglum opens the sigla window through TTextOpsDialogs; nothing reaches this launcher"),
            BY_DEFAULT(BringUpSiglaWindow,
                       "Insert > Siglum opens the sigla window through TTextOpsDialogs; nothing reaches this launcher"),
            BY_DEFAULT(ShowSiglaWindow,
                       "Insert > Siglum opens the sigla window through TTextOpsDialogs; nothing reaches this launcher"),
            BY_DEFAULT(ExecuteSiglaWindow,
                       "Insert > Siglum opens the sigla window through TTextOpsDialogs; nothing reaches this launcher")),
        QRX_SEAM_ENTRY(TFormatSubDialogs, TWindowedFormatSubDialogs, &FormatSubDialogs(),
            OVERRIDDEN(SchriftDlg)),
        QRX_SEAM_ENTRY(TTemplateTabDialogs, TWindowedTemplateTabDialogs, &TemplateTabDialogs(),
            OVERRIDDEN(NewTemplate), OVERRIDDEN(Absatz), OVERRIDDEN(Schrift), OVERRIDDEN(Tabs),
            OVERRIDDEN(Abschnitt), OVERRIDDEN(PartSettings), OVERRIDDEN(MarginData), OVERRIDDEN(CopySettings),
            OVERRIDDEN(ImportFileName), OVERRIDDEN(ImportTemplates), OVERRIDDEN(TemplateSpacing),
            OVERRIDDEN(ReplaceFont), OVERRIDDEN(Hierarchy)),
        QRX_SEAM_ENTRY(TPartSettingsDialogs, TWindowedPartSettingsDialogs, &PartSettingsDialogs(),
            OVERRIDDEN(Schrift), OVERRIDDEN(ReferenceFlags), OVERRIDDEN(Transliteration)),
        QRX_SEAM_ENTRY(TDChildCommandOps, TMacroInfoCommandOps, &TDChildCommandOps::Current(),
            OVERRIDDEN(Operation), OVERRIDDEN(Dialog), OVERRIDDEN(DocumentCommand), OVERRIDDEN(Search),
            OVERRIDDEN(ReplaceAgain),
            BY_DEFAULT(ShiftReferences,
                       "its default is the window's own reference shift"),
            BY_DEFAULT(Synchronize,
                       "its default is the window's own synchronisation"),
            OVERRIDDEN(InsertFromDialog), OVERRIDDEN(LocationAdd), OVERRIDDEN(SetInfoText),
            OVERRIDDEN(KeyboardIsEffective)),
        QRX_SEAM_ENTRY(TEntryTargetWindow, TAppNotEntryTarget, &TEntryTargetWindow::Current(),
            OVERRIDDEN(NewReference), OVERRIDDEN(NewCrossRef)),
        QRX_SEAM_ENTRY(TObjectMenu, TMainFormObjectMenu, &TObjectMenu::Current(),
            OVERRIDDEN(Show)),
        QRX_SEAM_ENTRY(TFormatDialogs, TWindowedFormatDialogs, &TFormatDialogs::Current(),
            OVERRIDDEN(FontDialog), OVERRIDDEN(ParagraphDialog), OVERRIDDEN(TabsDialog), OVERRIDDEN(MarginDialog),
            OVERRIDDEN(PartSettingsDialog), OVERRIDDEN(FontTemplatePicker), OVERRIDDEN(ParagraphTemplatePicker)),
        QRX_SEAM_ENTRY(TFormatToolTarget, TMainFormFormatToolTarget, &TFormatToolTarget::Current(),
            OVERRIDDEN(MayFormat), OVERRIDDEN(Command), OVERRIDDEN(FocusDocument)),
        QRX_SEAM_ENTRY(TParagraphNumbersDialog, TWindowedParagraphNumbersDialog, &TParagraphNumbersDialog::Current(),
            OVERRIDDEN(Execute)),
        QRX_SEAM_ENTRY(TPartEnvironment, TWindowedPartEnvironment, &TPartEnvironment::Current(),
            OVERRIDDEN(PartClosing), OVERRIDDEN(CreateWindow), OVERRIDDEN(ActiveWindow), OVERRIDDEN(ActivateWindow),
            OVERRIDDEN(LockRedraw), OVERRIDDEN(UnlockRedraw), OVERRIDDEN(NotIdle), OVERRIDDEN(WindowColor)),
        QRX_SEAM_ENTRY(TPreviewHost, TMainFormPreviewHost, &TPreviewHost::Current(),
            OVERRIDDEN(EnterPreviewMode), OVERRIDDEN(LeavePreviewMode), OVERRIDDEN(SetPreviewPage),
            OVERRIDDEN(GotoButtonRect), OVERRIDDEN(LockRedraw), OVERRIDDEN(UnlockRedraw)),
        QRX_SEAM_ENTRY(TPreviewSwitches, TWindowedPreviewSwitches, &TPreviewSwitches::Current(),
            OVERRIDDEN(ParagraphAreas)),
        QRX_SEAM_ENTRY(TPdfDialogs, TWindowedPdfDialogs, &TPdfDialogs::Current(),
            OVERRIDDEN(ExecuteMakePDFDlg)),
        QRX_SEAM_ENTRY(TLineLayout, TPrintLineLayout, &TLineLayout::Current(),
            OVERRIDDEN(NextLine)),
        QRX_SEAM_ENTRY(TSystemColors, TQtSystemColors, &TSystemColors::Current(),
            OVERRIDDEN(EditText), OVERRIDDEN(DisabledText), OVERRIDDEN(HighlightedText)),
        QRX_SEAM_ENTRY(TPOManagerBasic, TPOManager, &TPOManagerBasic::Current(),
            OVERRIDDEN(GetPO), OVERRIDDEN(DeletePO), OVERRIDDEN(OnChangeDocumentFormat), OVERRIDDEN(ResetPO),
            OVERRIDDEN(NotIdle), OVERRIDDEN(Timer)),
        QRX_SEAM_ENTRY(TIndexBuilder, TPrintOutsIndexBuilder, &TIndexBuilder::Current(),
            OVERRIDDEN(MakeIndex)),
        QRX_SEAM_ENTRY(TMainTextDialogs, TWindowedMainTextDialogs, &TMainTextDialogs::Current(),
            OVERRIDDEN(ChapterDialog), OVERRIDDEN(SectionDialog), OVERRIDDEN(FootnoteDialog)),
        QRX_SEAM_ENTRY(TTextObjectHost, TWindowedTextObjectHost, &TTextObjectHost::Current(),
            BY_DEFAULT(ShowHint,
                       "its default shows the tool tip at the mouse"),
            BY_DEFAULT(Confirm,
                       "its default asks in a message box"),
            BY_DEFAULT(SetAndRecord,
                       "its default reaches the macro recorder"),
            BY_DEFAULT(RecordCommand,
                       "its default reaches the macro recorder"),
            OVERRIDDEN(StoreLocation),
            BY_DEFAULT(ShowMainTextWords,
                       "its default shows the words in the main text's window"),
            BY_DEFAULT(ShowPartWord,
                       "its default synchronises the part's window"),
            OVERRIDDEN(WindowCommand),
            BY_DEFAULT(AskWordShift,
                       "its default runs the reference shift dialog"),
            OVERRIDDEN(BackgroundActivity),
            BY_DEFAULT(PopupMenu,
                       "its default pops the menu up"),
            BY_DEFAULT(PassCommand,
                       "its default hands the command to the part's window")),
        QRX_SEAM_ENTRY(TTextOpsDialogs, TWindowedTextOpsDialogs, &TTextOpsDialogs::Current(),
            OVERRIDDEN(SortParagraphs), OVERRIDDEN(ChooseSigla), OVERRIDDEN(ShowSiglaWindow),
            OVERRIDDEN(ChooseAlternate), OVERRIDDEN(ScaleObject), OVERRIDDEN(HeaderReference),
            OVERRIDDEN(ExistingHeaderRefs)),
        QRX_SEAM_ENTRY(THeaderDialogs, TWindowedHeaderDialogs, &THeaderDialogs::Current(),
            OVERRIDDEN(HeaderReferenceDialog)),
        QRX_SEAM_ENTRY(TApparatusDialogs, TWindowedApparatusDialogs, &TApparatusDialogs::Current(),
            OVERRIDDEN(ReferenceOptions), OVERRIDDEN(FindSigla), OVERRIDDEN(ShowWitnessGroups),
            OVERRIDDEN(MessageWithSigla)),
        QRX_SEAM_ENTRY(TLinkLayoutServices, TWindowedLinkLayoutServices, &TLinkLayoutServices::Current(),
            OVERRIDDEN(CatTxtFile), OVERRIDDEN(GetPrinterPaperSize)),
        QRX_SEAM_ENTRY(TFacsimileServices, TWindowedFacsimileServices, &TFacsimileServices::Current(),
            OVERRIDDEN(LoadPicture), OVERRIDDEN(ShowInViewer), OVERRIDDEN(HasViewer), OVERRIDDEN(AssignGraphics)),
        QRX_SEAM_ENTRY(TTEIServices, TProgramTEIServices, &TTEIServices::Current(),
            BY_DEFAULT(AddSurface,
                       "outside an export there is no facsimile list; the export installs its own services"),
            OVERRIDDEN(WideToSgml), OVERRIDDEN(GetUniqueID),
            BY_DEFAULT(MsToWit,
                       "its default is the export's witness id"),
            BY_DEFAULT(ExportFileName,
                       "outside an export no file is written; the export installs its own services"),
            BY_DEFAULT(ImportDocument,
                       "outside an import no document is read; the import installs its own services"),
            BY_DEFAULT(ImportAddress,
                       "outside an import no document is read; the import installs its own services"),
            BY_DEFAULT(UnreadableZone,
                       "outside an import nothing is reported; the import installs its own services")),
        QRX_SEAM_ENTRY(TTEIFieldReader, TEditorTEIFieldReader, &TTEIFieldReader::Current(),
            OVERRIDDEN(FieldMarkup)),
        QRX_SEAM_ENTRY(TVRNAChoices, TDialogVRNAChoices, &TVRNAChoices::Current(),
            OVERRIDDEN(Ask)),
        QRX_SEAM_ENTRY(TFontKeyboard, TInternalFontKeyboard, &TFontKeyboard::Current(),
            OVERRIDDEN(FromFont), OVERRIDDEN(FontIsRTL)),
        QRX_SEAM_ENTRY(TAutotextSource, TShortCutsAutotext, &TAutotextSource::Current(),
            OVERRIDDEN(GetText), OVERRIDDEN(New)),
        QRX_SEAM_ENTRY(TMarkupDialogs, TWindowedMarkupDialogs, &TMarkupDialogs::Current(),
            OVERRIDDEN(TagDialog), OVERRIDDEN(IndexEntryDialog), OVERRIDDEN(LocationDialog),
            OVERRIDDEN(LineReferenceDialog)),
        QRX_SEAM_ENTRY(TBiblioDialogs, TWindowedBiblioDialogs, &TBiblioDialogs::Current(),
            OVERRIDDEN(Settings), OVERRIDDEN(Authorize)),
        QRX_SEAM_ENTRY(TWindowHost, TMainFormHost, TWindowHost::Current(),
            OVERRIDDEN(AddMDIChild), OVERRIDDEN(ActivateMDIChild), OVERRIDDEN(AccomodateChildPosition),
            OVERRIDDEN(ClientRest), OVERRIDDEN(ActiveDChild), OVERRIDDEN(CommandTarget),
            OVERRIDDEN(SetCommandTarget), OVERRIDDEN(SetInputFocus), OVERRIDDEN(SetStatusLine),
            OVERRIDDEN(SetStatusGauge), OVERRIDDEN(SetPageLabel), OVERRIDDEN(ClearStatusClick),
            OVERRIDDEN(UpdateToolbar), OVERRIDDEN(UpdateToolbarFormat), OVERRIDDEN(UpdateMenuItems),
            OVERRIDDEN(ChildPopupMenu),
            BY_DEFAULT(PopupChildMenu,
                       "its default pops up the main window's ChildPopupMenu"),
            BY_DEFAULT(WheelScrollLines,
                       "its default is the desktop's setting"),
            OVERRIDDEN(Overwrite), OVERRIDDEN(SetMarkierungErweitern), OVERRIDDEN(MarkierungErweitern),
            OVERRIDDEN(SyncWindowsAlways), OVERRIDDEN(SyncDocsAlways),
            BY_DEFAULT(SyncGraphics,
                       "nothing calls it: the windows synchronise the viewer through SyncGraphics::Sync"),
            OVERRIDDEN(SynchronizeDocument), OVERRIDDEN(FindFound), OVERRIDDEN(SetFindFound),
            OVERRIDDEN(FindWindowUpdate), OVERRIDDEN(FormatToolOpen), OVERRIDDEN(NotIdle),
            OVERRIDDEN(StoreShiftState), OVERRIDDEN(RecordKey), OVERRIDDEN(CaretWidth),
            OVERRIDDEN(ShowInactiveCarets), OVERRIDDEN(ForegroundActiveDocument), OVERRIDDEN(RulerUpdateChild),
            OVERRIDDEN(RulerDetach),
            BY_DEFAULT(BringingToFront,
                       "its default counts the host's own BeginBringToFront and EndBringToFront"),
            OVERRIDDEN(MacroRecording), OVERRIDDEN(RecordCommand), OVERRIDDEN(RecordChar), OVERRIDDEN(RecordText),
            OVERRIDDEN(MacroPlaying), OVERRIDDEN_OF(SetAndRecordCommand, void(int32_t, int32_t)),
            OVERRIDDEN_OF(SetAndRecordCommand, void(int32_t, TRepeatMsgTypen, const void*)),
            OVERRIDDEN(RecordTypedCommand), OVERRIDDEN(CanRepeat), OVERRIDDEN(DoRepeat),
            OVERRIDDEN(MacroSearchFailed), OVERRIDDEN(MainBasic), OVERRIDDEN(PrintPreviewOpen),
            OVERRIDDEN(ParagraphAreasShown)),
        QRX_SEAM_ENTRY(TCharKeys, TXkbCharKeys, &TCharKeys::Current(),
            OVERRIDDEN(KeyFor)),
    };
}

}  // namespace

#undef QRX_SEAM_ENTRY
#undef OVERRIDDEN
#undef OVERRIDDEN_OF
#undef BY_DEFAULT

// Checks an entry against itself. For each method it compares only Overridden with the presence of
// DefaultReason, and InstalledClass serves just for the wording. The live object is not looked at,
// so the result does not depend on what is installed at the time of the call. Two combinations are
// in order: overridden without a reason, and not overridden with one. A virtual that has no row
// gives no message here, so an empty result does not prove that the list of methods is complete.
std::vector<std::string> SeamMethodFaults(const TSeamOverrides& overrides)
{
    // Stays empty when every row fits, and also for an entry without methods. The messages are
    // strings of their own, so they remain usable after the entry is gone.
    std::vector<std::string> faults;
    // The loop does not stop at the first mismatch, so one call shows all of them in the order of
    // the rows. An overloaded method has one row for each signature and can therefore be reported
    // more than once.
    for (const TSeamMethod& method : overrides.Methods) {
        // The two branches exclude each other, so a row gives at most one message. With Name
        // GetField, InstalledClass TEditorFieldServices, Overridden false and no reason, the text
        // is "GetField is left at its default by TEditorFieldServices". With Name CanAsk,
        // InstalledClass TQtInteraction, Overridden true and a reason set, it is "CanAsk is named
        // as a default, but TQtInteraction overrides it". The explicit std::string at the start
        // makes the whole chain a joining of strings.
        if (!method.Overridden && method.DefaultReason == nullptr)
            faults.push_back(std::string(method.Name) + " is left at its default by " + overrides.InstalledClass);
        else if (method.Overridden && method.DefaultReason != nullptr)
            faults.push_back(std::string(method.Name) + " is named as a default, but " + overrides.InstalledClass +
                             " overrides it");
    }
    return faults;
}

// Returns a view of the same list on every call, without copying an entry. SeamMethodFaults takes
// one entry at a time, so a full check has to walk the whole span; an empty answer for one entry
// says nothing about the next.
std::span<const TSeamOverrides> InstalledSeamOverrides()
{
    // Made when first asked for, and the language sees to it that this happens once even if
    // several threads call together. Being const, the vector cannot grow or move its entries
    // later, which keeps spans handed out earlier valid.
    static const std::vector<TSeamOverrides> seams = MakeInstalledSeamOverrides();
    // The span holds only a pointer and a length. That works because seams is static; with an
    // ordinary local vector it would point to freed memory as soon as the function returned.
    return seams;
}
