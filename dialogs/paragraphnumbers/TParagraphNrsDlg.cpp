/*
 * Builds a modal dialog whose widgets hold the choices for numbering paragraphs, and passes them
 * to FNumbering, which does the work. The constructor makes and connects the widgets; each showing
 * then binds a window, rebuilds the template list for its document and refreshes samples and
 * enabled states. On OK, ReadControls copies the widgets into FNumbering; the three character
 * formats bypass it and change there as soon as a font dialog is confirmed. Wnd is set just while
 * the dialog is shown, so code that reads it has to cope with null.
 */
#include "dialogs/paragraphnumbers/TParagraphNrsDlg.h"

#include "core/tables/DefinitionTables.h"
#include "dialogs/formatdescription/FormatSamples.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/formatting/TFormatDialogs.h"
#include "editor/window/TDChild.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

namespace {

constexpr int32_t SampleText = 583;  // "123"
constexpr int VisibleStyleRows = 32;

using TScope = TParagraphNumbering::TScope;
using TAction = TParagraphNumbering::TAction;

QLabel* SamplePanel(QWidget* parent)
{
    auto* panel = new QLabel(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(60);
    return panel;
}

QLineEdit* ShortEdit(QWidget* parent, const QString& text, int width)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setMaximumWidth(width);
    return edit;
}

}  // namespace

// Makes every widget, since the pointers in the header have no initial value and the other methods
// use them unchecked. MYUpdate is left to MyShowModal, which knows the window the fonts depend on.
TParagraphNrsDlg::TParagraphNrsDlg(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Paragraph Numbering"));
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(MakeScopeGroup());
    top->addWidget(MakeActionGroup());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MakeFormatGroup());
    layout->addWidget(MakeTemplateGroup());
    layout->addWidget(buttons);

    // The sample number shows in the program's default character format.
    SetSampleFont(LNr, DefaultSchrift);
    // The list needs its entries before the stored style can be selected. Both happen ahead of the
    // connections, so the sample is drawn by the direct call below.
    FillNumberingStyles(*CBNumberType, QString());
    SelectComboObject(*CBNumberType, FNumbering.Style);
    CBNumberTypeClick();

    // idClicked and clicked report clicks, not setChecked, so code that sets a button must call
    // MYUpdate itself.
    const auto update = [this] { MYUpdate(); };
    connect(RGScope, &QButtonGroup::idClicked, this, update);
    connect(RGAction, &QButtonGroup::idClicked, this, update);
    for (QCheckBox* box : {BChapter, BInner, BOuter})
        connect(box, &QCheckBox::clicked, this, update);
    connect(BCFont, &QPushButton::clicked, this, [this] { EditFont(FNumbering.Chapter.Format); });
    connect(BIFont, &QPushButton::clicked, this, [this] { EditFont(FNumbering.Inner.Format); });
    connect(BOFont, &QPushButton::clicked, this, [this] { EditFont(FNumbering.Outer.Format); });
    connect(CBNumberType, &QComboBox::currentIndexChanged, this, [this] { CBNumberTypeClick(); });
    // textChanged also reports setText, so a new start number written back by OKBtnClick redraws
    // the sample too.
    connect(EBeginn, &QLineEdit::textChanged, this, [this] { CBNumberTypeClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The button ids 0 to 2 are the values that ReadControls casts back to TScope, so captions and
// enumerators have to keep the same order. The count box sits in row 2, beside the caption ending
// in "n =".
QWidget* TParagraphNrsDlg::MakeScopeGroup()
{
    auto* group = new QGroupBox(tr("&Scope"), this);
    RGScope = new QButtonGroup(group);
    auto* layout = new QGridLayout(group);
    const QString captions[] = {tr("From Cursor to End"), tr("Selected Text"), tr("Next n Paragraphs, n =")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(captions[i], group);
        RGScope->addButton(button, i);
        layout->addWidget(button, i, 0);
    }
    EnParagraphs = ShortEdit(group, QStringLiteral("1"), 60);
    layout->addWidget(EnParagraphs, 2, 1);
    RGScope->button(int(TScope::FromCursor))->setChecked(true);
    return group;
}

QWidget* TParagraphNrsDlg::MakeActionGroup()
{
    auto* group = new QGroupBox(tr("&Action"), this);
    RGAction = new QButtonGroup(group);
    auto* layout = new QHBoxLayout(group);
    const QString captions[] = {tr("Add Numbers"), tr("Delete All !")};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(captions[i], group);
        RGAction->addButton(button, i);
        layout->addWidget(button);
    }
    RGAction->button(int(TAction::AddNumbers))->setChecked(true);
    return group;
}

QWidget* TParagraphNrsDlg::MakeFormatGroup()
{
    auto* group = new QGroupBox(tr("Format"), this);
    auto* grid = new QGridLayout(group);
    // Builds one kind's row and hands the widgets out through references to the member pointers.
    // The three rows differ in the last pair: an empty "Add" for the chapter, a "Step" of 1 for
    // the margins.
    const auto row = [group, grid](int r, QCheckBox*& box, const QString& caption, QLineEdit*& text,
                                   QPushButton*& font, QLabel*& panel, const QString& extraCaption,
                                   QLineEdit*& extra, const QString& extraText) {
        box = new QCheckBox(caption, group);
        text = new QLineEdit(QStringLiteral("#"), group);
        font = new QPushButton(tr("Font"), group);
        panel = SamplePanel(group);
        extra = ShortEdit(group, extraText, 60);
        auto* label = new QLabel(extraCaption, group);
        label->setBuddy(extra);
        grid->addWidget(box, r, 0);
        grid->addWidget(text, r, 1);
        grid->addWidget(font, r, 2);
        grid->addWidget(panel, r, 3);
        grid->addWidget(label, r, 4);
        grid->addWidget(extra, r, 5);
    };
    row(0, BChapter, tr("&Chapter"), ECText, BCFont, ECFont, tr("Add"), ECAdd, QString());
    row(1, BInner, tr("&Inner Mrg."), EIText, BIFont, EIFont, tr("Step"), EIStep, QStringLiteral("1"));
    row(2, BOuter, tr("&Outer Mrg."), EOText, BOFont, EOFont, tr("Step"), EOStep, QStringLiteral("1"));
    BChapter->setChecked(true);
    grid->addWidget(new QLabel(tr("Text (# = Number)"), group), 3, 1);

    EBeginn = ShortEdit(group, QStringLiteral("1"), 80);
    auto* startLabel = new QLabel(tr("S&tart from Number"), group);
    startLabel->setBuddy(EBeginn);
    CBNumberType = new QComboBox(group);
    CBNumberType->setMaxVisibleItems(VisibleStyleRows);
    auto* styleLabel = new QLabel(tr("Number St&yle"), group);
    styleLabel->setBuddy(CBNumberType);
    LNr = new QLabel(group);
    grid->addWidget(startLabel, 4, 0);
    grid->addWidget(EBeginn, 4, 1);
    grid->addWidget(styleLabel, 5, 0);
    grid->addWidget(CBNumberType, 5, 1, 1, 2);
    grid->addWidget(LNr, 5, 3);
    return group;
}

QWidget* TParagraphNrsDlg::MakeTemplateGroup()
{
    auto* group = new QGroupBox(tr("Apply to T&emplates"), this);
    CBLTemplates = new QListWidget(group);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(CBLTemplates);
    return group;
}

// Wnd must be set first, as the template list and the fonts are read through it. It goes back to
// null after exec, so the hidden dialog keeps no pointer to a window that may be closed before the
// next showing.
int TParagraphNrsDlg::MyShowModal(TDChild& AT)
{
    Wnd = &AT;
    FillTemplates();
    MYUpdate();
    CentreOnScreen();
    const int result = exec();
    Wnd = nullptr;
    return result;
}

// The size has to be settled before the corner is worked out: with the free area centred at (960,
// 540), a dialog of 600 x 400 goes to (660, 340).
void TParagraphNrsDlg::CentreOnScreen()
{
    adjustSize();
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// The unchecked names survive a new list, so a template left out stays
// left out while the program runs, whatever the document.
void TParagraphNrsDlg::FillTemplates()
{
    // An empty list, as on the first showing or after a window without a format, says nothing
    // about the user's choices and must not wipe the remembered names.
    if (CBLTemplates->count() > 0)
        FNumbering.UncheckedTemplates = UncheckedNames();
    CBLTemplates->clear();
    TDatei* D = Wnd != nullptr ? Wnd->Document() : nullptr;
    if (D == nullptr || !D->Format)
        return;
    for (const TParagraphTemplateItem& item : FNumbering.TemplateItems(*D->Format)) {
        auto* entry = new QListWidgetItem(item.Name, CBLTemplates);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

QSet<QString> TParagraphNrsDlg::UncheckedNames() const
{
    QSet<QString> names;
    for (int i = 0; i < CBLTemplates->count(); ++i)
        if (CBLTemplates->item(i)->checkState() != Qt::Checked)
            names.insert(CBLTemplates->item(i)->text());
    return names;
}

// A format without a font of its own shows in the font of the text's own
// paragraph format.
void TParagraphNrsDlg::MYUpdate()
{
    // The fallback runs in steps: the kind's own format, then the format of the text, then the
    // program's default. Without a window or file the middle step drops out.
    TSchrift base = DefaultSchrift;
    if (Wnd != nullptr && Wnd->File() != nullptr) {
        base = Wnd->File()->Ab.A[0].Schrift;
        base.NoUndefined(DefaultSchrift);
    }
    const struct {
        const TSchrift& format;
        QLabel* panel;
        QLineEdit* text;
    } kinds[] = {{FNumbering.Chapter.Format, ECFont, ECText},
                 {FNumbering.Inner.Format, EIFont, EIText},
                 {FNumbering.Outer.Format, EOFont, EOText}};
    for (const auto& kind : kinds) {
        TSchrift shown = kind.format;
        shown.NoUndefined(base);
        SetSamplePanel(kind.panel, shown, SampleText);
        QFont font = kind.text->font();
        // The stored format is asked, not the completed copy, to tell whether the kind has a font
        // of its own. Only the family is replaced, so the edit keeps its own size.
        font.setFamily(kind.format.NID >= 0 ? kind.format.SchriftFontName() : base.SchriftFontName());
        kind.text->setFont(font);
    }
    EnParagraphs->setEnabled(RGScope->checkedId() == int(TScope::NextParagraphs));
    const bool chapter = BChapter->isChecked(), inner = BInner->isChecked(), outer = BOuter->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{ECText, BCFont, ECAdd})
        control->setEnabled(chapter);
    for (QWidget* control : std::initializer_list<QWidget*>{EIText, BIFont, EIStep})
        control->setEnabled(inner);
    for (QWidget* control : std::initializer_list<QWidget*>{EOText, BOFont, EOStep})
        control->setEnabled(outer);
}

void TParagraphNrsDlg::CBNumberTypeClick()
{
    ShowNumberSample(EBeginn, CBNumberType, LNr);
}

// No grayed states: each box of the number's format is on or off.
void TParagraphNrsDlg::EditFont(TSchrift& Format)
{
    TDatei* D = Wnd != nullptr ? Wnd->Document() : nullptr;
    // Passes on whether the document's format works with OpenType; without a document or format
    // the value is 0.
    const int32_t openType = D != nullptr && D->Format && D->Format->OpenType() ? 1 : 0;
    // The dialog works on a copy, so Cancel leaves the stored format as it was. Format is a
    // reference into FNumbering, which is why ReadControls has no fonts to fetch.
    TSchrift edited = Format;
    if (TFormatDialogs::Current().FontDialog(this, edited, openType, 0))
        Format = edited;
    MYUpdate();
}

void TParagraphNrsDlg::ReadControls()
{
    // checkedId is -1 when no button is checked; max turns that into 0, the first choice, so the
    // cast yields a listed value.
    FNumbering.Scope = TScope(std::max(RGScope->checkedId(), 0));
    FNumbering.Paragraphs = EnParagraphs->text();
    FNumbering.Action = TAction(std::max(RGAction->checkedId(), 0));
    FNumbering.Chapter.Checked = BChapter->isChecked();
    FNumbering.Chapter.Text = ECText->text();
    FNumbering.ChapterAdd = ECAdd->text();
    FNumbering.Inner.Checked = BInner->isChecked();
    FNumbering.Inner.Text = EIText->text();
    FNumbering.Inner.Step = EIStep->text();
    FNumbering.Outer.Checked = BOuter->isChecked();
    FNumbering.Outer.Text = EOText->text();
    FNumbering.Outer.Step = EOStep->text();
    FNumbering.Start = EBeginn->text();
    FNumbering.Style = GetComboObject(*CBNumberType);
    FNumbering.UncheckedTemplates = UncheckedNames();
}

void TParagraphNrsDlg::OKBtnClick()
{
    ReadControls();
    // Run works from FNumbering, so the controls are read before it. After a finished run Start
    // holds the number to go on with; it has to go into the edit, or the next ReadControls would
    // put the old text back.
    if (Wnd != nullptr && FNumbering.Run(*Wnd) == TParagraphNumbering::TOutcome::Done)
        EBeginn->setText(FNumbering.Start);
    accept();
}
