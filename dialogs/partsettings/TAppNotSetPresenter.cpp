/*
 * Moves one document part's settings into the dialog's controls and, on OK, back again, and keeps
 * the rules about which controls can be seen or used in between. Show fills the lists, loads the
 * stored values and then runs the click handlers, so that visibility follows from what was loaded.
 * Those handlers work on the controls and leave the part alone; OKBtnClick checks the numbers
 * before the Write methods store anything. AN, FApp and FNot hold the part under its more special
 * types and are null where a type does not fit, so a null test guards the settings of each kind.
 * The fonts take another path: FontClick hands a font to its sub-dialog directly, and ShowSamples
 * redraws from the stored fonts.
 */
#include "dialogs/partsettings/TAppNotSetPresenter.h"

#include "core/format/FormatAlgebra.h"
#include "core/markup/EditEscapedText.h"
#include "core/markup/MarkupEscapes.h"
#include "core/numbers/LocaleNumbers.h"
#include "core/numbers/NumberFormatting.h"
#include "core/tables/DefinitionTables.h"
#include "core/text/ValueRoutines.h"
#include "dialogs/documentformat/FormatLengths.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/inputs/NumberEdits.h"
#include "dialogs/partsettings/TAppNotSetDlg.h"
#include "dialogs/partsettings/TPartSettingsDialogs.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/ControlHelpers.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>
#include <cstdlib>

namespace {

// The bases are string table ids of consecutive runs, so a list item's index is its id minus the
// base: chapter items take 140 to 147, page items 150 to 157. Both runs must keep the same order,
// because FillChapterLine swaps one for the other and keeps the index.
constexpr int32_t ChapterItemsBase = 140;      // "None" .. "Use chapter style"
constexpr int32_t PageItemsBase = 150;         // the same counting pages
constexpr int32_t ChapterLineItems = 8;
constexpr int32_t InitialChapterBase = 190;    // "On first item in chapter" ..
constexpr int32_t InitialChapterItems = 5;
constexpr int32_t PrintAsBase = 900;           // "Don't print" .. "Document end"
constexpr int32_t AppNotSetPrintAsItems = 5;
constexpr int32_t SpaceItemsBase = 110;        // "No Break" .. "Six-per-EM space"
constexpr int32_t SpaceItems = 10;
constexpr int32_t SeparatorWidths = 11;        // 0.0 mm .. 1.0 mm
constexpr int32_t RepaginationNote = 651;
constexpr int32_t PleaseNoteCaption = 650;
constexpr uint32_t WitnessOptionsVersion = 100000;  // parentheses and notes purposes
constexpr int32_t AllowGrayedAll = 2;
// Positions in the CBPrintAs list, not string ids; they must follow the order of the strings from
// PrintAsBase, where 900 is item 0 and 904 is item 4.
constexpr int32_t SectionEndItem = 3;
constexpr int32_t DocumentEndItem = 4;
constexpr int32_t NotPrintedItem = 0;

bool ItemIn(int32_t item, std::initializer_list<int32_t> items)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

void SetItems(QComboBox* box, int32_t firstId, int32_t count)
{
    // Qt selects the first item when an empty box gets one, so after a refill the caller has to
    // set the index it wants, -1 included.
    box->clear();
    for (int32_t i = 0; i < count; ++i)
        box->addItem(LoadStr(firstId + i));
}

void ShowIndex(QComboBox* box, int32_t index)
{
    // A stored value outside the list shows as no selection. ReadIndex then leaves the field
    // alone, so a value this list doesn't know survives OK unless the user picks an item. The box
    // must already be filled, or every index counts as outside.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Writes the selected item's index; no selection keeps the setting.
template <class T>
void ReadIndex(const QComboBox* box, T& field)
{
    if (box->currentIndex() >= 0)
        field = T(box->currentIndex());
}

uint8_t Checked(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

QString Escaped(const QLineEdit* edit)
{
    // The const_cast is there because GetEditEscapedText takes a non-const pointer, while the
    // callers here only want to read.
    return GetEditEscapedText(const_cast<QLineEdit*>(edit), false, false);
}

// A control shown or hidden takes the label that names it along.
void SetShown(QWidget* dialog, QWidget* control, bool shown)
{
    // The label is found through its buddy, so a label follows its control only if the dialog has
    // set that control as its buddy.
    control->setVisible(shown);
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == control)
            label->setVisible(shown);
}

// Blanks inside the parentheses text separate the pairs: "( ) [ ]".
bool HoldsPairs(const QString& text)
{
    // n signs separated by single blanks hold n - 1 blanks, so an odd count means an even number
    // of signs. "( ) [ ]" has 3 blanks and passes, "( ) [" has 2 and fails, "()" and an empty text
    // have 0 and fail. Trimming first keeps blanks at the ends out of the count.
    return text.trimmed().count(u' ') % 2 == 1;
}

}  // namespace

TAppNotSetPresenter::TAppNotSetPresenter(TAppNotSetDlg& dlg, TDCFile& ADCFile, TDateiFormat& Frm)
    : Fl(ADCFile), AN(dynamic_cast<TAppNotFile*>(&ADCFile)), FDlg(dlg), FFrm(Frm)
{
    // A dynamic_cast of a null pointer gives null, so for a part that is no TAppNotFile both of
    // these stay null as well.
    FApp = dynamic_cast<TAppFile*>(AN);
    FNot = dynamic_cast<TNotFile*>(AN);
}

void TAppNotSetPresenter::Show()
{
    // The order matters: ShowIndex compares with the number of items, so lists come before values,
    // and FillChapterLine needs the page or chapter choice that ShowCommon has set. The handlers
    // at the end read the loaded controls and therefore come last.
    FillLists();
    ShowCommon();
    if (AN != nullptr)
        ShowPartSettings();
    EnablePartControls();
    FillChapterLine();
    ShowIndex(FDlg.CBChapterLine, Fl.ChapterAndLine);
    ColorDisabledControls(&FDlg, FDlg.palette().window().color());
    CBChapterLineClick();
    CBStyleClick();
    CBPrintAsClick();
    BMssListClick();
    ShowSamples();
}

void TAppNotSetPresenter::FillLists()
{
    SetItems(FDlg.CBInitialChapter, InitialChapterBase, InitialChapterItems);
    // The boxes for text that gets printed show it in the part's own typeface, but at the dialog's
    // size, so a very small or large part font doesn't spoil the layout.
    const TSchrift font = PartFont();
    const qreal dialogSize = FDlg.font().pointSizeF();
    for (QLineEdit* box : {FDlg.EKlammer, FDlg.EReferenceEnd, FDlg.EReferenceBetween, FDlg.EBetweenLines,
                           FDlg.EAfterLineNumbers, FDlg.EAfterCrossReferences, FDlg.EFromTo, FDlg.ESequens,
                           FDlg.EBisZeichen}) {
        SetSampleFont(box, font);
        QFont sized = box->font();
        sized.setPointSizeF(dialogSize);
        box->setFont(sized);
    }
    FDlg.CBSeparator->clear();
    // The index is the width in tenths of a millimetre: item 3 reads 0.3 mm, with the decimal sign
    // of the user's locale. Linie.Breite holds this index directly.
    for (int32_t i = 0; i < SeparatorWidths; ++i)
        FDlg.CBSeparator->addItem(QLocale().toString(i / 10.0, 'f', 1) + QStringLiteral(" mm"));
    SetItems(FDlg.CBPrintAs, PrintAsBase, AppNotSetPrintAsItems);
    SetItems(FDlg.CBSiglaSpace, SpaceItemsBase, SpaceItems);
    SetItems(FDlg.CBSpaceVorKlammer, SpaceItemsBase, SpaceItems);
    FillNumberingStyles(*FDlg.CBIndicesNrTyp, QString());
}

void TAppNotSetPresenter::ShowCommon()
{
    SetEditEscapedText(FDlg.EAfterCrossReferences, Fl.NachQuerverweis);
    SetEditEscapedText(FDlg.ECrossRefStrPage, Fl.CrossRefStrPage);
    SetEditEscapedText(FDlg.ECrossRefStrLine, Fl.CrossRefStrLine);
    SetEditEscapedText(FDlg.ESequens, Fl.Sequens);
    SetEditEscapedText(FDlg.EBisZeichen, Fl.BisZeichen);
    FDlg.BNumberNextLine->setChecked(Fl.NumberNextLine != 0);
    ShowIndex(FDlg.CBStyle, Fl.FootnoteStyle);
    // Numbering styles are matched by the number attached to each item, not by position, so this
    // list must be read with GetComboObject and not with ReadIndex.
    SelectComboObject(*FDlg.CBIndicesNrTyp, Fl.IndicesNrTyp);
    ShowIndex(FDlg.CBSiglaSpace, Fl.SpaceZwischenSigla);
    LengthToEdit(FDlg.ELeft, Fl.Linie.L);
    LengthToEdit(FDlg.ERight, Fl.Linie.R);
    // The distance is stored in tenths: 25 shows as 2.5, and WriteCommon multiplies by 10 to get
    // 25 back.
    FloatToEdit(FDlg.EAbove, 1, Fl.Linie.Abst / 10.0);
    ShowIndex(FDlg.CBSeparator, Fl.Linie.Breite);
    const bool pages = Fl.GetUsePageLines();
    FDlg.RBPages->setChecked(pages);
    FDlg.RBChapter->setChecked(!pages);
}

void TAppNotSetPresenter::ShowPartSettings()
{
    FDlg.EBezeichnung->setText(AN->Bezeichnung);
    if (FNot != nullptr)
        ShowIndex(FDlg.CBPurpose, FNot->Purpose);
    if (FApp != nullptr) {
        FDlg.BMssList->setChecked(FApp->GetMssListe() != 0);
        FDlg.BCriticus->setChecked(FApp->GetCriticus() != 0);
        ShowIndex(FDlg.CBMssListVerbose, FApp->GetMssListeVerbose());
        // Shown as plain text; WriteWitnessParentheses escapes it again before storing.
        FDlg.CBWitnessParentheses->setEditText(MarkupCodesToPlain(FApp->WitnessParentheses, false));
        FDlg.BHideAbsentMss->setChecked(FApp->FHideAbsentMss != 0);
    }
    ShowIndex(FDlg.CBInitialChapter, AN->PageInitialChapter);
    FDlg.BRefLargerFirst->setChecked(AN->GetRefLargerFirst() != 0);
    // PrintAs holds a bit whose index counts from 1, while list items count from 0. Item 3
    // therefore stands for bit index 4, and WritePartSettings adds the 1 again.
    ShowIndex(FDlg.CBPrintAs, BitToIndex(AN->PrintAs) - 1);
    ShowIndex(FDlg.CBRestartFootnotes, AN->RestartFootnotes);
    FDlg.BProcessParagraphs->setChecked(AN->GetProcessParagraphs() == 1);
    // Working copies: BDefaultFlagClick changes these two, and the part gets them in
    // WritePartSettings, so Cancel drops the change.
    FDefaultFlag = AN->DefaultFlag;
    FDefaultFlagRaster = AN->DefaultFlagRaster;
    FDlg.BUseTextFont->setChecked(AN->GetUseTextFont() != 0);
    FDlg.BDontEmbedLemma->setChecked(AN->GetDontEmbedLemma() != 0);
    FDlg.BBreakOnNextPage->setChecked(AN->GetBreakOnNextPage() != 0);
    FDlg.BHeader->setChecked(AN->GetHeader() != 0);
    FDlg.BRefStartLineWord2->setChecked(AN->GetRefStartLineWord2() != 0);
    FDlg.BDontFloat->setChecked(AN->DontFloat == 1);
    FDlg.BLineBreakAtChapter->setChecked(AN->GetLineBreakAtChapter() != 0);
    LengthToEdit(FDlg.EMinSpaceAbove, AN->MinAbstVor);
    // The check box means the opposite of the field: checked is stored as 0, unchecked as 1.
    FDlg.BExpandAbstand->setChecked(AN->AbstandFixed != 1);
    SetEditEscapedText(FDlg.EKlammer, AN->CharKlammer);
    SetEditEscapedText(FDlg.ENachFussnote, AN->NachFussnote);
    SetEditEscapedText(FDlg.EReferenceEnd, AN->EintraegeEnde);
    SetEditEscapedText(FDlg.EReferenceBetween, AN->EintraegeTrennung);
    SetEditEscapedText(FDlg.EBetweenLines, AN->EintragZeilenTrennung);
    SetEditEscapedText(FDlg.EAfterLineNumbers, AN->EintragNachZeilenNr);
    SetEditEscapedText(FDlg.EFromTo, AN->AppVerbindungsZeichen);
    ShowIndex(FDlg.CBSpaceVorKlammer, AN->SpaceVorKlammer);
    FDlg.ETranslit->setText(AN->TransLitFile);
}

// The form starts with the part's own controls disabled and its kind's
// panels hidden; a notes or apparatus part gets them.
void TAppNotSetPresenter::EnablePartControls()
{
    const bool part = AN != nullptr;
    for (QWidget* control : FDlg.PartControls())
        control->setEnabled(part);
    // Hiding the tab instead of removing it keeps the indexes of the other tabs as they are.
    FDlg.PageControl->setTabVisible(FDlg.PageControl->indexOf(FDlg.TSTransliteration), part);
    FDlg.PApp->setVisible(FApp != nullptr);
    FDlg.PSiglaSpace->setVisible(FApp != nullptr);
    FDlg.PNot->setVisible(FNot != nullptr);
    PropagateEnabled(FDlg.GBSpaceAbove);
}

// Chapter and line -----------------------------------------------------------

void TAppNotSetPresenter::FillChapterLine()
{
    // Read before the refill, since clearing the list loses the selection. Item 5 of the chapter
    // list thus becomes item 5 of the page list; with nothing selected, -1 is put back.
    const int index = FDlg.CBChapterLine->currentIndex();
    SetItems(FDlg.CBChapterLine, FDlg.RBPages->isChecked() ? PageItemsBase : ChapterItemsBase, ChapterLineItems);
    FDlg.CBChapterLine->setCurrentIndex(index);
}

void TAppNotSetPresenter::BUsePageLinesClick()
{
    // Show calls FillChapterLine itself and not this handler, which would also bring up the note
    // when counting by pages.
    FillChapterLine();
    if (FDlg.RBPages->isChecked())
        ResMessageBoxWnd(&FDlg, RepaginationNote, PleaseNoteCaption, MsgBox::IconInformation | MsgBox::Ok);
}

void TAppNotSetPresenter::CBChapterLineClick()
{
    const int32_t item = FDlg.CBChapterLine->currentIndex();
    // The two rules overlap: items 4 and 5 enable the initial chapter and show the end line font,
    // 6 does only the latter, 1, 2 and 7 only the former. With no selection, -1 is in neither
    // list.
    FDlg.CBInitialChapter->setEnabled(AN != nullptr && ItemIn(item, {1, 2, 4, 5, 7}));
    const bool secondary = Style() == TextReference || ItemIn(item, {4, 5, 6});
    FDlg.BFontEndLineNrs->setVisible(secondary);
    FDlg.FontEndLineNrsShow->setVisible(secondary);
}

// Style and placement --------------------------------------------------------

int32_t TAppNotSetPresenter::Style() const
{
    return FDlg.CBStyle->currentIndex();
}

void TAppNotSetPresenter::CBStyleClick()
{
    // Controls that don't suit the style are hidden but keep their contents, and OK writes them
    // all the same, so switching the style back and forth loses nothing.
    const bool textReference = Style() == TextReference;
    FDlg.BFontIndices->setText(textReference ? QObject::tr("&Indices") : QObject::tr("Footnote Numbers in &Text"));
    FDlg.BRefLargerFirst->setVisible(textReference);
    FDlg.CBIndicesNrTyp->setVisible(textReference);
    SetShown(&FDlg, FDlg.CBRestartFootnotes, !textReference);
    FDlg.BFontFootnoteRef->setVisible(Style() == DoubleFootnotes11);
    FDlg.FontFootnoteRefShow->setVisible(Style() == DoubleFootnotes11);
    SetShown(&FDlg, FDlg.EKlammer, textReference);
    SetShown(&FDlg, FDlg.ENachFussnote, !textReference);
    // The end line number font depends on the style as well as on the chapter item, so its
    // visibility has to be worked out again here.
    CBChapterLineClick();
    ShowSamples();
}

void TAppNotSetPresenter::CBPrintAsClick()
{
    const int32_t item = FDlg.CBPrintAs->currentIndex();
    FDlg.BProcessParagraphs->setVisible(item == SectionEndItem || item == DocumentEndItem);
}

// Witnesses ------------------------------------------------------------------

void TAppNotSetPresenter::BMssListClick()
{
    // Hiding absent witnesses can be chosen when this part's own list box is off and at least one
    // apparatus of the format has a list. The loop reads the stored settings, counting from 1, and
    // stops at the first hit.
    bool listed = false;
    for (int32_t i = 1; i <= FFrm.nApp() && !listed; ++i)
        listed = FFrm.AppFile(i)->GetMssListe() != 0;
    FDlg.BHideAbsentMss->setEnabled(AN != nullptr && !FDlg.BMssList->isChecked() && listed);
    FDlg.PVerbose->setVisible(FDlg.BMssList->isChecked());
    CBMssListVerboseChange();
}

void TAppNotSetPresenter::CBMssListVerboseChange()
{
    const int32_t item = FDlg.CBMssListVerbose->currentIndex();
    // Parentheses apply to items 1 and 2 of the verbose list, and only while that list is itself
    // enabled.
    FDlg.CBWitnessParentheses->setEnabled(FDlg.CBMssListVerbose->isEnabled() && (item == 1 || item == 2));
}

void TAppNotSetPresenter::CBWitnessParenthesesChange()
{
    // Every choice but the first needs the newer file version; if RequestVersion refuses, the
    // first comes back. Setting index 0 can't ask a second time, since the test wants an index
    // above 0.
    if (AN != nullptr && FDlg.CBWitnessParentheses->currentIndex() > 0 &&
        !FFrm.RequestVersion(WitnessOptionsVersion))
        FDlg.CBWitnessParentheses->setCurrentIndex(0);
}

bool TAppNotSetPresenter::IsSpecialPurpose(int32_t index) const
{
    return index >= 1 && index <= 3;
}

// A special purpose (XML tagging, indexing, graphic linking) suggests notes
// that are not printed, tied to text references, larger ones first. The
// suggestion goes into the controls only, so that Cancel keeps the part.
void TAppNotSetPresenter::CBPurposeChange()
{
    if (FNot == nullptr || FDlg.CBPurpose->currentIndex() <= 0)
        return;
    // The version is asked for on any purpose above 0, special or not; a refusal returns to item 0
    // before any suggestion is made.
    if (!FFrm.RequestVersion(WitnessOptionsVersion)) {
        FDlg.CBPurpose->setCurrentIndex(0);
        return;
    }
    if (!IsSpecialPurpose(FDlg.CBPurpose->currentIndex()))
        return;
    FDlg.CBPrintAs->setCurrentIndex(NotPrintedItem);
    FDlg.CBStyle->setCurrentIndex(TextReference);
    FDlg.BRefLargerFirst->setChecked(true);
    // Called directly so that the controls shown match the suggested style and print setting.
    CBStyleClick();
    CBPrintAsClick();
}

void TAppNotSetPresenter::CBIndicesNrTypChange()
{
    ShowSamples();
}

// Sub-dialogs ------------------------------------------------------------------

void TAppNotSetPresenter::BDefaultFlagClick()
{
    // The sub-dialog works on 32-bit locals; the 16-bit members take them over only when it is
    // accepted.
    uint32_t flags = FDefaultFlag;
    uint32_t raster = FDefaultFlagRaster;
    if (!PartSettingsDialogs().ReferenceFlags(&FDlg, flags, raster))
        return;
    FDefaultFlag = uint16_t(flags);
    FDefaultFlagRaster = uint16_t(raster);
}

void TAppNotSetPresenter::BTranslitClick()
{
    QString name = FDlg.ETranslit->text();
    if (PartSettingsDialogs().Transliteration(&FDlg, name))
        FDlg.ETranslit->setText(name);
}

void TAppNotSetPresenter::BClearClick()
{
    FDlg.ETranslit->clear();
}

void TAppNotSetPresenter::FontClick(TSchrift& font)
{
    if (PartSettingsDialogs().Schrift(&FDlg, font, FFrm.OpenType() ? 1 : 0, AllowGrayedAll))
        ShowSamples();
}

// Samples -----------------------------------------------------------------------

TSchrift TAppNotSetPresenter::MainTextFont() const
{
    TSchrift font = FFrm.TxtFile->Ab.A[0].Schrift;
    // The fallbacks form a chain: what the part's font leaves undefined comes from the main text,
    // and what that leaves undefined from DefaultSchrift. Both methods fill a local font, so the
    // stored ones keep their undefined values.
    font.NoUndefined(DefaultSchrift);
    return font;
}

TSchrift TAppNotSetPresenter::PartFont() const
{
    TSchrift font = Fl.Ab.A[0].Schrift;
    font.NoUndefined(MainTextFont());
    return font;
}

void TAppNotSetPresenter::ShowSample(QWidget* panel, const TSchrift& base, const TSchrift& font)
{
    TSchrift shown = base;
    shown.Modify(font);
    // The cast is unchecked: callers must pass a QLabel.
    auto* label = static_cast<QLabel*>(panel);
    SetSamplePanel(label, shown, 0);
    // Size is in tenths and may be negative, hence the abs: 105 and -105 both show 10.5.
    label->setText(FloatToGeneral(std::abs(shown.Size) / 10.0));
}

void TAppNotSetPresenter::ShowSamples()
{
    const TSchrift part = PartFont();
    const bool textReference = Style() == TextReference;
    // With text references the indices build on the part's font; otherwise the numbers stand in
    // the main text and build on its font.
    ShowSample(FDlg.FontIndicesShow, textReference ? part : MainTextFont(), Fl.FIndices);
    if (textReference) {
        TSchrift shown = part;
        shown.Modify(Fl.FIndices);
        // Replaces the size just shown by the same size as a whole number in the chosen numbering
        // style, so a Size of 120 appears as 12 in that style. With no style selected the negative
        // result is raised to 0, as the cast to uint8_t would turn it into a large number.
        const int32_t style = std::max(GetComboObject(*FDlg.CBIndicesNrTyp), 0);
        FDlg.FontIndicesShow->setText(FormatNumber(RoundToInt(std::abs(shown.Size) / 10.0), uint8_t(style)));
    }
    if (AN == nullptr)
        return;
    ShowSample(FDlg.FontLemmaShow, part, AN->FLemma);
    ShowSample(FDlg.FontLineNrsShow, part, AN->FLineNrs);
    ShowSample(FDlg.FontEndLineNrsShow, part, AN->FEndLine);
    ShowSample(FDlg.FontFootnotesShow, part, AN->FFootnotes);
    // The second footnote number is layered twice: part font, then the indices font, then its own
    // changes.
    TSchrift second = part;
    second.Modify(Fl.FIndices);
    ShowSample(FDlg.FontFootnoteRefShow, second, AN->FFootnotesRef);
}

// OK ------------------------------------------------------------------------------

bool TAppNotSetPresenter::CheckInputs()
{
    double value = 0;
    if (AN != nullptr && !CheckFloatEdit(&FDlg, FDlg.EMinSpaceAbove, value, 0, 100, 0))
        return false;
    // The left value becomes the lower bound for the right one, so it has to be read first: with
    // 10 on the left, the right must lie between 10 and 200.
    double left = 0;
    if (!CheckFloatEdit(&FDlg, FDlg.ELeft, left, -200, 200, 0))
        return false;
    if (!CheckFloatEdit(&FDlg, FDlg.ERight, value, left, 200, 0))
        return false;
    return CheckFloatEdit(&FDlg, FDlg.EAbove, value, 0, 160, 0);
}

bool TAppNotSetPresenter::OKBtnClick()
{
    // All checks come before the first write, so a rejected number leaves the part's settings as
    // they were; false tells the caller that nothing was written.
    if (!CheckInputs())
        return false;
    WriteCommon();
    if (AN != nullptr)
        WritePartSettings();
    return true;
}

void TAppNotSetPresenter::WriteCommon()
{
    Fl.NachQuerverweis = Escaped(FDlg.EAfterCrossReferences);
    Fl.CrossRefStrPage = Escaped(FDlg.ECrossRefStrPage);
    Fl.CrossRefStrLine = Escaped(FDlg.ECrossRefStrLine);
    Fl.Sequens = Escaped(FDlg.ESequens);
    Fl.BisZeichen = Escaped(FDlg.EBisZeichen);
    ReadIndex(FDlg.CBChapterLine, Fl.ChapterAndLine);
    Fl.NumberNextLine = Checked(FDlg.BNumberNextLine);
    // A negative result means no style is selected, and the stored one stays.
    if (const int32_t style = GetComboObject(*FDlg.CBIndicesNrTyp); style >= 0)
        Fl.IndicesNrTyp = uint8_t(style);
    ReadIndex(FDlg.CBSiglaSpace, Fl.SpaceZwischenSigla);
    EditToLength(FDlg.ELeft, Fl.Linie.L);
    EditToLength(FDlg.ERight, Fl.Linie.R);
    // Text that can't be read as a number keeps the old distance. Rounding brings the product to
    // whole tenths: 2.34 gives 23.4 and is stored as 23.
    if (double above = 0; EditToFloat(FDlg.EAbove, above))
        Fl.Linie.Abst = RoundToInt(above * 10);
    ReadIndex(FDlg.CBSeparator, Fl.Linie.Breite);
}

void TAppNotSetPresenter::WritePartSettings()
{
    // Style and page counting are shown for every part by ShowCommon but written here, so for a
    // part without AN they stay as they were.
    ReadIndex(FDlg.CBStyle, AN->FootnoteStyle);
    AN->Bezeichnung = FDlg.EBezeichnung->text();
    if (FNot != nullptr)
        ReadIndex(FDlg.CBPurpose, FNot->Purpose);
    AN->SetUsePageLines(FDlg.RBPages->isChecked());
    ReadIndex(FDlg.CBInitialChapter, AN->PageInitialChapter);
    AN->SetRefLargerFirst(Checked(FDlg.BRefLargerFirst));
    // Without this test, no selection (-1) would become bit index 0, which no list item stands
    // for.
    if (FDlg.CBPrintAs->currentIndex() >= 0)
        AN->PrintAs = uint8_t(IndexToBit(FDlg.CBPrintAs->currentIndex() + 1));
    ReadIndex(FDlg.CBRestartFootnotes, AN->RestartFootnotes);
    AN->SetProcessParagraphs(Checked(FDlg.BProcessParagraphs));
    AN->DefaultFlag = FDefaultFlag;
    AN->DefaultFlagRaster = FDefaultFlagRaster;
    AN->SetUseTextFont(Checked(FDlg.BUseTextFont));
    AN->SetDontEmbedLemma(Checked(FDlg.BDontEmbedLemma));
    AN->SetBreakOnNextPage(Checked(FDlg.BBreakOnNextPage));
    AN->SetHeader(Checked(FDlg.BHeader));
    AN->SetRefStartLineWord2(Checked(FDlg.BRefStartLineWord2));
    AN->DontFloat = Checked(FDlg.BDontFloat);
    AN->SetLineBreakAtChapter(Checked(FDlg.BLineBreakAtChapter));
    EditToLength(FDlg.EMinSpaceAbove, AN->MinAbstVor);
    AN->AbstandFixed = FDlg.BExpandAbstand->isChecked() ? 0 : 1;
    AN->CharKlammer = Escaped(FDlg.EKlammer);
    AN->NachFussnote = Escaped(FDlg.ENachFussnote);
    AN->EintraegeEnde = Escaped(FDlg.EReferenceEnd);
    AN->EintraegeTrennung = Escaped(FDlg.EReferenceBetween);
    AN->EintragZeilenTrennung = Escaped(FDlg.EBetweenLines);
    AN->EintragNachZeilenNr = Escaped(FDlg.EAfterLineNumbers);
    AN->AppVerbindungsZeichen = Escaped(FDlg.EFromTo);
    ReadIndex(FDlg.CBSpaceVorKlammer, AN->SpaceVorKlammer);
    AN->TransLitFile = FDlg.ETranslit->text();
    if (FApp != nullptr)
        WriteApparatus(*FApp);
}

void TAppNotSetPresenter::WriteApparatus(TAppFile& app)
{
    app.SetCriticus(Checked(FDlg.BCriticus));
    app.SetMssListe(Checked(FDlg.BMssList));
    if (FDlg.CBMssListVerbose->currentIndex() >= 0)
        app.SetMssListeVerbose(uint8_t(FDlg.CBMssListVerbose->currentIndex()));
    // Written from the check mark even while the box is disabled, so turning this part's own list
    // on doesn't clear the choice.
    app.FHideAbsentMss = Checked(FDlg.BHideAbsentMss);
    WriteWitnessParentheses(app);
}

// A text without an odd number of inner blanks (a pair typed without a
// blank, say) keeps the stored parentheses.
void TAppNotSetPresenter::WriteWitnessParentheses(TAppFile& app)
{
    const QString text = FDlg.CBWitnessParentheses->currentText();
    // Trimmed like the text HoldsPairs counted, so " ( ) " is stored as "( )", in escaped form.
    if (HoldsPairs(text))
        app.WitnessParentheses = EscapeMarkup(text.trimmed());
}
