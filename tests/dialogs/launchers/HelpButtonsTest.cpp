// Every dialog with a Help button either greys it (help opens by context
// with F1) or connects it to something: a Help button that can be clicked
// and does nothing is a dead end for the person who clicks it.

#include "core/format/TMargin.h"
#include "core/sections/TChapter.h"
#include "core/sections/TExtraFormat.h"
#include "core/sections/TFootnote.h"
#include "core/witnesses/TBlockMs.h"
#include "core/witnesses/TMs.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/application/TAboutDlg.h"
#include "dialogs/application/TDeleteMssDlg.h"
#include "dialogs/application/TLocationDlg.h"
#include "dialogs/application/TSGMLTagDlg.h"
#include "dialogs/application/TZoomDlg.h"
#include "dialogs/bibliography/TBiblioDlg.h"
#include "dialogs/bibliography/TBiblioListThingDlg.h"
#include "dialogs/bibliography/TBiblioSelectDlg.h"
#include "dialogs/chapter/TChapterDlg.h"
#include "dialogs/counters/TCounterDlg.h"
#include "dialogs/documentformat/TFormatDlg.h"
#include "dialogs/export/TExportMssDlg.h"
#include "dialogs/export/TExportPlainTextDlg.h"
#include "dialogs/footnote/TFootnoteDlg.h"
#include "dialogs/headerreference/THeaderReferenceDlg.h"
#include "dialogs/hyphenation/THyphMechanDlg.h"
#include "dialogs/hyphenation/THyphenationDlg.h"
#include "dialogs/import/TVRNANrDlg.h"
#include "dialogs/index/TIndexDlg.h"
#include "dialogs/indexentry/TIndexEntryDlg.h"
#include "dialogs/links/TCreateCrossDocRefDlg.h"
#include "dialogs/links/THyperlinkDlg.h"
#include "dialogs/margintemplate/TMarginDataDlg.h"
#include "dialogs/objectscale/TOLEScaleDlg.h"
#include "dialogs/paragraphnumbers/TParagraphNrsDlg.h"
#include "dialogs/pdf/TMakePDFDlg.h"
#include "dialogs/preferences/TPreferencesDlg.h"
#include "dialogs/referenceflags/TLineReferenceFlgDlg.h"
#include "dialogs/referenceflags/TReferenceFlgDlg.h"
#include "dialogs/references/TRepairDlg.h"
#include "dialogs/roadmap/TSelectWitnessesDlg.h"
#include "dialogs/sortparagraphs/TSortParagraphsDlg.h"
#include "dialogs/statistics/TStatisticsDlg.h"
#include "dialogs/tabstops/TTabulatorDlg.h"
#include "dialogs/templates/TMergeAppDlg.h"
#include "dialogs/templates/TNewFromTemplateDlg.h"
#include "dialogs/templates/TSaveTemplateDlg.h"
#include "dialogs/transliteration/TTransliterationDlg.h"
#include "dialogs/witnessmatrix/TExportPhylipForm.h"
#include "dialogs/witnessmatrix/TExportSalemansForm.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/bibliography/TBiblioReference.h"
#include "editor/counters/TCounter.h"
#include "editor/formattool/TTemplatePickerDlg.h"
#include "editor/links/TCrossDocLineReference.h"
#include "editor/links/THyperLink.h"
#include "editor/macros/TEditMacroDlg.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/search/TFindMssWnd.h"
#include "editor/search/TFindReplaceWnd.h"
#include "print/manager/TPOManager.h"
#include "reference/biblio/TBiblio.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMetaMethod>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Finds a Help button in two ways: by its role when it sits in a button box, whatever its text, or
// else by its caption. A box button with another role still goes through the caption test.
bool LooksLikeHelp(const QAbstractButton& button)
{
    // buttonRole takes a non-const pointer but just looks the button up, hence the cast.
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button.parentWidget()))
        if (box->buttonRole(const_cast<QAbstractButton*>(&button)) == QDialogButtonBox::HelpRole)
            return true;
    QString text = button.text();
    // The ampersand marks the shortcut letter: "&Help" has to compare equal to "Help". The whole
    // caption must match, so "Help topics" is not taken for a Help button.
    text.remove(u'&');
    return text.compare(QStringLiteral("Help"), Qt::CaseInsensitive) == 0;
}

// QObject asks whether a signal is connected only from inside; its member
// named through a class of our own is callable on any object.
struct THelpSignalPeek : QObject {
    static bool Connected(const QObject& object, const QMetaMethod& signal)
    {
        // isSignalConnected is protected in QObject. Named through this derived class it may be
        // accessed, and the resulting pointer has the type of a QObject member, so it can be
        // applied to objects that are no THelpSignalPeek. Naming it as QObject::isSignalConnected
        // would not compile.
        constexpr auto connected = &THelpSignalPeek::isSignalConnected;
        return (object.*connected)(signal);
    }
};

// A button box turns its Help button's click into its own helpRequested,
// so for such a button that signal is what must be connected.
bool SomethingListens(QAbstractButton& button)
{
    // The box connects itself to the clicked signal of its buttons, so asking the button would
    // report a listener even where nobody handles help.
    if (auto* box = qobject_cast<QDialogButtonBox*>(button.parentWidget()))
        if (box->buttonRole(&button) == QDialogButtonBox::HelpRole)
            return THelpSignalPeek::Connected(*box, QMetaMethod::fromSignal(&QDialogButtonBox::helpRequested));
    // A button outside a box has no such go-between, so a connection to clicked counts. What the
    // connected slot does is not examined, merely that there is one.
    return THelpSignalPeek::Connected(button, QMetaMethod::fromSignal(&QAbstractButton::clicked));
}

// The hyphenation dialog's buttons belong to its base; the window it works
// on does not matter here.
class TIdleHyphenationDlg : public THyphenationDlg {
public:
    // THyphenationDlg leaves the work on the text to virtual methods; they are overridden here
    // with ones that do nothing, so the dialog can be built without an editor window. FFormat is
    // made after the base constructor has run and can serve only calls that come later.
    TIdleHyphenationDlg() : THyphenationDlg(nullptr), FFormat(nullptr, false) {}
    // Handed out by reference, so the format has to live as long as the dialog, which it does as a
    // member.
    TDateiFormat& GetFormat() override { return FFormat; }
    void InsertHyphen(const QByteArray&) override {}
    bool FindNext() override { return false; }
    void CaretLeft() override {}
    void CaretRight() override {}
    void PrevHyphenationPos() override {}
    void NextHyphenationPos() override {}
    bool CanUndo() override { return false; }
    void UndoHyphen() override {}

private:
    TDateiFormat FFormat;
};

// The Help buttons of dialog that show, can be clicked and reach nothing.
QStringList DeadHelpButtons(QWidget& dialog)
{
    // Names are collected instead of stopping at the first hit, so one failure message lists all
    // dead buttons of the dialog.
    QStringList dead;
    // The search goes down through all levels, so buttons inside pages and nested boxes are found
    // too.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // The dialogs are never shown here, so isVisible would be false throughout and the test
        // would pass without checking anything. isVisibleTo asks whether the button would appear
        // if the dialog were shown. Hidden and greyed buttons are skipped, as nobody can click
        // them.
        if (!LooksLikeHelp(*button) || !button->isVisibleTo(&dialog) || !button->isEnabled())
            continue;
        // The object name is the better clue in a failure message; a button without one is
        // reported by its caption.
        if (!SomethingListens(*button))
            dead << (button->objectName().isEmpty() ? button->text() : button->objectName());
    }
    return dead;
}

// What the dialogs are made over: one document, and the values their
// constructors take by reference, alive as long as the dialogs.
struct THelpButtonScene {
    // The order matters: the application and the print manager come first, then the document, then
    // the bibliography and the citation that are built over it.
    THelpButtonScene()
    {
        EnsureApplication();
        // Replaces the installed manager with the full one from the print module for as long as
        // the scene lives; the destructor puts a basic one back, so later tests do not inherit
        // this one.
        TPOManagerBasic::Install(std::make_unique<TPOManager>());
        D = TDatei::M_New(false);
        D->Format->TxtFile->Insert(0, 1, "Alpha beta gamma.\r\n");
        // The sample text is not to count as an unsaved change.
        D->IsDirty = false;
        Biblio = std::make_unique<TBiblio>(D);
        Citation = std::make_unique<TBiblioReference>(D->TxtFile(), -1);
    }
    ~THelpButtonScene()
    {
        // Both were made over the document and have to go before it is closed. Left to the normal
        // destruction of members, they would be released after this body, when the document is
        // already closed.
        Citation.reset();
        Biblio.reset();
        D->CloseWithoutSaving();
        TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>());
    }
    // Declared first, so it is set up before the other members and torn down after them. It also
    // supplies the template folder that two of the dialogs are given.
    TDialogTest Dialog;
    // A plain pointer that the destructor ends with CloseWithoutSaving; it must not be deleted.
    TDatei* D = nullptr;
    std::unique_ptr<TBiblio> Biblio;
    std::unique_ptr<TBiblioReference> Citation;
    TChapter Chapter;
    TFootnote Footnote;
    TAbsatz Absatz;
    TCounter Counter{nullptr, -1};
    TMargin Margin;
    TSchrift Quotation;
    THyperLink Link{nullptr, -1};
    TCrossDocLineReference LineReference{nullptr, -1};
    TRepeatMsg Macro;
    // Empty witness lists are enough here: the dialogs need something to refer to, not something
    // to show.
    std::vector<TMs> Mss;
    std::vector<TBlockMs> BlockMss;
    std::vector<bool> BlockMssChecked;
    // Several dialogs share these values; Text, for one, goes to the tag, the index entry and the
    // hyperlink dialog. Whatever one of them writes back is what the next one starts with.
    QString Text, Caption, FileName, Description;
    QByteArray Field;
    int32_t Number = 1, SX = 100, SY = 100, Template = 0;
    uint16_t Flags = 0, Raster = 0;
    // Flag also reaches the index entry dialog, where false means that the caller has no range.
    bool Flag = false, Isotropic = true;
};

// Pairs a name for the failure trace with a function that builds the dialog. It is a function and
// not a finished dialog because the table is filled at program start, and a QWidget cannot be made
// before the application object exists.
struct THelpButtonDialog {
    const char* name;
    std::function<std::unique_ptr<QWidget>(THelpButtonScene&)> make;
};

template <typename T, typename... Args>
std::unique_ptr<QWidget> Made(Args&&... args)
{
    // The leading nullptr fills the parent parameter, so the caller alone owns the dialog through
    // the returned pointer. Forwarding keeps lvalues as references: a dialog that takes a
    // reference is bound to the scene's value itself, not to a copy that would be gone on return.
    // T cannot be deduced and has to be given. Constructors that take no parent first, such as
    // that of TIdleHyphenationDlg, need make_unique directly.
    return std::make_unique<T>(nullptr, std::forward<Args>(args)...);
}

// The test checks the dialogs listed here and no others, so a new dialog with a Help button needs
// a row of its own. The lambdas capture nothing and get what they need from the scene; some
// constructors take a reference and others a pointer, hence the mixture of s.Flag and &s.Flag.
const THelpButtonDialog HelpButtonDialogs[] = {
    {"About", [](THelpButtonScene&) { return Made<TAboutDlg>(); }},
    {"Delete witnesses", [](THelpButtonScene& s) { return Made<TDeleteMssDlg>(s.Mss); }},
    {"Location", [](THelpButtonScene& s) { return Made<TLocationDlg>(s.Caption, s.Number); }},
    {"Tag", [](THelpButtonScene& s) { return Made<TSGMLTagDlg>(s.Text, int32_t(TSGMLTagDlg::KindTei)); }},
    {"Zoom", [](THelpButtonScene& s) { return Made<TZoomDlg>(s.Number); }},
    {"Bibliography", [](THelpButtonScene& s) { return Made<TBiblioDlg>(*s.Biblio); }},
    {"Citation", [](THelpButtonScene& s) { return Made<TBiblioListThingDlg>(*s.Citation, *s.Biblio); }},
    {"Select citation", [](THelpButtonScene& s) { return Made<TBiblioSelectDlg>(*s.Citation, *s.Biblio); }},
    {"Chapter", [](THelpButtonScene& s) { return Made<TChapterDlg>(s.Chapter); }},
    {"Counter", [](THelpButtonScene& s) { return Made<TCounterDlg>(s.Counter, s.D->Format.get()); }},
    {"Document format", [](THelpButtonScene& s) { return Made<TFormatDlg>(*s.D->Format, s.Description); }},
    {"Export witnesses", [](THelpButtonScene& s) { return Made<TExportMssDlg>(*s.D); }},
    {"Export plain text", [](THelpButtonScene& s) { return Made<TExportPlainTextDlg>(*s.D); }},
    {"Footnote", [](THelpButtonScene& s) { return Made<TFootnoteDlg>(s.Footnote); }},
    {"Header reference", [](THelpButtonScene& s) { return Made<THeaderReferenceDlg>(s.D->Format.get(), s.Field); }},
    {"Hyphenation mechanism", [](THelpButtonScene&) { return Made<THyphMechanDlg>(); }},
    {"Hyphenation", [](THelpButtonScene&) { return std::make_unique<TIdleHyphenationDlg>(); }},
    {"VRNA numbers", [](THelpButtonScene& s) { return Made<TVRNANrDlg>(s.Number, s.Flag, s.Quotation); }},
    {"Index", [](THelpButtonScene& s) { return Made<TIndexDlg>(s.D, nullptr, true); }},
    {"Index entry", [](THelpButtonScene& s) { return Made<TIndexEntryDlg>(s.D, &s.Text, &s.Number, &s.Flag); }},
    {"Cross-document reference", [](THelpButtonScene& s) { return Made<TCreateCrossDocRefDlg>(s.LineReference); }},
    {"Hyperlink", [](THelpButtonScene& s) { return Made<THyperlinkDlg>(s.Link, &s.Text, &s.Flag); }},
    {"Margin template", [](THelpButtonScene& s) { return Made<TMarginDataDlg>(s.D, s.Margin); }},
    {"Object scale",
     [](THelpButtonScene& s) { return Made<TOLEScaleDlg>(&s.SX, &s.SY, &s.Isotropic, 1000, 1000, 500, 500); }},
    {"Paragraph numbers", [](THelpButtonScene&) { return Made<TParagraphNrsDlg>(); }},
    {"Make PDF", [](THelpButtonScene&) { return Made<TMakePDFDlg>(); }},
    {"Preferences", [](THelpButtonScene&) { return Made<TPreferencesDlg>(); }},
    {"Line reference flags", [](THelpButtonScene& s) { return Made<TLineReferenceFlgDlg>(&s.Flags, &s.Raster); }},
    {"Reference flags", [](THelpButtonScene& s) { return Made<TReferenceFlgDlg>(&s.Flags, &s.Raster); }},
    {"Repair", [](THelpButtonScene& s) { return Made<TRepairDlg>(s.Number); }},
    {"Select witnesses",
     [](THelpButtonScene& s) { return Made<TSelectWitnessesDlg>(*s.D->Format, s.BlockMss, s.BlockMssChecked); }},
    {"Sort paragraphs", [](THelpButtonScene& s) { return Made<TSortParagraphsDlg>(s.D); }},
    {"Statistics", [](THelpButtonScene& s) { return Made<TStatisticsDlg>(*s.D); }},
    {"Tab stops", [](THelpButtonScene& s) { return Made<TTabulatorDlg>(s.Absatz, true); }},
    {"Merge apparatus", [](THelpButtonScene&) { return Made<TMergeAppDlg>(); }},
    {"New from template", [](THelpButtonScene& s) { return Made<TNewFromTemplateDlg>(s.Dialog.Templates()); }},
    {"Save template", [](THelpButtonScene& s) { return Made<TSaveTemplateDlg>(s.Dialog.Templates()); }},
    {"Transliteration", [](THelpButtonScene& s) { return Made<TTransliterationDlg>(s.FileName); }},
    {"Genealogical data", [](THelpButtonScene& s) { return Made<TExportPhylipForm>(*s.D); }},
    {"Ordered apparatus", [](THelpButtonScene& s) { return Made<TExportSalemansForm>(*s.D); }},
    {"Font template", [](THelpButtonScene& s) { return Made<TFontTemplateDlg>(*s.D->Format, &s.Template); }},
    {"Paragraph template", [](THelpButtonScene& s) { return Made<TParagraphTemplateDlg>(*s.D->Format, &s.Template); }},
    {"Edit macro", [](THelpButtonScene& s) { return Made<TEditMacroDlg>(s.Macro); }},
    {"Find witnesses", [](THelpButtonScene&) { return Made<TFindMssWnd>(); }},
    {"Find and replace", [](THelpButtonScene&) { return Made<TFindReplaceWnd>(); }},
};

}  // namespace

TEST(HelpButtons, NoneCanBeClickedWithoutAnswer)
{
    // One scene serves all rows and has to outlive the dialogs, which keep references into it.
    // Setting it up once also avoids opening a document for each row.
    THelpButtonScene scene;
    for (const THelpButtonDialog& dialog : HelpButtonDialogs) {
        SCOPED_TRACE(dialog.name);
        // Destroyed at the end of each round, so a dialog is gone before the next one is built and
        // long before the scene closes its document.
        std::unique_ptr<QWidget> shown = dialog.make(scene);
        // No button is pressed; the check reads connections only, so no help window opens.
        // Comparing with an empty list makes a failure print the names of the dead buttons, and as
        // an EXPECT it lets the remaining dialogs be checked too.
        EXPECT_EQ(DeadHelpButtons(*shown), QStringList());
    }
}
