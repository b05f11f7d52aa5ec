/*
 * Carries values between the working copy of the format and the sigla tab. Fill puts the format
 * into the controls and Read takes them back, while the except font and the sigla go through
 * dialogs that change the format directly and so do not wait for Read. The constructor only
 * connects the handlers; Fill must run before Read, or Read would write the values of empty
 * controls over the format.
 */
#include "dialogs/documenttabs/TSiglaTabPresenter.h"

#include "core/format/TSchrift.h"
#include "dialogs/documentformat/TFormatSubDialogs.h"
#include "dialogs/documenttabs/TSiglaTab.h"
#include "dialogs/documenttabs/TabControls.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/text/maintext/TTxtFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr uint8_t SiglaTabOpenTypeRendering = 2;

// Parsing starts from an undefined format, so that what the text does not set stays undefined and
// lets the main font show through in ShowExceptFont.
TSchrift ExceptFont(const QByteArray& text)
{
    TSchrift font = TSchrift::UndefinedInstance();
    font.FromString(text, nullptr, nullptr, false);
    return font;
}

}  // namespace

TSiglaTabPresenter::TSiglaTabPresenter(TSiglaTab& tab, TDateiFormat& Frm) : FTab(tab), FFrm(Frm)
{
    QObject::connect(FTab.BWantPresent1, &QCheckBox::toggled, &FConnections, [this] { BWantPresent1Click(); });
    QObject::connect(FTab.BSiglaMinusFont, &QPushButton::clicked, &FConnections, [this] { BSiglaMinusFontClick(); });
    QObject::connect(FTab.BSiglaEdit, &QPushButton::clicked, &FConnections, [this] { BSiglaEditClick(); });
}

void TSiglaTabPresenter::Fill()
{
    SetRadioIndex(FTab.RGSecSigla, FFrm.SiglaSecurity);
    FTab.ESiglumMinus->setText(FFrm.SiglumMinus);
    FTab.BWantPresent1->setChecked(FFrm.SiglumWantPresent != 0);
    // One number feeds both boxes: 0 checks neither, 1 only the first, 2 both.
    FTab.BWantPresent2->setChecked(FFrm.SiglumWantPresent > 1);
    FTab.BSiglaAcceptInNotes->setChecked(FFrm.SiglaAcceptInNotes);
    // The toggled signal comes only when the state changes, so a box that was already unchecked
    // would leave the second box enabled without this call.
    BWantPresent1Click();
    ShowExceptFont();
}

void TSiglaTabPresenter::Read()
{
    // The id is -1 when no button is checked, as after a stored value above 2; the format then
    // keeps its value.
    if (FTab.RGSecSigla->checkedId() >= 0)
        FFrm.SiglaSecurity = uint8_t(FTab.RGSecSigla->checkedId());
    FFrm.SiglumMinus = FTab.ESiglumMinus->text();
    // The second box is ignored while the first is unchecked, even if it still carries a check
    // mark: that state gives 0, not 2.
    FFrm.SiglumWantPresent = !FTab.BWantPresent1->isChecked() ? 0 : FTab.BWantPresent2->isChecked() ? 2 : 1;
    FFrm.SiglaAcceptInNotes = FTab.BSiglaAcceptInNotes->isChecked();
}

void TSiglaTabPresenter::BWantPresent1Click()
{
    FTab.BWantPresent2->setEnabled(FTab.BWantPresent1->isChecked());
}

void TSiglaTabPresenter::BSiglaMinusFontClick()
{
    // The dialog works on a local copy, so cancelling leaves the format as it was.
    TSchrift font = ExceptFont(FFrm.SiglumMinusFont);
    if (!FormatSubDialogs().SchriftDlg(FTab.window(), font, FFrm.Rendering >= SiglaTabOpenTypeRendering))
        return;
    QByteArray text;
    font.ToString(nullptr, nullptr, 0, text);
    FFrm.SiglumMinusFont = text.left(MaxFontText);
    ShowExceptFont();
}

void TSiglaTabPresenter::BSiglaEditClick()
{
    DocumentDialogs().ExecuteSiglaEditDlg(FFrm, false);
}

void TSiglaTabPresenter::ShowExceptFont()
{
    TSchrift font = FFrm.TxtFile->Ab.A[0].Schrift;
    font.Modify(ExceptFont(FFrm.SiglumMinusFont));
    SetSampleFont(FTab.ESiglumMinus, font);
}
