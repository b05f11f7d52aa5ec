/*
 * Edits three bits of the caller's flag word through check boxes and can store the result as a
 * default. The constructor takes the kind of reference from the word first, then builds the boxes
 * and shows the bits in them. That kind selects the title, the visible boxes and the default to be
 * written. OK reads the boxes back into the same words before it closes the dialog.
 */
#include "dialogs/referenceflags/TLineReferenceFlgDlg.h"

#include "dialogs/launchers/DialogButtons.h"
#include "document/text/references/CrossRefDefaultFlags.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint16_t LineRefForceShowBit = 2;
constexpr uint16_t LineRefNoChapterBit = 4;
constexpr uint16_t LineRefWithLinesBit = 32;
constexpr int32_t LineRefPageCaption = 151;
constexpr int32_t LineRefChapterCaption = 141;

}  // namespace

TLineReferenceFlgDlg::TLineReferenceFlgDlg(QWidget* AOwner, uint16_t* AFlg, uint16_t* AFlgRaster)
    : TCommonReferenceFlgDlg(AOwner, AFlg, AFlgRaster), FPageReference((*AFlg & PageReferenceBit) != 0)
{
    setWindowTitle(tr("Cross Reference (%1)")
                       .arg(LoadStr(FPageReference ? LineRefPageCaption : LineRefChapterCaption)));
    BuildControls();
    // The box is hidden, not left out: it is still shown its bit and read back, which returns the
    // bit as it was.
    BNoChapter->setVisible(!FPageReference);
    ShowFlag(BForceShow, LineRefForceShowBit, false);
    ShowFlag(BWithLines, LineRefWithLinesBit, false);
    ShowFlag(BNoChapter, LineRefNoChapterBit, false);
    AllowGrayedWhereMixed();
}

void TLineReferenceFlgDlg::BuildControls()
{
    BForceShow = new QCheckBox(tr("&Force Show"), this);
    BWithLines = new QCheckBox(tr("&Line Numbers"), this);
    BNoChapter = new QCheckBox(tr("Suppress &Chapter"), this);
    BMakeDefault = new QCheckBox(tr("Make &Default"), this);
    BForceShow->setObjectName(QStringLiteral("BForceShow"));
    BWithLines->setObjectName(QStringLiteral("BWithLines"));
    BNoChapter->setObjectName(QStringLiteral("BNoChapter"));
    BMakeDefault->setObjectName(QStringLiteral("BMakeDefault"));

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BForceShow);
    layout->addWidget(BWithLines);
    layout->addWidget(BNoChapter);
    layout->addSpacing(8);
    layout->addWidget(BMakeDefault);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TLineReferenceFlgDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TLineReferenceFlgDlg::OKBtnClick()
{
    ReadFlag(BForceShow, LineRefForceShowBit, false);
    ReadFlag(BWithLines, LineRefWithLinesBit, false);
    ReadFlag(BNoChapter, LineRefNoChapterBit, false);
    // StoreDefault reads the caller's word, so it has to follow the three ReadFlag calls; before
    // them it would store the old flags.
    if (BMakeDefault->isChecked())
        StoreDefault();
    accept();
}

void TLineReferenceFlgDlg::StoreDefault() const
{
    // A page reference with the word 0x36 stores 0x36 & 0x22 = 0x22. Both masks fit in a byte, so
    // the narrowing loses nothing.
    TCrossRefDefaultFlags& defaults = CrossRefDefaultFlags();
    if (FPageReference)
        defaults.Page = uint8_t(*Flg & PageDefaultMask);
    else
        defaults.Line = uint8_t(*Flg & LineDefaultMask);
}
