/*
 * Lets the user edit a character format through controls that can each show "not set". The
 * constructor builds the controls, fills the lists, shows the record and only then connects the
 * change signals, because showing needs the list rows and must not trigger a read-back. From then
 * on a connected change runs UpdateSample, which reads the controls into the working copy Schrift
 * and redraws the sample. DoOK does the same read with messages and copies Schrift to the caller's
 * record when it succeeds. Derived dialogs hide rows and override ControlsToSchrift or DoOK.
 */
#include "dialogs/fontparagraph/TSchriftDlg.h"

#include "core/tables/DefinitionTables.h"
#include "core/tables/TLanguageArray.h"
#include "dialogs/fontparagraph/FontFields.h"
#include "dialogs/fontparagraph/TUnderlineCombo.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "editor/FillFontFamilies.h"
#include "editor/GuiProcs.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/UniscribeLevel.h"
#include "platform/draw/TDrawObjects.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

using namespace FontFields;
using FormatAlgebra::NotSetInt;

namespace {

constexpr int32_t NoneText = 271;
constexpr int32_t NoOpenTypeText = 300;
constexpr int32_t WrongNumberCaption = 513;
constexpr int32_t WrongNumberText = 514;
constexpr int32_t SchriftDlgSampleText = 581;

// Limits in tenths: a size may run from 3 to 160, a position from -420 to 420.
constexpr int32_t MinSize = 30, MaxSize = 1600;
constexpr int32_t MaxPos = 4200, MaxWide = 1600, MaxUnderlineOffset = 4200;

// The sizes the main tool bar offers, in points.
const char* const StandardSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20",
                                     "22", "24", "26", "28", "36", "48", "72"};

// The colour the colour dialog last closed on, for a format without one.
struct TLastFontColor {
    int32_t Color = 0;
};

// Cancelling gives an invalid colour; color then keeps the value it came with.
bool ChooseColorInDialog(QWidget* owner, int32_t& color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(TColorRef(color)), owner);
    if (!chosen.isValid())
        return false;
    color = int32_t(MakeColorRef(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())));
    return true;
}

// The entries are only suggestions: the box is editable, and the caller's own limits decide on
// read-back. NoInsert keeps typed numbers from being added to the list.
QComboBox* NumberBox(QWidget* parent, int32_t from, int32_t to)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int32_t i = from; i <= to; ++i)
        box->addItem(QString::number(i));
    return box;
}

}  // namespace

TSchriftDlg::TSchriftDlg(QWidget* AOwner, TSchrift& ASchrift, int32_t AllowGrayed, int32_t OpenType)
    : QDialog(AOwner), ResSchr(ASchrift), Schrift(ASchrift)
{
    ChooseColor = ChooseColorInDialog;
    setWindowTitle(QStringLiteral("Font"));
    BuildControls();
    FillLists();
    ShowFields();
    ConnectChanges();
    // Until here UpdateSample returned at once. The virtual read-back it now starts still runs
    // this class's version, since a derived part does not exist yet.
    NoUpdate = false;
    UpdateSample();
    // Has to follow ShowFields, because it decides by the check state each box opened with.
    ApplyAllowGrayed(AllowGrayed);
    ShowOpenType(OpenType);
}

// The boxes go after this object: what they signal while torn down must
// not reach it.
TSchriftDlg::~TSchriftDlg()
{
    NoUpdate = true;
    for (QObject* child : findChildren<QWidget*>())
        child->disconnect(this);
}

void TSchriftDlg::BuildControls()
{
    CBFont = new QComboBox(this);
    CBFont->setObjectName(QStringLiteral("CBFont"));
    CBFont->setEditable(true);
    CBFont->setInsertPolicy(QComboBox::NoInsert);
    CBSize = new QComboBox(this);
    CBSize->setEditable(true);
    CBSize->setInsertPolicy(QComboBox::NoInsert);
    CBPosition = NumberBox(this, -4, 4);
    CBSpacing = NumberBox(this, -2, 4);
    CBUnderlineOffset = NumberBox(this, -6, 6);
    CBUnderline = new TUnderlineCombo(this, 1);
    CBLang = new QComboBox(this);
    CBLang->setMaxVisibleItems(24);
    // The key filter that clears a choice serves just these two lists, which cannot be emptied by
    // typing.
    for (QComboBox* list : {static_cast<QComboBox*>(CBUnderline), CBLang})
        list->installEventFilter(this);
    BColor = new QPushButton(QStringLiteral("C&olor"), this);
    // A button with auto-default would take over Enter from OK while it has the focus.
    BColor->setAutoDefault(false);
    connect(BColor, &QPushButton::clicked, this, [this] { BColorClick(); });

    FForm = new QFormLayout;
    FForm->addRow(QStringLiteral("&Font:"), CBFont);
    FForm->addRow(QStringLiteral("&Size:"), CBSize);
    FForm->addRow(QStringLiteral("&Position:"), CBPosition);
    FForm->addRow(QStringLiteral("S&pacing:"), CBSpacing);
    FForm->addRow(QStringLiteral("&Underline:"), CBUnderline);
    FForm->addRow(QStringLiteral("Underline &Offset:"), CBUnderlineOffset);
    FForm->addRow(QStringLiteral("L&anguage:"), CBLang);
    FForm->addRow(QString(), BColor);

    auto* attributes = new QGroupBox(this);
    FAttributes = attributes;
    auto* grid = new QGridLayout(attributes);
    for (size_t i = 0; i < AttributeBoxes.size(); ++i) {
        auto* box = new QCheckBox(AttributeBoxes[i].Caption.toString(), attributes);
        box->setObjectName(QString::fromLatin1(AttributeBoxes[i].Name));
        BAttributes[i] = box;
        // Five boxes to a column: index 7 lands in row 2 of column 1.
        grid->addWidget(box, int(i % 5), int(i / 5));
    }

    GBOpenType = new QGroupBox(QStringLiteral("OpenType"), this);
    CLBOpenType = new QListWidget(GBOpenType);
    SEOTStyle = new QSpinBox(GBOpenType);
    SEOTStyle->setRange(-1, 20);
    SEOTStyle->setValue(-1);
    auto* styleLabel = new QLabel(QStringLiteral("S&tylistic Set:"), GBOpenType);
    styleLabel->setBuddy(SEOTStyle);
    auto* otLayout = new QGridLayout(GBOpenType);
    otLayout->addWidget(CLBOpenType, 0, 0, 1, 2);
    otLayout->addWidget(styleLabel, 1, 0);
    otLayout->addWidget(SEOTStyle, 1, 1);
    LOpenType = new QLabel(this);
    LOpenType->setWordWrap(true);

    PFontShow = new QLabel(this);
    PFontShow->setAlignment(Qt::AlignCenter);
    PFontShow->setFrameShape(QFrame::StyledPanel);
    PFontShow->setMinimumHeight(56);

    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    OKBtn->setDefault(true);
    // OK passes DoOK, which closes only when every number is right.
    connect(OKBtn, &QPushButton::clicked, this, [this] { DoOK(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(attributes);
    right->addWidget(GBOpenType, 1);
    right->addWidget(LOpenType);
    auto* columns = new QHBoxLayout;
    columns->addLayout(FForm, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(PFontShow);
    layout->addWidget(buttons);
}

void TSchriftDlg::FillLists()
{
    QStringList families;
    FillFontFamilies(families);
    families.sort(Qt::CaseInsensitive);
    CBFont->addItems(families);
    for (const char* size : StandardSizes)
        CBSize->addItem(QString::fromLatin1(size));

    CBUnderline->addItem(QString());
    CBUnderline->addItem(LoadStr(NoneText));
    // With the blank entry and "none" already added, the loop adds UnderlineItemCount - 2 more,
    // one row for each index that UnderlineToIndex and IndexToUnderline work with.
    for (int32_t kind = 0; kind + 2 < UnderlineItemCount; ++kind)
        CBUnderline->addItem(QString());

    const TLanguageArray& languages = LanguageArray();
    // Sorting by name breaks the link between row and table position, so each name carries its id,
    // which becomes the item data that ControlsToSchrift reads.
    std::vector<std::pair<QString, int32_t>> names;
    for (int32_t row = 0; row < languages.Count(); ++row) {
        const int32_t id = languages.GetID(row);
        names.emplace_back(languages.GetName(id), id);
    }
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    CBLang->setUpdatesEnabled(false);
    // Row 0 is blank and stands for "not set".
    CBLang->addItem(QString(), NotSetInt);
    for (const auto& [name, id] : names)
        CBLang->addItem(name, id);
    CBLang->setUpdatesEnabled(true);

    // The rows keep the order of OpenTypeFeatures; ShowFields and ControlsToSchrift match states
    // to rows by index alone.
    for (const TOpenTypeFeature& feature : OpenTypeFeatures) {
        auto* item = new QListWidgetItem(feature.Name.toString(), CLBOpenType);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
}

void TSchriftDlg::ShowFields()
{
    CBSize->setEditText(TenthsToText(Schrift.Size));
    // Index -1 shows no choice and reads back as not set, just like the blank row 0.
    CBLang->setCurrentIndex(Schrift.Lang == NotSetInt ? -1 : CBLang->findText(LanguageArray().GetName(Schrift.Lang)));
    CBFont->setEditText(Schrift.NID < 0 ? QString() : Schrift.SchriftFontName());
    for (size_t i = 0; i < AttributeBoxes.size(); ++i)
        BAttributes[i]->setCheckState(PairToCheckState(Schrift.Flags, AttributeBoxes[i].Mask));
    CBUnderline->setCurrentIndex(UnderlineToIndex(Schrift.Underline));
    CBPosition->setEditText(TenthsToText(Schrift.Pos));
    CBSpacing->setEditText(TenthsToText(Schrift.Wide));
    CBUnderlineOffset->setEditText(TenthsToText(Schrift.UnderlineOffset));
    SEOTStyle->setValue(StyleToSpin(Schrift.OTFlags.FStyle));
    const auto states = FeatureStates(Schrift.OTFlags);
    for (int i = 0; i < CLBOpenType->count(); ++i)
        CLBOpenType->item(i)->setCheckState(states[size_t(i)]);
}

void TSchriftDlg::ConnectChanges()
{
    const auto change = [this] { UpdateSample(); };
    for (QComboBox* box : {CBFont, CBSize, CBPosition, CBSpacing})
        connect(box, &QComboBox::activated, this, change);
    // Clearing by key goes through setCurrentIndex, which does not emit activated;
    // currentIndexChanged catches that as well as a choice by the user.
    connect(CBUnderline, &QComboBox::currentIndexChanged, this, change);
    for (QCheckBox* box : BAttributes)
        connect(box, &QCheckBox::clicked, this, change);
}

void TSchriftDlg::ApplyAllowGrayed(int32_t allowGrayed)
{
    if (allowGrayed <= 0) {
        // An indeterminate box stays so until its first click; a box that
        // is not tristate would read back as checked or unchecked at once.
        for (QCheckBox* box : BAttributes) {
            // Showing PartiallyChecked has already switched tristate on for that box. Its first
            // click moves it on to Checked, and the handler then drops the third state, so later
            // clicks alternate between checked and unchecked. The handler is tied to the box, not
            // to the dialog, and touches nothing else.
            if (box->checkState() != Qt::PartiallyChecked)
                box->setTristate(false);
            else
                connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
        }
    } else {
        SetCheckBoxesAllowGrayed(FAttributes, allowGrayed == 1);
    }
    for (int i = 0; i < CLBOpenType->count(); ++i) {
        QListWidgetItem* item = CLBOpenType->item(i);
        // Without the tristate flag a feature that opens indeterminate still shows so; a click
        // turns it to checked, and the user cannot bring the third state back.
        item->setFlags(allowGrayed > 0 ? item->flags() | Qt::ItemIsUserTristate
                                       : item->flags() & ~Qt::ItemIsUserTristate);
    }
}

// The list and the hint are never shown together. With full shaping, 1 shows the list and 0 the
// hint where to enable features; with less, both 0 and 1 show the text that OpenType is not
// available. A negative value hides list and hint at any level.
void TSchriftDlg::ShowOpenType(int32_t openType)
{
    const bool offered = openType > 0 && UniscribeLevel::Get() >= UniscribeLevel::Full;
    GBOpenType->setVisible(offered);
    LOpenType->setVisible(!offered && openType >= 0);
    if (UniscribeLevel::Get() < UniscribeLevel::Full)
        LOpenType->setText(LoadStr(NoOpenTypeText));
    else
        LOpenType->setText(QStringLiteral("OpenType features can be enabled at \"Format - Document -  Script\""));
}

// Finds the box through the index that AttributeBoxes and BAttributes share. The mask must equal a
// table entry, otherwise the result is nullptr, so a caller that uses the result directly has to
// pass a mask from the table.
QCheckBox* TSchriftDlg::AttributeBox(uint32_t mask) const
{
    for (size_t i = 0; i < AttributeBoxes.size(); ++i) {
        if (AttributeBoxes[i].Mask == mask)
            return BAttributes[i];
    }
    return nullptr;
}

// Hiding also takes the field out of the read-back where ControlsToSchrift or ReadNumberBox asks
// isVisibleTo, so the working copy keeps its value for that field.
void TSchriftDlg::HideRow(QWidget* field)
{
    FForm->setRowVisible(field, false);
}

// Ignores the result of the read: a wrong number neither raises a message nor stops the sample
// from being drawn. As the call is virtual, a finished derived dialog reads its own controls too.
void TSchriftDlg::UpdateSample()
{
    if (NoUpdate)
        return;
    ControlsToSchrift(false);
    SetSamplePanel(PFontShow, Schrift, SchriftDlgSampleText);
}

void TSchriftDlg::ReportWrongNumber(QWidget* box)
{
    if (!FMsg)
        return;
    // Cleared before the message opens, so with two wrong boxes just the first in reading order is
    // reported and gets the focus.
    FMsg = false;
    ResMessageBoxWnd(this, WrongNumberText, WrongNumberCaption, MsgBox::IconWarning);
    box->setFocus();
}

bool TSchriftDlg::ReadNumberBox(QComboBox* box, int32_t minValue, int32_t maxValue, int32_t& field)
{
    // isVisibleTo asks whether the box would show together with the dialog. isVisible would be
    // false for every box while the dialog is not yet on screen, and the constructor's own
    // read-back would skip them all.
    if (!box->isVisibleTo(this) || !box->isEnabled())
        return true;
    if (ReadTenths(box->currentText(), minValue, maxValue, field))
        return true;
    ReportWrongNumber(box);
    return false;
}

// Reads every control in one pass and does not stop at a wrong number, so the fields after it are
// still brought up to date. The result is false if one or more numbers failed. Color is not read
// here, since BColorClick puts it straight into the working copy.
bool TSchriftDlg::ControlsToSchrift(bool ShowMessages)
{
    FMsg = ShowMessages;
    const QString fontText = CBFont->currentText();
    // MatchFixedString ignores case, so a name typed in small letters finds the installed font,
    // and the list's spelling is what gets stored.
    const int fontIndex = fontText.isEmpty() ? -1 : CBFont->findText(fontText, Qt::MatchFixedString);
    if (fontText.isEmpty())
        Schrift.NID = -1;
    else if (fontIndex >= 0)
        Schrift.SchriftSetFontName(CBFont->itemText(fontIndex));
    else
        Schrift.NID = ResSchr.NID;  // a font that is not installed keeps the previous one

    bool ok = ReadNumberBox(CBSize, MinSize, MaxSize, Schrift.Size);
    // The read stands left of && on purpose: with ok first, one wrong size would keep the later
    // boxes from being read.
    ok = ReadNumberBox(CBPosition, -MaxPos, MaxPos, Schrift.Pos) && ok;
    ok = ReadNumberBox(CBSpacing, -MaxWide, MaxWide, Schrift.Wide) && ok;
    ok = ReadNumberBox(CBUnderlineOffset, -MaxUnderlineOffset, MaxUnderlineOffset, Schrift.UnderlineOffset) && ok;

    if (CBUnderline->isVisibleTo(this))
        Schrift.Underline = IndexToUnderline(CBUnderline->currentIndex());
    // Covers both -1, after clearing or when nothing was chosen, and the blank row 0.
    if (CBLang->isVisibleTo(this))
        Schrift.Lang = CBLang->currentIndex() <= 0 ? NotSetInt : CBLang->currentData().toInt();

    // The flags are built anew from the boxes alone, hidden ones included, so each box must hold
    // the right state even when the user cannot see it.
    uint32_t flags = 0;
    for (size_t i = 0; i < AttributeBoxes.size(); ++i)
        flags |= CheckStateToPair(BAttributes[i]->checkState(), AttributeBoxes[i].Mask);
    Schrift.Flags = flags;

    // Entries without a row stay Unchecked. The feature list must not grow beyond 20 rows, or the
    // loop would write past the array.
    std::array<Qt::CheckState, 20> states{};
    for (int i = 0; i < CLBOpenType->count(); ++i)
        states[size_t(i)] = CLBOpenType->item(i)->checkState();
    StoreFeatureStates(Schrift.OTFlags, states);
    SpinToStyle(SEOTStyle->value(), Schrift.OTFlags.FStyle);
    return ok;
}

// A wrong number leaves the dialog open and the caller's record untouched. The base version
// reports success through result(), which an override can test after calling it.
void TSchriftDlg::DoOK()
{
    if (!ControlsToSchrift(true))
        return;
    setResult(QDialog::Accepted);
    // The charset is settled on the working copy first, so that the caller's record receives the
    // corrected one. That record is written before accept, whose signals may already lead to code
    // that reads it.
    if (Schrift.NID > 0)
        Schrift.Charset = 0;
    Schrift.CorrectCharset();
    ResSchr = Schrift;
    accept();
}

void TSchriftDlg::BColorClick()
{
    TLastFontColor& last = TAppContext::Current().Global<TLastFontColor>();
    // A format without a colour starts from the last one chosen in a font dialog of this
    // application context, which is 0 at first.
    int32_t color = Schrift.Color == NotSetInt ? last.Color : Schrift.Color;
    // An empty function is tested first because calling it would throw. On cancel, both the
    // remembered colour and the format stay as they are.
    if (!ChooseColor || !ChooseColor(this, color))
        return;
    last.Color = color;
    Schrift.Color = color;
    UpdateSample();
}

// Backspace or "." in the underline or language list clears the choice.
bool TSchriftDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == CBUnderline || watched == CBLang)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Period) {
            static_cast<QComboBox*>(watched)->setCurrentIndex(-1);
            // Reporting the key as handled keeps it from the list's own keyboard handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
