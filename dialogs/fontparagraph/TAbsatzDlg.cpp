/*
 * Edits a paragraph, or one of its margin parts, in a working copy and writes it to the caller's
 * record on OK. The constructor builds the controls, fills the lists and shows part 0; Mrgs
 * decides which groups are visible and what is read back. The font, tab, drop-capital and margin
 * buttons change the working copy at once, while the edits and lists are read when OK is pressed.
 * OK runs Validate, ReadFields and WriteBack in that order, so a failed check changes nothing. The
 * margin buttons run this same dialog again on a single part.
 */
#include "dialogs/fontparagraph/TAbsatzDlg.h"

#include "core/TPreferences.h"
#include "dialogs/fontparagraph/DropCapLauncher.h"
#include "dialogs/fontparagraph/ParagraphFields.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "dialogs/inputs/NumberEdits.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "editor/GuiProcs.h"
#include "platform/draw/TDrawObjects.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace ParagraphFields;
using FormatAlgebra::NotSetInt;

namespace {

// The list texts have consecutive numbers from here on, in the order of the list items.
constexpr int32_t FirstAlignText = 501;
constexpr int32_t MarginCaptionBase = 532;  // + 1 inner, + 2 outer margin
constexpr int32_t FirstLinesText = 670;
constexpr int32_t SampleText = 581;
constexpr int32_t MaxKashida = 100;

// Bounds of the checks on OK, in centimetres and points.
constexpr double MaxArea = 200, MinWidth = 0.25, MinLine = 0.1, MaxLine = 160, MaxSpacing = 300;

QLineEdit* NumberEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(80);
    return edit;
}

QWidget* WithUnit(QWidget* parent, QWidget* field, const QString& unit)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the field a child of the row, whatever parent it was created with.
    layout->addWidget(field);
    auto* label = new QLabel(unit, row);
    label->setBuddy(field);  // a unit may carry the field's mnemonic
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

QString ColorName(uint32_t color)
{
    return ToQColor(TColorRef(color)).name();
}

}  // namespace

// ResAbs stands for the caller's record and is written in WriteBack, so that record must outlive
// the dialog; Absatz is the copy being edited. Mrgs is 0 for the paragraph itself, 1 for the inner
// and 2 for the outer margin part.
TAbsatzDlg::TAbsatzDlg(QWidget* AOwner, TAbsatz& AAbsatz, int32_t AMrgs, bool ADelTabs, int32_t AOpenType)
    : QDialog(AOwner), ResAbs(AAbsatz), Absatz(AAbsatz), Mrgs(AMrgs), DelTabs(ADelTabs), OpenType(AOpenType),
      LastWidth(NotSetInt)
{
    // The dialogs behind the buttons are reached through these members, so a caller can replace or
    // empty them after construction; the click handlers test them before the call.
    RunSchriftDlg = ExecuteSchriftDlg;
    RunTabulatorDlg = ExecuteTabulatorDlg;
    RunAbsatzDlg = ExecuteAbsatzDlg;
    RunDropCapDlg = ExecuteDropCapDlg;
    setWindowTitle(Mrgs > 0 ? QStringLiteral("Paragraph - ") + LoadStr(MarginCaptionBase + Mrgs)
                            : QStringLiteral("Paragraph"));
    // The order matters: the controls must exist before the lists are filled, and the lists must
    // be filled before the fields are shown, because a combo box cannot select an item it does not
    // have yet.
    BuildControls();
    FillLists();
    ShowFields();
    ShowMarginNr();
    // The frame carries every control; only its border marks the margin modes.
    if (Mrgs > 0) {
        // Here Mrgs is above 0: 1 takes the inner margin colour, any other value the outer one.
        const uint32_t color = Mrgs == 1 ? Preferences().InnerMarginBk : Preferences().OuterMarginBk;
        // The selector names the frame, so the labels inside, which are QFrames as well, get no
        // border. It depends on the object name set in BuildControls.
        SBorder->setStyleSheet(QStringLiteral("QFrame#SBorder { border: 4px solid %1; }").arg(ColorName(color)));
    }
    // These belong to the paragraph itself; a margin part has no drop capital, page rules or
    // margin parts to edit here.
    for (QWidget* modeZero : std::initializer_list<QWidget*>{BIMrg, BOMrg, BDropCap, GBAbs0})
        modeZero->setVisible(Mrgs == 0);
    GBAbs12->setVisible(Mrgs > 0);
    // Selecting an item from code does not emit activated, so the Kashida box has to be brought in
    // line by hand.
    CBAlignClick();
    UpdateSample();
    // currentIndexChanged is silent when the index stays the same, so this call makes sure the two
    // dependent lists start in the right state.
    CBMrgLinesChange();
    SetCheckBoxesAllowGrayed(this, true);
}

// The controls go after this object: what they signal while torn down
// must not reach it.
TAbsatzDlg::~TAbsatzDlg()
{
    // The lambdas were connected with this dialog as their context object, so disconnecting by
    // receiver removes them too. The children themselves are deleted later, in the QWidget
    // destructor, when the members of this class are already gone.
    for (QObject* child : findChildren<QWidget*>())
        child->disconnect(this);
}

void TAbsatzDlg::BuildControls()
{
    SBorder = new QFrame(this);
    SBorder->setObjectName(QStringLiteral("SBorder"));
    EFromMargin = NumberEdit(SBorder, "EFromMargin");
    EBoundingWidth = NumberEdit(SBorder, "EBoundingWidth");
    // The filter reports when the focus enters and leaves the width, which is what lets the right
    // edge follow it.
    EBoundingWidth->installEventFilter(this);
    ELeft = NumberEdit(SBorder, "ELeft");
    ERight = NumberEdit(SBorder, "ERight");
    EIndent = NumberEdit(SBorder, "EIndent");
    ELine = NumberEdit(SBorder, "ELine");
    BExactly = new QCheckBox(QStringLiteral("Fix&ed"), SBorder);
    EBefore = NumberEdit(SBorder, "EBefore");
    EAfter = NumberEdit(SBorder, "EAfter");
    CBAlign = new QComboBox(SBorder);
    CBHyph = new QComboBox(SBorder);
    SEKashida = new TZKSpinEdit(SBorder, 0, MaxKashida, 1, 0);
    SEKashida->setMinimumWidth(80);
    BGreekPoetry = new QCheckBox(QStringLiteral("Smart Line Starts"), SBorder);
    // activated fires on the user's choice alone; the constructor covers the first display.
    connect(CBAlign, &QComboBox::activated, this, [this] { CBAlignClick(); });

    const QString cm = QStringLiteral("cm"), pt = QStringLiteral("pt");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From &Margin:"), WithUnit(SBorder, EFromMargin, cm));
    form->addRow(QStringLiteral("Bounding &Width:"), WithUnit(SBorder, EBoundingWidth, cm));
    form->addRow(QStringLiteral("&Left:"), WithUnit(SBorder, ELeft, cm));
    form->addRow(QStringLiteral("&Right:"), WithUnit(SBorder, ERight, cm));
    form->addRow(QStringLiteral("First Line I&ndent:"), WithUnit(SBorder, EIndent, cm));
    auto* lineRow = new QWidget(SBorder);
    auto* lineLayout = new QHBoxLayout(lineRow);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->addWidget(ELine);
    lineLayout->addWidget(new QLabel(pt, lineRow));
    lineLayout->addWidget(BExactly);
    lineLayout->addStretch(1);
    form->addRow(QStringLiteral("Line &Spacing:"), lineRow);
    form->addRow(QStringLiteral("Space &Above:"), WithUnit(SBorder, EBefore, pt));
    form->addRow(QStringLiteral("&Below:"), WithUnit(SBorder, EAfter, pt));
    form->addRow(QStringLiteral("Ali&gn:"), CBAlign);
    form->addRow(QStringLiteral("Kashida:"), WithUnit(SBorder, SEKashida, QStringLiteral("&%")));
    form->addRow(QStringLiteral("H&yphenation:"), CBHyph);
    form->addRow(QString(), BGreekPoetry);

    BFont = new QPushButton(QStringLiteral("&Font"), SBorder);
    FontShow = new QLabel(SBorder);
    FontShow->setAlignment(Qt::AlignCenter);
    FontShow->setFrameShape(QFrame::StyledPanel);
    FontShow->setMinimumSize(160, 40);
    BTabs = new QPushButton(QStringLiteral("&Tabs"), SBorder);
    BDropCap = new QPushButton(QStringLiteral("Drop &Cap"), SBorder);
    BIMrg = new QPushButton(QStringLiteral("&Inner Mrg."), SBorder);
    BOMrg = new QPushButton(QStringLiteral("&Outer Mrg."), SBorder);
    // Push buttons in a QDialog are auto-default, so without this the one holding the focus would
    // take Enter away from OK.
    for (QPushButton* button : {BFont, BTabs, BDropCap, BIMrg, BOMrg})
        button->setAutoDefault(false);
    connect(BFont, &QPushButton::clicked, this, [this] { BFontClick(); });
    connect(BTabs, &QPushButton::clicked, this, [this] { BTabsClick(); });
    connect(BDropCap, &QPushButton::clicked, this, [this] { BDropCapClick(); });
    connect(BIMrg, &QPushButton::clicked, this, [this] { BIMrgClick(); });
    connect(BOMrg, &QPushButton::clicked, this, [this] { BOMrgClick(); });
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(BFont);
    buttonColumn->addWidget(FontShow);
    for (QPushButton* button : {BTabs, BDropCap, BIMrg, BOMrg})
        buttonColumn->addWidget(button);
    buttonColumn->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttonColumn);
    auto* inner = new QVBoxLayout(SBorder);
    inner->addLayout(top);
    // Both groups are built in every mode, so the code that fills and shows them needs no test for
    // null; the constructor then hides the one that does not apply.
    inner->addWidget(BuildPageRules());
    inner->addWidget(BuildLineNumbers());

    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    OKBtn->setDefault(true);
    // OK passes the checks, which keep the dialog open on a wrong number.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SBorder, 1);
    layout->addWidget(buttons);
}

QWidget* TAbsatzDlg::BuildPageRules()
{
    GBAbs0 = new QGroupBox(SBorder);
    EMaxAddInter = NumberEdit(GBAbs0, "EMaxAddInter");
    EMaxAddAbove = NumberEdit(GBAbs0, "EMaxAddAbove");
    BPageBreak = new QCheckBox(QStringLiteral("&Page Break"), GBAbs0);
    BColumnBreak = new QCheckBox(QStringLiteral("Col&umn Break"), GBAbs0);
    BWaisenkontrolle = new QCheckBox(QStringLiteral("No Orphans"), GBAbs0);
    BWitwenkontrolle = new QCheckBox(QStringLiteral("No Wi&dows"), GBAbs0);
    BZeilennichttrennen = new QCheckBox(QStringLiteral("&Keep Lines Together"), GBAbs0);
    BAbsNichtTrennen = new QCheckBox(QStringLiteral("Keep with Ne&xt"), GBAbs0);
    auto* grid = new QGridLayout(GBAbs0);
    auto* interLabel = new QLabel(QStringLiteral("On Vertical &Justification, Add Max."), GBAbs0);
    interLabel->setBuddy(EMaxAddInter);
    auto* aboveLabel = new QLabel(QStringLiteral("Abo&ve Paragraph"), GBAbs0);
    aboveLabel->setBuddy(EMaxAddAbove);
    grid->addWidget(interLabel, 0, 0);
    grid->addWidget(WithUnit(GBAbs0, EMaxAddInter, QStringLiteral("pt  Per Line")), 0, 1);
    grid->addWidget(aboveLabel, 1, 0);
    grid->addWidget(WithUnit(GBAbs0, EMaxAddAbove, QStringLiteral("pt")), 1, 1);
    const auto rules = PageRules();
    // Two rules share a row below the two number rows: rule 3 goes to row 2 + 1 = 3, column 1.
    for (size_t i = 0; i < rules.size(); ++i)
        grid->addWidget(rules[i].first, 2 + int(i / 2), int(i % 2));
    return GBAbs0;
}

QWidget* TAbsatzDlg::BuildLineNumbers()
{
    GBAbs12 = new QGroupBox(QStringLiteral("Line Numbers"), SBorder);
    CBMrgLines = new QComboBox(GBAbs12);
    CBMrgLineNr = new QComboBox(GBAbs12);
    CBMrgLeadingSpaces = new QComboBox(GBAbs12);
    // Unlike the alignment list this one also reacts to changes from code, such as those in
    // FillLists and ShowMarginNr. The handler touches the other two lists, so they must be created
    // before this connection.
    connect(CBMrgLines, &QComboBox::currentIndexChanged, this, [this] { CBMrgLinesChange(); });
    auto* form = new QFormLayout(GBAbs12);
    form->addRow(QStringLiteral("Show Line N&umbers:"), CBMrgLines);
    form->addRow(QStringLiteral("&Print Every"), WithUnit(GBAbs12, CBMrgLineNr, QStringLiteral("Line")));
    form->addRow(QStringLiteral("Minimal Width"), CBMrgLeadingSpaces);
    return GBAbs12;
}

// Pairs each check box with the byte it edits. Layout, ShowFields and ReadPageRules all walk this
// table, so a new rule is entered here and the array size raised with it. BGreekPoetry is handled
// apart because it is offered for margin parts too.
std::array<TAbsatzDlg::TPageRule, 6> TAbsatzDlg::PageRules() const
{
    return {{{BPageBreak, &TAbsatzTeil::Seitenumbruch},
             {BColumnBreak, &TAbsatzTeil::SpaltenUmbruch},
             {BWaisenkontrolle, &TAbsatzTeil::Waisenkontr},
             {BWitwenkontrolle, &TAbsatzTeil::Witwenkontr},
             {BZeilennichttrennen, &TAbsatzTeil::ZeilenNichtTrennen},
             {BAbsNichtTrennen, &TAbsatzTeil::AbsNichtTrennen}}};
}

void TAbsatzDlg::FillLists()
{
    for (int32_t i = 0; i < AlignItemCount; ++i)
        CBAlign->addItem(LoadStr(FirstAlignText + i));  // the twelfth text is not defined: the empty item
    // The order is fixed by the stored value, which is the item's position minus one: "Manual" is
    // item 2 and stored as 1.
    for (const char* item : {"", "No", "Manual", "Auto", "Auto & Manual"})
        CBHyph->addItem(QString::fromLatin1(item));
    for (int32_t i = 0; i < 7; ++i)
        CBMrgLines->addItem(LoadStr(FirstLinesText + i));
    // Starting at 0 makes the index equal to the number shown, so the index can be stored as it
    // is; the same holds for the minimal width below.
    for (int32_t i = 0; i <= 30; ++i)
        CBMrgLineNr->addItem(QString::number(i));
    for (int32_t i = 0; i <= 7; ++i)
        CBMrgLeadingSpaces->addItem(QString::number(i));
}

void TAbsatzDlg::ShowFields()
{
    const TAbsatzTeil& a = Absatz.A[0];
    CBAlign->setCurrentIndex(AlignToIndex(a.Align));
    EFromMargin->setText(HundredthsToEditText(a.VonRand));
    EBoundingWidth->setText(HundredthsToEditText(a.Breite));
    ELeft->setText(HundredthsToEditText(a.Left));
    ERight->setText(HundredthsToEditText(a.Right));
    EIndent->setText(HundredthsToEditText(a.Einzug));
    // The sign of Zeile marks fixed spacing and is shown by BExactly, so the edit gets the amount
    // alone: -120 shows as 12 points with the box checked. Not set is tested first, since std::abs
    // must not touch that marker.
    ELine->setText(TenthsToEditText(a.Zeile == NotSetInt ? a.Zeile : std::abs(a.Zeile)));
    EBefore->setText(TenthsToEditText(a.AbstVor));
    EAfter->setText(TenthsToEditText(a.AbstNach));
    EMaxAddInter->setText(TenthsToEditText(a.maxAddInter));
    EMaxAddAbove->setText(TenthsToEditText(a.maxAddAbove));
    BExactly->setCheckState(a.Zeile == NotSetInt ? Qt::PartiallyChecked : a.Zeile < 0 ? Qt::Checked : Qt::Unchecked);
    for (const auto& [box, field] : PageRules())
        box->setCheckState(ByteToCheckState(a.*field));
    BGreekPoetry->setCheckState(ByteToCheckState(a.GreekPoetry));
    CBHyph->setCurrentIndex(AutoHyphToIndex(a.AutoHyph));
    // An emptied box is what ReadFields takes as no change, so a ratio that is not set stays that
    // way.
    if (a.KashidaRatio == FormatAlgebra::NotSetSmall)
        SEKashida->Clear();
    else
        SEKashida->SetValue(a.KashidaRatio);
}

void TAbsatzDlg::ShowMarginNr()
{
    // A part of -1 clears the selection of its list, and a cleared kind list later leaves MarginNr
    // alone.
    const TMarginNrChoice choice = MarginNrToChoice(Absatz.A[0].MarginNr);
    CBMrgLines->setCurrentIndex(choice.Lines);
    CBMrgLineNr->setCurrentIndex(choice.LineNr);
    CBMrgLeadingSpaces->setCurrentIndex(choice.LeadingSpaces);
}

void TAbsatzDlg::CBAlignClick()
{
    SEKashida->setEnabled(KashidaEnabled(CBAlign->currentIndex()));
}

void TAbsatzDlg::CBMrgLinesChange()
{
    const bool enabled = LineNrListsEnabled(CBMrgLines->currentIndex());
    CBMrgLineNr->setEnabled(enabled);
    CBMrgLeadingSpaces->setEnabled(enabled);
}

void TAbsatzDlg::UpdateSample()
{
    SetSamplePanel(FontShow, Absatz.A[0].Schrift, SampleText);
}

bool TAbsatzDlg::Validate()
{
    // Fills value from the edit and gives false when the number does not pass; the values feed the
    // bounds of the later checks.
    const auto check = [this](QLineEdit* edit, double& value, double minValue, double maxValue, double def) {
        return CheckFloatEdit(this, edit, value, minValue, maxValue, def);
    };
    // The horizontal checks run from the outside in, as each one limits the next. With a From
    // Margin of 3 the width may reach 200 - 3 = 197; with a width of 16 and a left edge of 2 the
    // right edge must lie between 2.25 and 16.
    double fromMargin = 0, width = 0, left = 0, right = 0, indent = 0, line = 0, before = 0, after = 0;
    if (!check(EFromMargin, fromMargin, 0, MaxArea, 0)
        || !check(EBoundingWidth, width, MinWidth, MaxArea - fromMargin, MaxArea - fromMargin)
        || !check(ELeft, left, 0, width, 0) || !check(ERight, right, left + MinWidth, width, width))
        return false;
    // Anything but 1, a style that is not set included, is treated as left to right.
    const bool rtl = Absatz.A[0].Schrift.GetFontStyle(TSchrift::fsRTL) == 1;
    // The first line may reach out to the edge of the bounding width but not past it, on the side
    // where the line starts. With width 16, left 2 and right 15 the indent runs from -2 to 13 left
    // to right, and from 15 - 16 = -1 to 13 right to left.
    if (!check(EIndent, indent, rtl ? right - width : -left, right - left, 0))
        return false;
    // The && stops at the first failing edit, so one wrong number is dealt with at a time.
    return check(ELine, line, MinLine, MaxLine, 0) && check(EBefore, before, 0, MaxSpacing, 0)
           && check(EAfter, after, 0, MaxSpacing, 0);
}

void TAbsatzDlg::ReadFields()
{
    TAbsatzTeil& a = Absatz.A[0];
    // An empty edit leaves its field as it was, so what was shown as not set is not overwritten;
    // for the same reason emptying an edit keeps the old value.
    ReadHundredthsEdit(EFromMargin->text(), a.VonRand);
    ReadHundredthsEdit(EBoundingWidth->text(), a.Breite);
    ReadHundredthsEdit(ELeft->text(), a.Left);
    ReadHundredthsEdit(ERight->text(), a.Right);
    ReadHundredthsEdit(EIndent->text(), a.Einzug);
    // Read into a local first, because the sign may be applied only to a number that was really
    // entered: 12 with BExactly checked becomes -120. A grey box counts as not fixed once there is
    // a number.
    int32_t line = NotSetInt;
    ReadTenthsEdit(ELine->text(), line);
    if (line != NotSetInt)
        a.Zeile = BExactly->checkState() == Qt::Checked ? -line : line;
    ReadTenthsEdit(EBefore->text(), a.AbstVor);
    ReadTenthsEdit(EAfter->text(), a.AbstNach);
    // No selection keeps the old letter, while the empty last item stores char 0.
    if (CBAlign->currentIndex() >= 0)
        a.Align = IndexToAlign(CBAlign->currentIndex());
    a.GreekPoetry = CheckStateToByte(BGreekPoetry->checkState());
    IndexToAutoHyph(CBHyph->currentIndex(), a.AutoHyph);
    int32_t kashida = 0;
    // The clamp keeps a typed value within 0 to 100, which also makes the cast to int16_t
    // lossless.
    if (!SEKashida->IsEmpty() && SEKashida->Value(kashida))
        a.KashidaRatio = int16_t(std::clamp(kashida, 0, MaxKashida));
    // Only the group visible in this mode is read, so the fields of the hidden one go back as they
    // came.
    if (Mrgs == 0)
        ReadPageRules();
    else if (Mrgs > 0)
        ChoiceToMarginNr({CBMrgLines->currentIndex(), CBMrgLineNr->currentIndex(), CBMrgLeadingSpaces->currentIndex()},
                         a.MarginNr);
}

void TAbsatzDlg::ReadPageRules()
{
    TAbsatzTeil& a = Absatz.A[0];
    ReadTenthsEdit(EMaxAddInter->text(), a.maxAddInter);
    ReadTenthsEdit(EMaxAddAbove->text(), a.maxAddAbove);
    // A box left grey stores the not-set byte, so a mixed setting stays mixed.
    for (const auto& [box, field] : PageRules())
        a.*field = CheckStateToByte(box->checkState());
}

// The margin parts follow what changed in the paragraph, then the paragraph
// part goes back; the caller's parts serve as the old state until then.
void TAbsatzDlg::WriteBack()
{
    if (Mrgs == 0) {
        for (int part = 1; part <= 2; ++part) {
            // Works on a copy of the edited margin part and replaces the caller's part only after
            // the comparison, since that part is the old state being compared with.
            TAbsatzTeil margin = Absatz.A[part];
            FollowParagraph(margin, ResAbs.A[part], Absatz.A[0], ResAbs.A[0]);
            ResAbs.A[part] = margin;
        }
    }
    // Has to come last: the loop still needs the caller's old paragraph to see what changed. In
    // the margin modes this is the only part written.
    ResAbs.A[0] = Absatz.A[0];
}

void TAbsatzDlg::OKBtnClick()
{
    // Nothing has been read into the working copy yet, so the user can correct the number and
    // press OK again or cancel.
    if (!Validate())
        return;
    setResult(QDialog::Accepted);
    ReadFields();
    WriteBack();
    accept();
}

void TAbsatzDlg::BFontClick()
{
    // Kept before the call, because the font dialog overwrites the working font in place.
    const int16_t oldFont = Absatz.A[0].Schrift.NID;
    if (!RunSchriftDlg || !RunSchriftDlg(this, Absatz.A[0].Schrift, OpenType, 1))
        return;
    // A margin part that used the paragraph's old font goes over to the new one; a part with a
    // font of its own keeps it. Nothing but NID is carried over here.
    if (Mrgs == 0) {
        for (int part = 1; part <= 2; ++part) {
            if (Absatz.A[part].Schrift.NID == oldFont)
                Absatz.A[part].Schrift.NID = Absatz.A[0].Schrift.NID;
        }
    }
    UpdateSample();
}

void TAbsatzDlg::BTabsClick()
{
    // Gets the whole working record rather than part 0 alone, and the result needs no test because
    // there is nothing to refresh afterwards.
    if (RunTabulatorDlg)
        RunTabulatorDlg(this, Absatz, DelTabs);
}

// The margin part is edited alone, as part 0 of a record of its own; its OK
// changes only this dialog's working copy.
void TAbsatzDlg::MarginClick(int32_t part)
{
    // Margin parts have no margin parts of their own, so the dialog nests one level deep at most.
    if (Mrgs != 0 || !RunAbsatzDlg)
        return;
    TAbsatz single;
    single.Undefine();
    single.A[0] = Absatz.A[part];
    // Passing part as Mrgs puts the inner dialog into margin mode, where its WriteBack touches
    // part 0 of single and nothing else. On Cancel the working copy keeps the old part.
    if (RunAbsatzDlg(this, single, part, DelTabs, OpenType))
        Absatz.A[part] = single.A[0];
}

void TAbsatzDlg::BDropCapClick()
{
    // Edits the drop capital in the working copy; it reaches the caller with part 0 when this
    // dialog is confirmed.
    if (RunDropCapDlg)
        RunDropCapDlg(this, Absatz.A[0].DropCap, 0, OpenType);
}

void TAbsatzDlg::EBoundingWidthEnter()
{
    // Cleared first, so a width that cannot be read turns the following off instead of leaving an
    // older width to compare with.
    LastWidth = NotSetInt;
    int32_t width = 0;
    if (EditToHundredths(EBoundingWidth, width, 0))
        LastWidth = width;
}

// A right edge that sat at the full width follows the width.
void TAbsatzDlg::EBoundingWidthExit()
{
    // Example: the width was 16 on entry and is 14 on leaving. A right edge of 16 becomes 14, one
    // of 15 was set on purpose and stays. Comparing in whole hundredths avoids trouble with
    // differently typed but equal numbers.
    int32_t right = 0, width = 0;
    if (LastWidth != NotSetInt && EditToHundredths(ERight, right, 0) && right == LastWidth
        && EditToHundredths(EBoundingWidth, width, 0))
        HundredthsToEdit(ERight, width);
}

bool TAbsatzDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Handled before the edit itself sees the event. The event is then passed to the base class
    // and not swallowed here, as the edit needs its focus events to show the cursor and selection.
    if (watched == EBoundingWidth) {
        if (event->type() == QEvent::FocusIn)
            EBoundingWidthEnter();
        else if (event->type() == QEvent::FocusOut)
            EBoundingWidthExit();
    }
    return QDialog::eventFilter(watched, event);
}
