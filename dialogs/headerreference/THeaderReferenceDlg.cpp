/*
 * Edits one header reference field, with a tab page for each group of field kinds. The caller's
 * byte array is both input and output: the constructor parses it into HD, shows HD in the controls
 * and empties the array, and OK writes the new field text into it. Only the page in front at OK
 * decides the kind of the result. InternalChange marks the times when the code itself sets the
 * separator, so that ELineSepChange does not take this for typing.
 */
#include "dialogs/headerreference/THeaderReferenceDlg.h"

#include "core/format/TSchrift.h"
#include "core/markup/MarkupConversion.h"
#include "core/tables/DefinitionTables.h"
#include "dialogs/documenttabs/TabControls.h"
#include "dialogs/launchers/DialogButtons.h"
#include "document/format/TDateiFormat.h"
#include "editor/TQRXUnicodeEdit.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int32_t HeaderRefSectionDefault = 424;
// The values of Typ. ShowField selects a page by them and the Chosen methods set them, so a new
// kind needs a place in both directions.
constexpr int32_t HeaderRefPageNumber = 5, HeaderRefChapterLine = 6, HeaderRefFileDate = 7,
                  HeaderRefToday = 8, HeaderRefMarginOrCommand = 9;
// "&First Chapter on Page" .. "First Ne&w Chapter on Even Page": line
// numbers mean something only for the first three choices.
constexpr int HeaderRefLineNumberChoices = 3;

// Texts coming from HD pass through here, and texts going into the result pass through
// HeaderRefToMarkup. Both give the same flag to the conversion and should be changed together.
QString HeaderRefFromMarkup(const QByteArray& s)
{
    return MarkupToStr(s, false);
}

QByteArray HeaderRefToMarkup(const QString& s)
{
    return StrToMarkup(s, false);
}

// The separators hold the text the header shows, so they show it in the
// program's default character format rather than in the dialog's font.
TQRXUnicodeEdit* HeaderRefSeparatorEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new TQRXUnicodeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    const TFontDescription font = DefaultSchrift.ToTFont();
    edit->SetFontName(font.Name);
    edit->SetFontSize(font.Size);
    edit->setText(text);
    return edit;
}

}  // namespace

// ARes is kept as a reference and written again in OKBtnClick, so the caller's array must outlive
// the dialog. AFrm may be null: the template list then has only its empty item, the document
// separator is empty and no version is requested.
THeaderReferenceDlg::THeaderReferenceDlg(QWidget* AOwner, TDateiFormat* AFrm, QByteArray& ARes)
    : QDialog(AOwner), Frm(AFrm), Res(ARes)
{
    setWindowTitle(tr("Header Reference"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", HelpContext);

    PageControl = new QTabWidget(this);
    PageControl->setDocumentMode(true);
    PageControl->setUsesScrollButtons(false);
    // All three pages must exist before ShowField runs, because it also sets controls of pages it
    // does not bring to the front, such as ELineSep for a margin field.
    TSChapter = BuildChapterPage();
    TSMrgCom = BuildMrgComPage();
    TSOther = BuildOtherPage();
    PageControl->addTab(TSChapter, tr("Chapter and Line"));
    PageControl->addTab(TSMrgCom, tr("Margins and Commands"));
    PageControl->addTab(TSOther, tr("Other"));
    PageControl->setCurrentIndex(PageChapter);

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addWidget(buttons);
    // Ties the dialog to the size its layout asks for, so it follows when ReferenceKindClick shows
    // or hides a row.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKBtn, &QPushButton::clicked, this, &THeaderReferenceDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The templates must be in the list before the field is shown, because ShowMrgComField looks
    // the stored name up there.
    FillTemplates();
    HD.FromString(Res);
    ShowField();
    // HD now holds everything that was read, so the array can be emptied; only OK fills it again.
    Res.clear();
    // Run by hand to set the first enabled and visible states: idClicked is not sent when code
    // checks a button, and toggled is not sent when the state stays the same.
    ReferenceKindClick();
    RGChapterFromClick();
    RGOtherClick();
    BChapterToLastClick();
    BCommandToLastClick();
}

// ---- building the pages ----

QWidget* THeaderReferenceDlg::BuildChapterPage()
{
    auto* page = new QWidget(this);
    auto* from = new QGroupBox(tr("F&rom"), page);
    // The position of a choice is stored as NrTyp and read back the same way, so reordering the
    // captions would change the meaning of existing fields.
    RGChapterFrom = AddRadioGroup(from, {tr("[&Blank]"), tr("&First Chapter on Page"), tr("First Chapter on &Even Page"),
                                         tr("First &New Chapter on Page"), tr("First Ne&w Chapter on Even Page")});
    SetRadioIndex(RGChapterFrom, 1);
    BChapterLineNrs = new QCheckBox(tr("L&ine Numbers"), page);
    BChapterToLast = new QCheckBox(tr("To &Last Chapter on Page"), page);
    BChapterToLast->setChecked(true);
    GBChapterTo = new QGroupBox(tr("\"To\" before"), page);
    // The chapter dash has spaces around it and the line dash has none. These defaults stay in
    // place unless a field with ToLast brings its own texts.
    EChapterToChapter = HeaderRefSeparatorEdit(GBChapterTo, "EChapterToChapter", QStringLiteral(" \u2013 "));
    EChapterToLine = HeaderRefSeparatorEdit(GBChapterTo, "EChapterToLine", QStringLiteral("\u2013"));
    auto* toForm = new QFormLayout(GBChapterTo);
    toForm->addRow(tr("&Chapters"), EChapterToChapter);
    toForm->addRow(tr("&Lines"), EChapterToLine);
    ELineSep = HeaderRefSeparatorEdit(page, "ELineSep", QString());
    auto* sepForm = new QFormLayout;
    sepForm->addRow(tr("&Between Chapter and Line"), ELineSep);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(from);
    layout->addWidget(BChapterLineNrs);
    layout->addWidget(BChapterToLast);
    layout->addWidget(GBChapterTo);
    layout->addLayout(sepForm);
    connect(RGChapterFrom, &QButtonGroup::idClicked, this, &THeaderReferenceDlg::RGChapterFromClick);
    connect(BChapterToLast, &QCheckBox::toggled, this, &THeaderReferenceDlg::BChapterToLastClick);
    // Unlike textEdited, textChanged is also sent for setText, which is why the handler has to
    // check InternalChange.
    connect(ELineSep, &QLineEdit::textChanged, this, &THeaderReferenceDlg::ELineSepChange);
    return page;
}

QWidget* THeaderReferenceDlg::BuildMrgComPage()
{
    auto* page = new QWidget(this);
    auto* from = new QGroupBox(tr("F&rom"), page);
    // Also stored by position, but without a blank choice, so the numbers are one lower than on
    // the chapter page: the first on an even page is 1 here and 2 there.
    RGCommandFrom = AddRadioGroup(from, {tr("&First on Page"), tr("First on &Even Page"), tr("First &New on Page"),
                                         tr("First Ne&w on Even Page")});
    SetRadioIndex(RGCommandFrom, 0);

    auto* reference = new QGroupBox(tr("Reference"), page);
    RBMrgComReferenceInnerMargin = new QRadioButton(tr("&Inner Margin"), reference);
    RBMrgComReferenceOuterMargin = new QRadioButton(tr("&Outer Margin"), reference);
    RBMrgComReferenceCommand = new QRadioButton(tr("&Command:"), reference);
    RBMrgComReferenceCommand->setChecked(true);
    EMrgComCommandReference = new QLineEdit(reference);
    EMrgComCommandReference->setObjectName(QStringLiteral("EMrgComCommandReference"));
    EMrgComCommandReference->setMaxLength(IdentifierLength);
    LMrgComCommandReference = new QLabel(tr("I&dentifier: r-"), reference);
    LMrgComCommandReference->setBuddy(EMrgComCommandReference);
    CBMrgComMargVorl = new QComboBox(reference);
    CBMrgComMargVorl->setObjectName(QStringLiteral("CBMrgComMargVorl"));
    LMrgComMargVorl = new QLabel(tr("Te&mplate:"), reference);
    LMrgComMargVorl->setBuddy(CBMrgComMargVorl);
    BMrgCommFormatting = new QCheckBox(tr("Incl&ude Formatting"), reference);
    auto* refLayout = new QVBoxLayout(reference);
    refLayout->addWidget(RBMrgComReferenceInnerMargin);
    refLayout->addWidget(RBMrgComReferenceOuterMargin);
    refLayout->addWidget(RBMrgComReferenceCommand);
    auto* detail = new QFormLayout;
    detail->addRow(LMrgComCommandReference, EMrgComCommandReference);
    detail->addRow(LMrgComMargVorl, CBMrgComMargVorl);
    refLayout->addLayout(detail);
    refLayout->addWidget(BMrgCommFormatting);

    BCommandToLast = new QCheckBox(tr("To &Last Reference on Page"), page);
    BCommandToLast->setChecked(true);
    BCommandHierarchy = new QCheckBox(tr("Succinct"), page);
    BCommandHierarchy->setChecked(true);
    EMrgComTo = HeaderRefSeparatorEdit(page, "EMrgComTo", QStringLiteral(" \u2013 "));
    auto* toForm = new QFormLayout;
    toForm->addRow(tr("\"&To\":"), EMrgComTo);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(from);
    layout->addWidget(reference);
    layout->addWidget(BCommandToLast);
    layout->addWidget(BCommandHierarchy);
    layout->addLayout(toForm);
    // Changing the choice calls the handler twice, for the button left and for the one taken. It
    // only reads the current state, so the second call changes nothing.
    for (QRadioButton* kind : {RBMrgComReferenceInnerMargin, RBMrgComReferenceOuterMargin, RBMrgComReferenceCommand})
        connect(kind, &QRadioButton::toggled, this, &THeaderReferenceDlg::ReferenceKindClick);
    connect(BCommandToLast, &QCheckBox::toggled, this, &THeaderReferenceDlg::BCommandToLastClick);
    // Uses clicked, not toggled, so that showing a stored field or taking the check back in the
    // handler does not request the version again.
    connect(BMrgCommFormatting, &QCheckBox::clicked, this, &THeaderReferenceDlg::BMrgCommFormattingClick);
    return page;
}

QWidget* THeaderReferenceDlg::BuildOtherPage()
{
    auto* page = new QWidget(this);
    auto* kind = new QGroupBox(page);
    RGOther = AddRadioGroup(kind, {tr("&Page"), tr("&File Date"), tr("&Current Date")});
    SetRadioIndex(RGOther, 0);
    CBPageNrTyp = new QComboBox(page);
    CBPageNrTyp->setObjectName(QStringLiteral("CBPageNrTyp"));
    FillNumberingStyles(*CBPageNrTyp, LoadStr(HeaderRefSectionDefault));
    // Entries are found by the number attached to them, not by position; the same number goes into
    // NrTyp in ChosenOther.
    SelectComboObject(*CBPageNrTyp, 0);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(kind);
    layout->addWidget(CBPageNrTyp);
    layout->addStretch();
    connect(RGOther, &QButtonGroup::idClicked, this, &THeaderReferenceDlg::RGOtherClick);
    return page;
}

void THeaderReferenceDlg::FillTemplates()
{
    // The empty item stands for no template name and is also where ShowMrgComField lands when a
    // stored name is not found.
    CBMrgComMargVorl->addItem(QString());
    if (Frm == nullptr)
        return;
    // Template numbers run from 1 to nMargVorl inclusive and are turned into ids first, since
    // names are looked up by id.
    for (int32_t nr = 1; nr <= Frm->nMargVorl(); ++nr)
        CBMrgComMargVorl->addItem(Frm->MargVorlageFromID(Frm->MargVorlageNrToID(nr)));
}

// ---- showing the field ----

void THeaderReferenceDlg::ShowField()
{
    // Held during the whole fill, because setting ELineSep below would otherwise run
    // ELineSepChange and could request a newer version merely for opening the dialog.
    InternalChange = true;
    switch (HD.Typ) {
    case HeaderRefPageNumber:
    case HeaderRefFileDate:
    case HeaderRefToday:
        PageControl->setCurrentIndex(PageOther);
        SetRadioIndex(RGOther, HD.Typ == HeaderRefPageNumber ? 0 : HD.Typ == HeaderRefFileDate ? 1 : 2);
        if (HD.Typ == HeaderRefPageNumber)
            SelectComboObject(*CBPageNrTyp, HD.NrTyp);
        break;
    case HeaderRefChapterLine: ShowChapterField(); break;
    case HeaderRefMarginOrCommand: ShowMrgComField(); break;
    // Any other Typ leaves the start page and the defaults from building as they are; only the
    // separator has to come from the document.
    default: ELineSep->setText(DocumentSeparator()); break;
    }
    InternalChange = false;
}

void THeaderReferenceDlg::ShowChapterField()
{
    PageControl->setCurrentIndex(PageChapter);
    SetRadioIndex(RGChapterFrom, HD.NrTyp);
    BChapterLineNrs->setChecked(HD.WithLineNumbers);
    BChapterToLast->setChecked(HD.ToLast);
    ELineSep->setText(FieldSeparator());
    // Without ToLast the stored texts are not shown, so the default dashes are ready if the user
    // turns the option on.
    if (HD.ToLast) {
        EChapterToChapter->setText(HeaderRefFromMarkup(HD.PrimaryTo));
        EChapterToLine->setText(HeaderRefFromMarkup(HD.SecondaryTo));
    }
}

void THeaderReferenceDlg::ShowMrgComField()
{
    PageControl->setCurrentIndex(PageMrgCom);
    ELineSep->setText(DocumentSeparator());
    // The first letter tells the kinds apart: Inote is the inner margin with template note, Onote
    // the outer one. The test is case-sensitive and ChosenMrgCom writes identifiers in lower case,
    // so a command named index is not taken for a margin.
    if (HD.Ref.startsWith('I') || HD.Ref.startsWith('O')) {
        (HD.Ref.startsWith('I') ? RBMrgComReferenceInnerMargin : RBMrgComReferenceOuterMargin)->setChecked(true);
        // Skips the kind letter. findText returns -1 for a template that is not in the list, and
        // max turns that into 0, the empty item.
        CBMrgComMargVorl->setCurrentIndex(std::max(0, CBMrgComMargVorl->findText(HeaderRefFromMarkup(HD.Ref.mid(1)))));
    } else {
        RBMrgComReferenceCommand->setChecked(true);
        EMrgComCommandReference->setText(HeaderRefFromMarkup(HD.Ref));
    }
    BMrgCommFormatting->setChecked(HD.WithFormat);
    SetRadioIndex(RGCommandFrom, HD.NrTyp);
    BCommandToLast->setChecked(HD.ToLast);
    BCommandHierarchy->setChecked(HD.Hierarchy);
    if (HD.ToLast)
        EMrgComTo->setText(HeaderRefFromMarkup(HD.PrimaryTo));
}

QString THeaderReferenceDlg::DocumentSeparator() const
{
    return Frm != nullptr ? Frm->KapitelBeistrich : QString();
}

QString THeaderReferenceDlg::FieldSeparator() const
{
    // An empty LineSep means that the field follows the document's separator, which is the
    // counterpart of ChosenChapter storing only a different one. The kind is checked too, so other
    // fields get the document's separator.
    return HD.Typ == HeaderRefChapterLine && !HD.LineSep.isEmpty() ? HeaderRefFromMarkup(HD.LineSep)
                                                                    : DocumentSeparator();
}

// ---- handlers ----

void THeaderReferenceDlg::ReferenceKindClick()
{
    // Both margin choices share the template list, so one test is enough to swap it with the
    // identifier row.
    const bool command = RBMrgComReferenceCommand->isChecked();
    EMrgComCommandReference->setVisible(command);
    LMrgComCommandReference->setVisible(command);
    CBMrgComMargVorl->setVisible(!command);
    LMrgComMargVorl->setVisible(!command);
}

void THeaderReferenceDlg::RGChapterFromClick()
{
    const int from = RGChapterFrom->checkedId();
    // Choices 0 to 2 allow line numbers, 3 and 4 do not. Disabling leaves the check mark itself as
    // it was.
    BChapterLineNrs->setEnabled(from < HeaderRefLineNumberChoices);
}

void THeaderReferenceDlg::RGOtherClick()
{
    // Only choice 0, the page number, has a numbering style; the two dates do not use the list.
    CBPageNrTyp->setEnabled(RGOther->checkedId() == 0);
}

void THeaderReferenceDlg::BChapterToLastClick()
{
    GBChapterTo->setEnabled(BChapterToLast->isChecked());
}

void THeaderReferenceDlg::BCommandToLastClick()
{
    BCommandHierarchy->setEnabled(BCommandToLast->isChecked());
}

void THeaderReferenceDlg::BMrgCommFormattingClick()
{
    // Only turning the option on needs the version. When the request is refused the check is taken
    // back, which sends no clicked signal and so does not come back here.
    if (BMrgCommFormatting->isChecked() && !RequestFieldVersion())
        BMrgCommFormatting->setChecked(false);
}

void THeaderReferenceDlg::ELineSepChange()
{
    // The order of the tests matters: a change made by the code must return before any version is
    // requested.
    if (InternalChange || RequestFieldVersion())
        return;
    // After a refusal the box gets back the separator the field came with, or the document's. The
    // guard is needed because this setText sends textChanged once more.
    InternalChange = true;
    ELineSep->setText(FieldSeparator());
    InternalChange = false;
}

bool THeaderReferenceDlg::RequestFieldVersion()
{
    // Without a document format there is nothing to ask, so the change is allowed.
    return Frm == nullptr || Frm->RequestVersion(FieldVersion);
}

// ---- OK ----

void THeaderReferenceDlg::OKBtnClick()
{
    // The Chosen methods set Typ only once their input is complete, so a Typ below zero means that
    // nothing usable was chosen. The dialog still closes as accepted, with an empty result.
    const THeaderRefsData R = ChosenData();
    Res = R.Typ < 0 ? QByteArray() : "{N" + R.ToString() + "\\ \\N}";
    accept();
}

// Starts from fresh data rather than from HD, so nothing of the old field is carried over unless a
// control shows it. Entries on the pages behind are ignored.
THeaderRefsData THeaderReferenceDlg::ChosenData() const
{
    THeaderRefsData R;
    switch (PageControl->currentIndex()) {
    case PageChapter: ChosenChapter(R); break;
    case PageMrgCom: ChosenMrgCom(R); break;
    case PageOther: ChosenOther(R); break;
    default: break;
    }
    return R;
}

void THeaderReferenceDlg::ChosenChapter(THeaderRefsData& R) const
{
    // checkedId returns -1 when no button of the group is checked; R then stays untouched.
    const int from = RGChapterFrom->checkedId();
    if (from < 0)
        return;
    R.Typ = HeaderRefChapterLine;
    R.ToLast = BChapterToLast->isChecked();
    R.NrTyp = from;
    R.WithLineNumbers = BChapterLineNrs->isChecked();
    R.PrimaryTo = HeaderRefToMarkup(EChapterToChapter->text());
    R.SecondaryTo = HeaderRefToMarkup(EChapterToLine->text());
    // Both sides are compared as markup, so a mere difference in notation does not count. With a
    // comma as the document's separator, a typed colon is stored, while a typed comma leaves
    // LineSep empty and the field keeps following the document.
    const QByteArray separator = HeaderRefToMarkup(ELineSep->text());
    if (separator != HeaderRefToMarkup(DocumentSeparator()))
        R.LineSep = separator;
}

void THeaderReferenceDlg::ChosenMrgCom(THeaderRefsData& R) const
{
    const int from = RGCommandFrom->checkedId();
    const QString identifier = EMrgComCommandReference->text();
    const bool inner = RBMrgComReferenceInnerMargin->isChecked();
    const bool outer = RBMrgComReferenceOuterMargin->isChecked();
    // A command needs an identifier, whereas a margin may go without a template name; its Ref is
    // then just the letter.
    if (from < 0 || (!inner && !outer && identifier.isEmpty()))
        return;
    R.Typ = HeaderRefMarginOrCommand;
    // Builds what ShowMrgComField takes apart: the kind letter, then the template name.
    // Identifiers are put in lower case, so Isaiah becomes isaiah and cannot be read back as an
    // inner margin.
    if (inner || outer)
        R.Ref = HeaderRefToMarkup((inner ? QStringLiteral("I") : QStringLiteral("O")) + CBMrgComMargVorl->currentText());
    else
        R.Ref = HeaderRefToMarkup(identifier.toLower());
    R.WithFormat = BMrgCommFormatting->isChecked();
    R.NrTyp = from;
    R.ToLast = BCommandToLast->isChecked();
    R.PrimaryTo = HeaderRefToMarkup(EMrgComTo->text());
    R.Hierarchy = BCommandHierarchy->isChecked();
}

void THeaderReferenceDlg::ChosenOther(THeaderRefsData& R) const
{
    switch (RGOther->checkedId()) {
    case 0:
        R.Typ = HeaderRefPageNumber;
        // Reads the number attached to the entry, the same one ShowField selects by, so the order
        // of the list does not matter.
        R.NrTyp = GetComboObject(*CBPageNrTyp);
        break;
    case 1: R.Typ = HeaderRefFileDate; break;
    case 2: R.Typ = HeaderRefToday; break;
    default: break;
    }
}
