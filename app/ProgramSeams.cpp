/*
 * Builds one table that tells, for each seam listed, whether its default is in place and how to
 * put it back. Small templates each produce a row for one way of installing: a class with Current
 * and Install, an accessor with a setter, the application context, or a maker function. MakeSeams
 * joins these rows with others written out by hand, and ProgramSeams builds the table on its first
 * call and hands out a view of it. The rows store functions, not results, so a test or a restore
 * acts on the global state at the moment it is called.
 */
#include "app/ProgramSeams.h"

#include "app/help/THelpLaunchers.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "app/menuhandlers/TMenuWindows.h"
#include "app/viewhandlers/TViewCommands.h"
#include "dialogs/documentformat/TFormatSubDialogs.h"
#include "dialogs/formattemplates/TTemplateTabDialogs.h"
#include "dialogs/launchers/TLaunchedDialogs.h"
#include "dialogs/partsettings/TPartSettingsDialogs.h"
#include "document/TDatei.h"
#include "document/format/TBiblioBasic.h"
#include "document/format/TDateiFormat.h"
#include "document/objects/TQRXObjectClasses.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDateiWindows.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TDocumentOutput.h"
#include "document/seams/TExportPhylipDlg.h"
#include "document/seams/TExportSalemansDlg.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TFrmRoadmap.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/find/TTextSearchServices.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "document/text/part/TPartEnvironment.h"
#include "document/text/part/TSystemColors.h"
#include "document/text/references/TFieldServices.h"
#include "document/transfer/TImportConverters.h"
#include "editor/apparatus/TApparatusDialogs.h"
#include "editor/charmap/TCharKeys.h"
#include "editor/counters/TCounterDialog.h"
#include "editor/formatting/TFontKeyboard.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/formattool/TFormatToolTarget.h"
#include "editor/header/THeaderDialogs.h"
#include "editor/intext/TTextObjectHost.h"
#include "editor/links/TFacsimileServices.h"
#include "editor/links/TLinkDialogs.h"
#include "editor/links/TLinkLayoutServices.h"
#include "convert/tei/TTEIServices.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "convert/vrna/TVRNAChoices.h"
#include "editor/maintext/TEntryTargetWindow.h"
#include "editor/maintext/TMainTextDialogs.h"
#include "editor/markup/TAutotextSource.h"
#include "editor/markup/TMarkupDialogs.h"
#include "editor/markup/TObjectMenu.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/objects/TQRXImageObject.h"
#include "editor/paragraphnumbers/TParagraphNumbersDialog.h"
#include "editor/preview/TPreviewHost.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChildCommandOps.h"
#include "editor/window/TDChildSeams.h"
#include "reference/index/TIndexBuildFields.h"
#include "reference/index/TIndexBuilder.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "platform/TEventPump.h"
#include "platform/TTimer.h"
#include "print/draw/TPreviewSwitches.h"
#include "print/makeup/TPageDrawer.h"
#include "print/pdf/TPdfDialogs.h"
#include "print/printing/TPrintDialogShell.h"
#include "print/printing/TQRXPrintDialog.h"
#include "reference/biblio/CslProcessor.h"
#include "reference/biblio/TBiblioDialogs.h"
#include "reference/biblio/TBiblioFields.h"
#include "reference/biblio/TNodeCslBackend.h"
#include "reference/biblio/sources/RemoteLibrary.h"

#include <typeinfo>
#include <vector>

namespace {

// Short names for the two fills the table uses; a row of the third kind, Pending, would have to
// name TSeamFill in full.
constexpr auto Installed = TSeamFill::Installed;
constexpr auto OwnDefault = TSeamFill::OwnDefault;

// A label for the Where column, not opened as a file here. TProgramSeam keeps bare pointers for
// Name and Where, so both need text that lives as long as the table, as string literals do.
constexpr const char* Steps = "app/TProgramSteps.cpp";

// Tells whether the object behind current is exactly a TDefault. The second type must be given
// when the default is not T itself: for TClock it is TSystemClock.
template <class T, class TDefault = T>
bool IsOfType(const T& current)
{
    // On a reference to a class with virtual functions, typeid gives the type of the actual
    // object, so an object of a class derived from TDefault does not count as the default. If T
    // had no virtual function, the declared types would be compared and the answer could not
    // change at run time.
    return typeid(current) == typeid(TDefault);
}

// A seam class with Current() and Install(std::unique_ptr<T>).
template <class T>
TProgramSeam ProgramSeamsClassSeam(const char* name, TSeamFill fill, const char* where, std::function<void(TDatei&)> probe = {})
{
    // T is both the interface and its own default here, so a plain T must be constructible without
    // arguments. The values follow the field order of TProgramSeam, and NeedsDisplay keeps its
    // initial false. A restore makes a fresh T, so state held by an earlier default object does
    // not come back with it.
    return {name, fill, where, [] { return IsOfType<T>(T::Current()); },
            [] { T::Install(std::make_unique<T>()); }, std::move(probe)};
}

// A seam reached through an accessor and set through a Set... routine.
template <class T, class TDefault = T>
TProgramSeam ProgramSeamsSetterSeam(const char* name, TSeamFill fill, const char* where, T& (*current)(),
                        void (*set)(std::unique_ptr<T>), std::function<void(TDatei&)> probe = {})
{
    // Both lambdas copy the function pointer they use, because they run long after this call has
    // returned. TDefault has to derive from T: for TEventPump a TQtEventPump is made and handed
    // over as a unique_ptr to the base class. The object is later deleted through that base, which
    // therefore needs a virtual destructor.
    return {name, fill, where, [current] { return IsOfType<T, TDefault>(current()); },
            [set] { set(std::make_unique<TDefault>()); }, std::move(probe)};
}

// A seam of the application context itself.
template <class T, class TDefault>
TProgramSeam ProgramSeamsContextSeam(const char* name, TSeamFill fill, const char* where, T& (TAppContext::*current)(),
                         void (TAppContext::*set)(std::unique_ptr<T>))
{
    // TAppContext::Current() is called inside the lambdas and not captured, so the context that is
    // current at the time of the call is the one tested or restored. The inner parentheses are
    // needed because a call binds more tightly than the member pointer operator. The closing empty
    // braces leave Probe unset for these rows.
    return {name, fill, where, [current] { return IsOfType<T, TDefault>((TAppContext::Current().*current)()); },
            [set] { (TAppContext::Current().*set)(std::make_unique<TDefault>()); }, {}};
}

// A seam filled by a maker function.
template <class T>
TProgramSeam ProgramSeamsMakerSeam(const char* name, TSeamFill fill, const char* where, std::function<void(TDatei&)> probe = {})
{
    // There is no default object to compare: the default is that no maker is set. So the test asks
    // HasMaker, and the restore installs an empty value in place of the maker.
    return {name, fill, where, [] { return !T::HasMaker(); }, [] { T::Install({}); }, std::move(probe)};
}

// Gives the TFrmRoadmap probe the apparatus it works on. It throws where there is none instead of
// returning null, so the caller can use the reference at once.
TAppFile& FirstApparatus(TDatei& D)
{
    // Format is tested before it is used; a document without a format and a format without an
    // apparatus number 1 both end up as null here and take the same throw.
    TAppFile* part = D.Format != nullptr ? D.Format->AppFile(1) : nullptr;
    if (part == nullptr)
        throw EQrxError("the document has no critical apparatus");
    return *part;
}

// The test for the TVariantManager row. It reads the makers by swapping in an empty set, looking
// at what Install hands back and installing that again, so the question leaves the state as it
// found it.
bool HasNoRebuilder()
{
    // From here until the second Install no maker is set, so nothing that builds through
    // TVariantManager may run in between.
    TVariantManager::TMakers installed = TVariantManager::Install({});
    // All three must be empty to count as the default; with File alone set the answer is false.
    // The result is taken before the move below, after which the members of installed can no
    // longer be relied on.
    const bool none = !installed.String && !installed.Markup && !installed.File;
    // Without this step the mere test would leave the program without its makers.
    TVariantManager::Install(std::move(installed));
    return none;
}

// Most rows come from the templates; the others are spelled out in field order. For TWindowHost a
// null pointer is itself the default, while TPreviewSwitches and TCharKeys are reset with
// Install(nullptr) yet tested by type. Hooks such as THelpLaunchers::About are at their default
// when empty. KeyboardMap and DontCombineNext start with a working function instead, so their
// restore copies it from a fresh TViewCommands. Only TCharKeys sets the last field, NeedsDisplay.
std::vector<TProgramSeam> MakeSeams()
{
    // Each row is copied out of the braces into the vector, so whatever a row captures must be
    // copyable; a lambda holding a unique_ptr would not compile. The restores therefore make their
    // object when they run, which also lets them be called more than once.
    return {
        ProgramSeamsContextSeam<TUserInteraction, THeadlessInteraction>("TUserInteraction", Installed, Steps, &TAppContext::UI,
                                                            &TAppContext::SetUI),
        ProgramSeamsSetterSeam<TEscapeCheck, TPumpingEscapeCheck>("TEscapeCheck", Installed, Steps, CurrentEscapeCheck,
                                                      SetCurrentEscapeCheck),
        ProgramSeamsContextSeam<TShell, TDesktopShell>("TShell", Installed, Steps, &TAppContext::Shell, &TAppContext::SetShell),
        ProgramSeamsContextSeam<TClipboard, TNoClipboard>("TClipboard", Installed, "app/main.cpp", &TAppContext::Clipboard,
                                              &TAppContext::SetClipboard),
        ProgramSeamsContextSeam<TClock, TSystemClock>("TClock", OwnDefault, "the system clock", &TAppContext::Clock,
                                          &TAppContext::SetClock),
        ProgramSeamsContextSeam<TRandom, TSystemRandom>("TRandom", OwnDefault, "the system's random source", &TAppContext::Random,
                                            &TAppContext::SetRandom),
        ProgramSeamsContextSeam<TFileOps, TFileOps>("TFileOps", OwnDefault, "the real file system", &TAppContext::Files,
                                        &TAppContext::SetFiles),
        ProgramSeamsSetterSeam<TEventPump, TQtEventPump>("TEventPump", OwnDefault, "Qt's event loop", CurrentEventPump,
                                             SetCurrentEventPump),
        ProgramSeamsSetterSeam<TTimerService, TQtTimerService>("TTimerService", OwnDefault, "Qt's timers", CurrentTimers,
                                                   SetCurrentTimers),
        {"TQRXObjectClasses", Installed, Steps, [] { return TQRXObjectClasses::Table().empty(); },
         [] { TQRXObjectClasses::Install({}); }, {}},
        ProgramSeamsClassSeam<TFieldServices>("TFieldServices", Installed, Steps),
        ProgramSeamsClassSeam<TLinkDialogs>("TLinkDialogs", Installed, Steps),
        ProgramSeamsClassSeam<TCounterDialog>("TCounterDialog", Installed, Steps),
        {"TQRXImageObject::OpenPictureDialog", Installed, Steps, [] { return !TQRXImageObject::OpenPictureDialog(); },
         [] { TQRXImageObject::OpenPictureDialog() = {}; }, {}},
        ProgramSeamsSetterSeam<TDateiShell>("TDateiShell", Installed, Steps, DateiShell, SetDateiShell),
        ProgramSeamsSetterSeam<TDateiWindows>("TDateiWindows", Installed, Steps, DateiWindows, SetDateiWindows),
        ProgramSeamsSetterSeam<TDocumentCommandHost>("TDocumentCommandHost", Installed, Steps, DocumentCommandHost,
                                         SetDocumentCommandHost),
        ProgramSeamsSetterSeam<TDocumentDialogs>("TDocumentDialogs", Installed, Steps, DocumentDialogs, SetDocumentDialogs),
        ProgramSeamsSetterSeam<TDocumentOutput>("TDocumentOutput", Installed, Steps, DocumentOutput, SetDocumentOutput),
        {"TPrintDialogShell", Installed, Steps, [] { return IsOfType<TPrintDialogShell>(TPrintDialogShell::Current()); },
         [] { TPrintDialogShell::Install(std::make_unique<TPrintDialogShell>()); }, {}},
        ProgramSeamsSetterSeam<TLaunchedDialogs>("TLaunchedDialogs", Installed, Steps, LaunchedDialogs, SetLaunchedDialogs),
        ProgramSeamsSetterSeam<TFormatSubDialogs>("TFormatSubDialogs", Installed, Steps, FormatSubDialogs, SetFormatSubDialogs),
        ProgramSeamsSetterSeam<TTemplateTabDialogs>("TTemplateTabDialogs", Installed, Steps, TemplateTabDialogs,
                                        SetTemplateTabDialogs),
        ProgramSeamsSetterSeam<TPartSettingsDialogs>("TPartSettingsDialogs", Installed, Steps, PartSettingsDialogs,
                                         SetPartSettingsDialogs),
        ProgramSeamsClassSeam<TDChildCommandOps>("TDChildCommandOps", Installed, Steps),
        ProgramSeamsClassSeam<TEntryTargetWindow>("TEntryTargetWindow", Installed, Steps),
        ProgramSeamsClassSeam<TObjectMenu>("TObjectMenu", Installed, Steps),
        ProgramSeamsClassSeam<TFormatDialogs>("TFormatDialogs", Installed, Steps),
        ProgramSeamsClassSeam<TFormatToolTarget>("TFormatToolTarget", Installed, Steps),
        ProgramSeamsClassSeam<TParagraphNumbersDialog>("TParagraphNumbersDialog", Installed, Steps),
        ProgramSeamsClassSeam<TPartEnvironment>("TPartEnvironment", Installed, Steps),
        {"TWindowHost", Installed, Steps, [] { return TWindowHost::Current() == nullptr; },
         [] { TWindowHost::Install(nullptr); }, {}},
        ProgramSeamsClassSeam<TPreviewHost>("TPreviewHost", Installed, Steps),
        {"TPreviewSwitches", Installed, Steps, [] { return IsOfType<TPreviewSwitches>(TPreviewSwitches::Current()); },
         [] { TPreviewSwitches::Install(nullptr); }, {}},
        ProgramSeamsClassSeam<TPdfDialogs>("TPdfDialogs", Installed, Steps),
        ProgramSeamsClassSeam<TLineLayout>("TLineLayout", Installed, Steps),
        ProgramSeamsClassSeam<TSystemColors>("TSystemColors", Installed, Steps),
        {"TCharKeys", Installed, Steps, [] { return IsOfType<TCharKeys>(TCharKeys::Current()); },
         [] { TCharKeys::Install(nullptr); }, {}, true},
        {"TPOManagerBasic", Installed, Steps, [] { return IsOfType<TPOManagerBasic>(TPOManagerBasic::Current()); },
         [] { TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>()); }, {}},
        {"TTextSearchServices::LoadTransliterationFn", Installed, Steps,
         [] { return !TextSearchServices().LoadTransliterationFn; },
         [] { TextSearchServices().LoadTransliterationFn = {}; }, {}},
        {"TTextSearchServices::ShowRegExGroupsFn", Installed, Steps,
         [] { return !TextSearchServices().ShowRegExGroupsFn; }, [] { TextSearchServices().ShowRegExGroupsFn = {}; },
         {}},
        ProgramSeamsClassSeam<TMainTextDialogs>("TMainTextDialogs", Installed, Steps),
        ProgramSeamsClassSeam<TTextObjectHost>("TTextObjectHost", Installed, Steps),
        ProgramSeamsClassSeam<TTextOpsDialogs>("TTextOpsDialogs", Installed, Steps),
        ProgramSeamsClassSeam<TLinkLayoutServices>("TLinkLayoutServices", Installed, Steps),

        ProgramSeamsSetterSeam<TMenuWindows>("TMenuWindows", OwnDefault, "its default opens each window through its launcher",
                                 MenuWindows, SetMenuWindows),
        ProgramSeamsSetterSeam<TMenuDocumentRoutines>("TMenuDocumentRoutines", OwnDefault,
                                          "its default runs each routine on the documents", MenuRoutines,
                                          SetMenuRoutines),
        ProgramSeamsClassSeam<TDChildSeams>("TDChildSeams", OwnDefault, "its default works through the window and the registry"),
        ProgramSeamsClassSeam<TWindowTextOps>("TWindowTextOps", OwnDefault, "its default is the window's own find and tag work"),
        {"TPageDrawer", OwnDefault, "its default draws through the document's device",
         [] { return IsOfType<TPageDrawer>(TPageDrawer::Current()); },
         [] { TPageDrawer::Install(std::make_unique<TPageDrawer>()); }, {}},
        {"TQRXPrintDialog", OwnDefault, "made on the first print request", [] { return QRXPrintDialog() == nullptr; },
         [] { SetQRXPrintDialog(nullptr); }, {}},

        ProgramSeamsClassSeam<TFontKeyboard>("TFontKeyboard", Installed, Steps),
        ProgramSeamsClassSeam<TAutotextSource>("TAutotextSource", Installed, Steps),
        ProgramSeamsClassSeam<TApparatusDialogs>("TApparatusDialogs", Installed, Steps),
        ProgramSeamsClassSeam<TMarkupDialogs>("TMarkupDialogs", Installed, Steps, [](TDatei&) {
            // These three only receive what the dialog call writes and are then dropped; the
            // document passed to the probe is not used.
            QString text;
            int32_t number = 0;
            bool range = false;
            TMarkupDialogs::Current().IndexEntryDialog(text, number, range);
        }),
        ProgramSeamsClassSeam<THeaderDialogs>("THeaderDialogs", Installed, Steps),
        {"TFrmRoadmap", Installed, Steps, [] { return !TFrmRoadmap::HasMaker(); }, [] { TFrmRoadmap::Install({}); },
         [](TDatei& D) { TFrmRoadmap::Create(FirstApparatus(D)); }},
        ProgramSeamsClassSeam<TFacsimileServices>("TFacsimileServices", Installed, Steps, [](TDatei&) {
            // If the probe runs while a replacement is installed, that object receives the null
            // pointer and the empty values.
            TFacsimileServices::Current().ShowInViewer(nullptr, QString(), {});
        }),
        ProgramSeamsClassSeam<TTEIServices>("TTEIServices", Installed, Steps),
        ProgramSeamsClassSeam<TTEIFieldReader>("TTEIFieldReader", Installed, Steps),
        ProgramSeamsClassSeam<TVRNAChoices>("TVRNAChoices", Installed, Steps),
        {"TVariantManager", Installed, Steps, HasNoRebuilder, [] { TVariantManager::Install({}); },
         [](TDatei& D) {
             // Takes the generated string, which the probe throws away; only the way the call ends
             // matters.
             QByteArray out;
             // ESilentAbort is swallowed, so a run broken off that way counts as a normal end of
             // the probe. Any other exception goes on to the caller.
             try {
                 TVariantManager::CreateString(D, out);
             } catch (const ESilentAbort&) {
             }
         }},
        ProgramSeamsMakerSeam<TExportPhylipDlg>("TExportPhylipDlg", Installed, Steps),
        ProgramSeamsMakerSeam<TExportSalemansDlg>("TExportSalemansDlg", Installed, Steps),
        ProgramSeamsClassSeam<TIndexBuilder>("TIndexBuilder", Installed, Steps, [](TDatei& D) {
            // The document reaches MakeIndex through these fields, as a list of one; the first
            // argument of the call stays null.
            TIndexBuildFields fields;
            fields.SetDocuments({&D});
            TIndexBuilder::Current().MakeIndex(nullptr, fields);
        }),
        {"TBiblioBasic", Installed, Steps, [] { return !TBiblioBasic::HasMaker(); },
         [] { TBiblioBasic::Install({}); }, {}},
        ProgramSeamsClassSeam<TBiblioDialogs>("TBiblioDialogs", Installed, Steps),
        {"TCslBackend", OwnDefault, "its default runs the JavaScript CSL processor under Node.js",
         [] { return IsOfType<TCslBackend, TNodeCslBackend>(TCslBackend::Current()); },
         [] { TCslBackend::Install({}); }, {}},
        {"TBiblioFields", OwnDefault, "its default finds the citation and list fields among the part's fields",
         [] { return IsOfType<TBiblioFields>(TBiblioFields::Current()); }, [] { TBiblioFields::Install({}); }, {}},
        {"RemoteLibrary", OwnDefault, "its default makes the Zotero connector",
         [] { return !RemoteLibrary::HasMaker(); }, [] { RemoteLibrary::Install({}); }, {}},
        ProgramSeamsSetterSeam<TImportConverters>("TImportConverters", Installed, Steps, ImportConverters, SetImportConverters,
                                      [](TDatei& D) {
                                          // The document must have a Format with a TxtFile, since
                                          // both are dereferenced to name the target of the
                                          // import.
                                          ImportConverters().ImportRTF(QStringLiteral("a.rtf"), D, *D.Format->TxtFile, 0);
                                      }),
        {"THelpLaunchers::About", Installed, Steps, [] { return !HelpLaunchers().About; },
         [] { HelpLaunchers().About = {}; }, {}},
        {"THelpLaunchers::InternetUpdate", Installed, Steps, [] { return !HelpLaunchers().InternetUpdate; },
         [] { HelpLaunchers().InternetUpdate = {}; }, {}},
        {"TViewCommands::KeyboardMap", OwnDefault, "its default shows the keyboard map",
         [] { return bool(ViewCommands().KeyboardMap); },
         [] { ViewCommands().KeyboardMap = TViewCommands().KeyboardMap; }, {}},
        {"TViewCommands::DontCombineNext", OwnDefault, "its default stops the next combination",
         [] { return bool(ViewCommands().DontCombineNext); },
         [] { ViewCommands().DontCombineNext = TViewCommands().DontCombineNext; }, {}},
        {"TViewCommands::StarField", Installed, Steps, [] { return !ViewCommands().StarField; },
         [] { ViewCommands().StarField = {}; }, {}},
    };
}

}  // namespace

// The rows are const, but their functions can still be called, and Restore does change the
// program: it replaces whatever is installed at that moment. Probe is empty in most rows, and
// calling an empty std::function throws std::bad_function_call, so a caller has to test it first.
std::span<const TProgramSeam> ProgramSeams()
{
    // Kept until the program ends, so the returned span stays valid between calls. If MakeSeams
    // throws, nothing is kept and the next call builds the table again.
    static const std::vector<TProgramSeam> seams = MakeSeams();
    return seams;
}
