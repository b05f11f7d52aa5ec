/*
 * Copies the margin settings of a document format into the tab and back. Fill and Read mirror each
 * other, with ShowMargin and ReadMargin doing the same work for the inner and the outer margin.
 * Fill must come first, because it also fills the style list from which Read takes the choice. Tab
 * and format are held by reference and must outlive the presenter.
 */
#include "dialogs/notestabs/TMarginsTabPresenter.h"

#include "core/markup/EditEscapedText.h"
#include "core/tables/DefinitionTables.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/notestabs/TMarginsTab.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int32_t DefaultInterval = 5;  // when "Every" holds no number
constexpr int32_t InnerMarginPart = 1;  // of a paragraph format

void ShowMargin(QButtonGroup* kinds, QLineEdit* every, QLineEdit* shift, const TLineNumbers& numbers)
{
    // An Art outside the page to column range is shown as "None", so the lookup below asks only
    // for an id that has a button.
    const int kind = numbers.Art >= TLineNumbers::lnPage && numbers.Art <= TLineNumbers::lnColumn ? numbers.Art : 0;
    kinds->button(kind)->setChecked(true);
    every->setText(QString::fromLatin1(numbers.WieOft));
    shift->setText(QString::number(numbers.Shift));
}

void ReadMargin(const QButtonGroup* kinds, const QLineEdit* every, const QLineEdit* shift, TLineNumbers& numbers)
{
    const int kind = kinds->checkedId();
    // With no button checked checkedId is -1, which is stored as 0. The interval is kept as text,
    // so a blank box stays blank when shown again, although ShiftLimited counts it as 5.
    numbers.Art = uint8_t(kind >= TLineNumbers::lnPage && kind <= TLineNumbers::lnColumn ? kind : 0);
    numbers.WieOft = every->text().left(TLineNumbers::MaxWieOft).toLatin1();
    numbers.Shift = TMarginsTabPresenter::ShiftLimited(every->text(), shift->text());
}

}  // namespace

TMarginsTabPresenter::TMarginsTabPresenter(TMarginsTab& tab, TDateiFormat& Frm) : FTab(tab), FFrm(Frm) {}

void TMarginsTabPresenter::Fill()
{
    const TFormatLineNumbers& numbers = FFrm.LineNumbers;
    ShowMargin(FTab.RGInner, FTab.EIWieOft, FTab.EMrgShiftI, numbers.Inner);
    ShowMargin(FTab.RGOuter, FTab.EOWieOft, FTab.EMrgShiftO, numbers.Outer);
    FTab.BLineNumbersInNotes->setChecked(numbers.ImApparat);
    // The list must be filled before the stored style can be selected in it.
    FillNumberingStyles(*FTab.CBLineNrTyp, QStringLiteral(" "));
    SelectComboObject(*FTab.CBLineNrTyp, numbers.NrTyp);
    SetEditEscapedText(FTab.EMarginSep, FFrm.MrgTrennung);
    FTab.BShiftMargins->setChecked(FFrm.ShiftMargins);
    ShowDocumentFonts();
}

void TMarginsTabPresenter::Read()
{
    TFormatLineNumbers& numbers = FFrm.LineNumbers;
    ReadMargin(FTab.RGInner, FTab.EIWieOft, FTab.EMrgShiftI, numbers.Inner);
    ReadMargin(FTab.RGOuter, FTab.EOWieOft, FTab.EMrgShiftO, numbers.Outer);
    numbers.ImApparat = FTab.BLineNumbersInNotes->isChecked();
    numbers.NrTyp = GetComboObject(*FTab.CBLineNrTyp);
    FFrm.MrgTrennung = GetEditEscapedText(FTab.EMarginSep, false, false);
    FFrm.ShiftMargins = FTab.BShiftMargins->isChecked();
}

// Interval "10" with shift "12" gives 9; a blank interval counts as 5, so shift "7" gives 4.
// Interval "0" would give an upper limit of -1, which the outer max lifts to 0.
int32_t TMarginsTabPresenter::ShiftLimited(const QString& every, const QString& shift)
{
    bool ok = false;
    int32_t n = every.toInt(&ok);
    if (!ok)
        n = DefaultInterval;
    int32_t value = shift.toInt(&ok);
    if (!ok)
        value = 0;
    return std::max(0, std::min(value, n - 1));
}

// Needs the format's main text to be set, since the font is taken from its paragraph formats.
void TMarginsTabPresenter::ShowDocumentFonts()
{
    SetSampleFont(FTab.EMarginSep, FFrm.TxtFile->Ab.A[InnerMarginPart].Schrift);
}
