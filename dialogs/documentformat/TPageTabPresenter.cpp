/*
 * Moves the page settings between the working format and the controls of the page tab. Fill shows
 * them when the dialog opens and Read takes them back on OK. In between, the font and guidelines
 * dialogs change the format at once, while choosing a paper changes only the boxes. Until Read has
 * run, the format therefore still holds the old lengths and paper.
 */
#include "dialogs/documentformat/TPageTabPresenter.h"

#include "core/format/FormatAlgebra.h"
#include "core/formatpart/TPaperSizes.h"
#include "core/numbers/LocaleNumbers.h"
#include "dialogs/documentformat/FormatLengths.h"
#include "dialogs/documentformat/TFormatSubDialogs.h"
#include "dialogs/documentformat/TGuidelinesDlg.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "document/format/TDateiFormat.h"
#include "dialogs/documentformat/TPageTab.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t FirstAlignCaption = 501;  // "Justified" .. "Outer margin", in AlignLetters order
constexpr int32_t MaxBookmarkLevels = 4;

// OpenType features are offered from the third script mechanism on.
constexpr uint8_t PageTabOpenTypeRendering = 2;

}  // namespace

TPageTabPresenter::TPageTabPresenter(TPageTab& tab, TDateiFormat& Frm) : FTab(tab), FFrm(Frm) {}

void TPageTabPresenter::Fill()
{
    FillPaper();
    LengthToEdit(FTab.EHeader, FFrm.Headline);
    LengthToEdit(FTab.EPageTop, FFrm.PageTop);
    LengthToEdit(FTab.EPageBottom, FFrm.PageBottom);
    LengthToEdit(FTab.EFooter, FFrm.Footline);
    // A Use above 2 has no item and leaves the box without a choice; Read then sees -1 and keeps
    // the stored value.
    FTab.CBGuidelines->setCurrentIndex(FFrm.Guidelines.Use <= 2 ? FFrm.Guidelines.Use : -1);
    FillPageNumber();
    // The lookup gives null for a Mirror without a button, such as 4. No button is checked then,
    // and Read leaves the value alone.
    if (QAbstractButton* mirror = FTab.RGMirror->button(FFrm.Mirror))
        mirror->setChecked(true);
    FTab.BSwitchFacingPages->setChecked(FFrm.SwitchFacingPages());
    // A higher level count is shown as the last item: 7 appears as "4 levels", and Read then
    // stores 4.
    FTab.CBPDFBookmarks->setCurrentIndex(std::min<int>(FFrm.PDFBookmarks, MaxBookmarkLevels));
}

void TPageTabPresenter::FillPaper()
{
    std::vector<TPaperListEntry> papers;
    TPaperSizes::FillList(papers);
    FTab.CBPaperSize->clear();
    for (const TPaperListEntry& paper : papers)
        FTab.CBPaperSize->addItem(paper.Caption, paper.ID);
    // An id missing from the list gives -1 and clears the choice, which ChosenPaperID reports as
    // user-defined.
    FTab.CBPaperSize->setCurrentIndex(FTab.CBPaperSize->findData(FFrm.PageFormat.FID));
    // Setting the index in code does not emit activated, so the size boxes are brought into line
    // by hand.
    CBPaperSizeClick();
    const bool landscape = FFrm.PageFormat.FOrientation == TPageFormat::Landscape;
    FTab.BPaperLandscape->setChecked(landscape);
    FTab.BPaperPortrait->setChecked(!landscape);
    FTab.BPaperSizePrinter->setChecked(FFrm.PageFormat.ImposePrinter);
    FTab.BPaperSizePDF->setChecked(FFrm.PageFormat.ImposePDF);
}

void TPageTabPresenter::FillPageNumber()
{
    LengthToEdit(FTab.EPageX, FFrm.PageNr.X);
    LengthToEdit(FTab.EPageOffset, FFrm.PageNr.Offset);
    LengthToEdit(FTab.EPageY, FFrm.PageNr.Y);
    FTab.CBPageAlign->clear();
    // Item i shows string 501 + i and stands for letter i of AlignLetters, so strings and letters
    // must keep the same order.
    for (int32_t i = 0; i < int32_t(std::strlen(AlignLetters)); ++i)
        FTab.CBPageAlign->addItem(LoadStr(FirstAlignCaption + i));
    // strchr also finds the terminating zero, so without this test an unset Align would give an
    // index just past the last item.
    const char* letter = FFrm.PageNr.Align == '\0' ? nullptr : std::strchr(AlignLetters, FFrm.PageNr.Align);
    FTab.CBPageAlign->setCurrentIndex(letter != nullptr ? int(letter - AlignLetters) : -1);
    ShowPageFont();
}

void TPageTabPresenter::ShowPageFont()
{
    const TSchrift& font = FFrm.PageNr.Schrift;
    SetSamplePanel(FTab.PageFontShow, font, 0);
    const bool sized = font.Size != FormatAlgebra::NotSetInt;
    // The size is stored times ten and may be negative; both 105 and -105 show 10.5.
    FTab.PageFontShow->setText(sized ? FloatToGeneral(std::abs(font.Size) / 10.0) : QString());
}

int32_t TPageTabPresenter::ChosenPaperID() const
{
    const int index = FTab.CBPaperSize->currentIndex();
    return index < 0 ? TPaperSizes::UserDefinedID : FTab.CBPaperSize->itemData(index).toInt();
}

void TPageTabPresenter::CBPaperSizeClick()
{
    const int32_t id = ChosenPaperID();
    const bool userDefined = id < 0;
    FTab.EPaperWidth->setEnabled(userDefined);
    FTab.EPaperHeight->setEnabled(userDefined);
    const TPageFormat& page = FFrm.PageFormat;
    // A listed paper fixes both measures, so the boxes only display them. Going back to
    // user-defined shows the working format's own size again, as the format has not changed yet.
    // If that size is not positive, the boxes keep the measures of the paper shown before, as a
    // start for typing.
    if (!userDefined) {
        LengthToEdit(FTab.EPaperWidth, PaperSizes().GetWidth(id));
        LengthToEdit(FTab.EPaperHeight, PaperSizes().GetHeight(id));
        return;
    }
    if (page.GetWidth() > 0)
        LengthToEdit(FTab.EPaperWidth, page.GetPaperWidth());
    if (page.GetHeight() > 0)
        LengthToEdit(FTab.EPaperHeight, page.GetPaperHeight());
}

void TPageTabPresenter::BPageFontClick()
{
    const bool openType = FFrm.Rendering >= PageTabOpenTypeRendering;
    // The font dialog works on the format's own font, so after OK only the sample is left to
    // renew.
    if (FormatSubDialogs().SchriftDlg(FTab.window(), FFrm.PageNr.Schrift, openType))
        ShowPageFont();
}

void TPageTabPresenter::BSetGuidelinesClick()
{
    // The result is not needed, because nothing on the tab shows the guideline lengths.
    ExecuteGuidelinesDlg(FTab.window(), FFrm);
}

void TPageTabPresenter::Read()
{
    EditToLength(FTab.EHeader, FFrm.Headline);
    EditToLength(FTab.EPageTop, FFrm.PageTop);
    EditToLength(FTab.EPageBottom, FFrm.PageBottom);
    EditToLength(FTab.EFooter, FFrm.Footline);
    ReadPaper();
    ReadPageNumber();
    if (FTab.CBGuidelines->currentIndex() >= 0)
        FFrm.Guidelines.Use = FTab.CBGuidelines->currentIndex();
    if (FTab.RGMirror->checkedId() >= 0)
        FFrm.Mirror = uint8_t(FTab.RGMirror->checkedId());
    FFrm.SetSwitchFacingPages(FTab.BSwitchFacingPages->isChecked());
    // No choice counts as 0, since -1 cast to uint8_t would become 255.
    FFrm.PDFBookmarks = uint8_t(std::max(FTab.CBPDFBookmarks->currentIndex(), 0));
}

void TPageTabPresenter::ReadPaper()
{
    TPageFormat& page = FFrm.PageFormat;
    const int32_t id = ChosenPaperID();
    page.SetPaperID(id);
    // For a listed paper only the id is taken and the boxes are ignored. For a user-defined one
    // each box is read by itself, so a blank width keeps the old width even if the height changes.
    if (id < 0) {
        EditToLength(FTab.EPaperWidth, page.FWidth);
        EditToLength(FTab.EPaperHeight, page.FHeight);
    }
    page.SetOrientation(FTab.BPaperLandscape->isChecked() ? TPageFormat::Landscape : TPageFormat::Portrait);
    page.ImposePrinter = FTab.BPaperSizePrinter->isChecked();
    page.ImposePDF = FTab.BPaperSizePDF->isChecked();
}

void TPageTabPresenter::ReadPageNumber()
{
    EditToLength(FTab.EPageX, FFrm.PageNr.X);
    EditToLength(FTab.EPageOffset, FFrm.PageNr.Offset);
    EditToLength(FTab.EPageY, FFrm.PageNr.Y);
    const int align = FTab.CBPageAlign->currentIndex();
    // Turns the index back into its letter, the reverse of FillPageNumber; without a choice the
    // stored letter stays.
    if (align >= 0)
        FFrm.PageNr.Align = AlignLetters[align];
}
