/*
 * Edits the settings of one bibliography: citation style, name, data source, paragraph templates,
 * XML export and language. The constructor builds the controls and fills them from FBiblio, and
 * OKBtnClick writes them back, so Cancel leaves the bibliography as it was. Style and StylePath
 * carry a style held as text, usually read from a file. A non-empty Style takes precedence over
 * the list on OK, and choosing a list row clears it. List rows refer to SLStyles by index, so the
 * two must be filled together.
 */
#include "dialogs/bibliography/TBiblioDlg.h"

#include "core/SystemHelpers.h"
#include "core/files/TQRXIniFile.h"
#include "core/tables/TLanguageArray.h"
#include "dialogs/launchers/DialogButtons.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "reference/biblio/TBiblio.h"
#include "resources/StringTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr int32_t BiblioDlgNoConnection = 70;
constexpr int32_t BiblioDlgStandardTemplate = 297;
constexpr int32_t BiblioDlgStyleTitle = 449;
constexpr int32_t BiblioDlgLibraryTitle = 450;
constexpr int32_t BiblioDlgFileErrorCaption = 453;
constexpr int32_t BiblioDlgStyleUnreadable = 454;
constexpr int32_t BiblioDlgStyleHelp = 233;
constexpr int32_t BiblioDlgLibraryHelp = 234;
constexpr int32_t BiblioDlgStandardObject = -2;
// The source types offered, in the box's order: a library file, then the
// online libraries.
constexpr int32_t BiblioDlgSourceTypes[] = {5, 3, 4};

// True for the types whose library is a file, for which a path is asked. The types 3 and 4, the
// online libraries, have none.
bool BiblioDlgIsFileType(int32_t type)
{
    return type == 0 || type == 1 || type == 2 || type == 5;
}

// Both pointers refer to string literals, so copies of the struct stay valid without owning
// anything.
struct TBiblioLibraryFilter {
    const char* defaultExt;
    const char* filter;
};

TBiblioLibraryFilter BiblioDlgLibraryFilter(int32_t type)
{
    switch (type) {
    case 0: return {"enl", "EndNote Library (*.enl)|*.enl"};
    case 1: return {"bib", "BibTeX Library (*.bib)|*.bib"};
    case 2: return {"ris", "RIS Library (*.ris)|*.ris"};
    default:
        // Type 5 lands here: its first filter takes several formats at once, so no default
        // extension can be named.
        return {"", "Library Database|*.bib;*.enl;*.ris;*.yaml;*.yml;*.json|BibTeX Library (*.bib)|*.bib|"
                    "EndNote Library (*.enl)|*.enl|RIS Library (*.ris)|*.ris|JSON|*.json|YAML|*yaml;*yml"};
    }
}

// The settings key for the last library file of a source type; type 5 gives "Library5".
QString BiblioDlgLibraryKey(int32_t type)
{
    return QStringLiteral("Library") + QString::number(type);
}

void BiblioDlgSelectData(QComboBox* box, const QVariant& value)
{
    // findData gives -1 for a value that no row holds, and index -1 deselects, so an unknown value
    // shows as no choice instead of as the first row.
    box->setCurrentIndex(box->findData(value));
}

}  // namespace

const QString TBiblioDlg::StyleRepository = QStringLiteral("https://www.zotero.org/styles");

// Makes a readable title from a style's name. "styles/journal-of-modern-history" is cut to its
// last part, split at hyphens and spaces, and becomes "Journal of Modern History".
QString TBiblioDlg::StyleTitle(const QString& name)
{
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name.
    const QString last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    QStringList words = last.split(QRegularExpression(QStringLiteral("[- ]")));
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString& word = words[i];
        // The first word is capitalised at any length, later ones only from four characters on, so
        // "of" and "the" stay small. Words that begin with a digit, a capital or a letter outside
        // a to z are left alone.
        if (!word.isEmpty() && (i == 0 || word.size() > 3) && word[0] >= QLatin1Char('a') && word[0] <= QLatin1Char('z'))
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

TBiblioDlg::TBiblioDlg(QWidget* Owner, TBiblio& B) : QDialog(Owner), FBiblio(B)
{
    setWindowTitle(tr("Bibliography Settings"));
    // The controls must exist before LoadStyles and FillFromBiblio write into them, and
    // FillFromBiblio looks names up in the list that LoadStyles fills.
    BuildControls();
    Style = B.Style();
    StylePath = B.StylePath();
    LoadStyles();
    FillFromBiblio();
}

void TBiblioDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    CBStyle = new QComboBox(this);
    CBStyle->setEditable(true);
    // Enter must not add the typed text as a new row, since such a row would carry no index into
    // SLStyles.
    CBStyle->setInsertPolicy(QComboBox::NoInsert);
    CBStyle->setContextMenuPolicy(Qt::NoContextMenu);
    CBStyle->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    // The filter watches the box and its edit line, because a key press may arrive at either one.
    CBStyle->installEventFilter(this);
    CBStyle->lineEdit()->installEventFilter(this);
    BOpen = new QPushButton(tr("&Open CSL File"), this);
    auto* styleRow = new QHBoxLayout();
    styleRow->addWidget(CBStyle, 1);
    styleRow->addWidget(BOpen);
    auto* styleLabel = new QLabel(tr("* &Style"), this);
    styleLabel->setBuddy(CBStyle);
    form->addRow(styleLabel, styleRow);
    Label6 = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(StyleRepository), this);
    Label6->setTextInteractionFlags(Qt::TextBrowserInteraction);
    form->addRow(QString(), Label6);
    EName = new QLineEdit(this);
    form->addRow(tr("* &Name"), EName);
    CBSrcType = new QComboBox(this);
    CBSrcType->addItem(tr("Library file"), 5);
    CBSrcType->addItem(tr("Zotero"), 3);
    CBSrcType->addItem(tr("Mendeley"), 4);
    form->addRow(tr("&Data Source:"), CBSrcType);
    ESrcPath = new QLabel(this);
    BSrcPath = new QPushButton(QStringLiteral("..."), this);
    auto* pathRow = new QHBoxLayout();
    pathRow->addWidget(ESrcPath, 1);
    pathRow->addWidget(BSrcPath);
    form->addRow(QString(), pathRow);
    layout->addLayout(form);

    auto* templates = new QGroupBox(tr("Paragraph Templates"), this);
    auto* templateForm = new QFormLayout(templates);
    CBFVNormal = new QComboBox(templates);
    CBFVIndented = new QComboBox(templates);
    templateForm->addRow(tr("&Normal"), CBFVNormal);
    templateForm->addRow(tr("&Indented"), CBFVIndented);
    layout->addWidget(templates);

    auto* xml = new QGroupBox(tr("Export to XML"), this);
    auto* xmlRow = new QHBoxLayout(xml);
    RBAsIs = new QRadioButton(tr("As Is"), xml);
    RBStructured = new QRadioButton(tr("Structured TEI"), xml);
    xmlRow->addWidget(RBAsIs);
    xmlRow->addWidget(RBStructured);
    layout->addWidget(xml);

    CBLang = new QComboBox(this);
    auto* langForm = new QFormLayout();
    langForm->addRow(tr("&Language"), CBLang);
    layout->addLayout(langForm);
    layout->addWidget(AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn));

    // activated comes from a choice by the user, not from setCurrentIndex, so OpenStyleFile can
    // reset the row without losing the style it has just loaded.
    connect(CBStyle, &QComboBox::activated, this, [this] { Style.clear(); });
    connect(BOpen, &QPushButton::clicked, this, [this] { OpenStyleFile(); });
    connect(Label6, &QLabel::linkActivated, this, [this](const QString& link) {
        if (!TAppContext::Current().Shell().Open(link))
            TAppContext::Current().UI().MessageBox(LoadStr(BiblioDlgNoConnection), windowTitle(),
                                                   MsgBox::IconError | MsgBox::Ok);
    });
    // For the same reason filling the box in FillFromBiblio does not open the library file dialog.
    connect(CBSrcType, &QComboBox::activated, this, [this] { SourceTypeChanged(); });
    connect(BSrcPath, &QPushButton::clicked, this, [this] { SourcePathClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TBiblioDlg::LoadStyles()
{
    SLStyles.clear();
    TBiblio::GetSupportedStyles(SLStyles);
    CBStyle->clear();
    for (qsizetype i = 0; i < SLStyles.size(); ++i)
        CBStyle->addItem(StyleTitle(SLStyles[i]), int(i));
    CBStyle->setEnabled(!SLStyles.isEmpty());
    // A name missing from the list gives -1, which leaves no row selected.
    CBStyle->setCurrentIndex(int(SLStyles.indexOf(FBiblio.StyleName())));
}

void TBiblioDlg::FillFromBiblio()
{
    if (!FBiblio.Style().isEmpty() && FBiblio.StylePath().isEmpty())
        CBStyle->setCurrentIndex(int(SLStyles.indexOf(FBiblio.StyleName())));
    // A style held as text may have a name that is not in the list. It then goes into the edit
    // line, as OKBtnClick refuses an empty style box.
    if (!FBiblio.Style().isEmpty() && CBStyle->currentIndex() < 0)
        CBStyle->setEditText(FBiblio.StyleName());
    EName->setText(FBiblio.Name());
    BiblioDlgSelectData(CBSrcType, FBiblio.SourceType());
    const int32_t type = FBiblio.SourceType();
    // OKBtnClick writes this label back as the source path, so whatever is not shown here is gone
    // from the bibliography after OK.
    ESrcPath->setText(type == 1 || type == 2 || type == 5 ? FBiblio.SourcePath() : QString());
    // The blank row must stay first: OKBtnClick reads index 0, like no selection, as an undefined
    // language.
    CBLang->addItem(QString(), TBiblio::LangUndefined);
    TLanguageArray& languages = LanguageArray();
    for (int32_t row = 0; row < languages.Count(); ++row)
        CBLang->addItem(languages.GetName(languages.GetID(row)), languages.GetID(row));
    if (FBiblio.Lang() != TBiblio::LangUndefined)
        CBLang->setCurrentIndex(CBLang->findText(languages.GetName(FBiblio.Lang())));
    FillTemplates();
    (FBiblio.XMLAsText() ? RBAsIs : RBStructured)->setChecked(true);
}

void TBiblioDlg::FillTemplates()
{
    QStringList names;
    QList<int32_t> ids;
    // The cast gives null when there is no document or it is of another class; the boxes then
    // offer just the standard template.
    auto* D = dynamic_cast<TDatei*>(FBiblio.Datei());
    if (D != nullptr && D->Format)
        D->Format->ParaVorlagenToStrings(names, ids, BiblioDlgStandardTemplate, true);
    // Makes sure the standard template heads the list exactly once, whether or not the format has
    // supplied it.
    if (ids.isEmpty() || ids.front() != BiblioDlgStandardObject) {
        names.prepend(LoadStr(BiblioDlgStandardTemplate));
        ids.prepend(BiblioDlgStandardObject);
    }
    // The numbers are the kinds under which the bibliography stores the two templates; OKBtnClick
    // uses the same pairs.
    const std::pair<QComboBox*, int32_t> boxes[] = {{CBFVNormal, 0}, {CBFVIndented, 1}};
    for (const auto& [box, kind] : boxes) {
        for (qsizetype i = 0; i < names.size() && i < ids.size(); ++i)
            box->addItem(names[i], ids[i]);
        // No template of its own is the standard one.
        const int32_t id = FBiblio.GetParaVorlID(kind);
        // A stored id that is no longer among the templates matches no row and leaves the box
        // without a selection.
        BiblioDlgSelectData(box, id < 0 ? BiblioDlgStandardObject : id);
    }
}

// Loads a style file into Style and StylePath, where it waits for OK. A cancelled dialog or an
// unreadable file leaves the previous style in place.
void TBiblioDlg::OpenStyleFile()
{
    TOpenDialogRequest request;
    request.Title = LoadStr(BiblioDlgStyleTitle);
    request.DefaultExt = QStringLiteral("csl");
    request.Filter = QStringLiteral("Citation Styles (*.csl)|*.csl");
    request.HelpContext = BiblioDlgStyleHelp;
    // The dialog starts at the present style file if it still exists, else in its folder, else in
    // the documents folder. A closing slash marks the start as a folder without a file name.
    const QFileInfo current(StylePath);
    if (!StylePath.isEmpty() && current.isFile())
        request.FileName = StylePath;
    else if (!StylePath.isEmpty() && QFileInfo(current.path()).isDir())
        request.FileName = current.path() + QLatin1Char('/');
    else
        request.FileName = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/');
    const QString chosen = DateiShell().OpenDialog(request);
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        ResMessageBox(BiblioDlgStyleUnreadable, BiblioDlgFileErrorCaption, MsgBox::IconError | MsgBox::Ok);
        return;
    }
    Style = QString::fromUtf8(file.readAll());
    StylePath = chosen;
    // Deselecting comes first because it empties the edit line; the other way round the new name
    // would be wiped. "my.style.csl" is shown as "my.style".
    CBStyle->setCurrentIndex(-1);
    CBStyle->setEditText(QFileInfo(chosen).completeBaseName());
}

int32_t TBiblioDlg::SelectedSourceType() const
{
    // Without the test an empty selection would come out as 0, since an invalid QVariant converts
    // to 0, and 0 is a file type of its own.
    return CBSrcType->currentIndex() < 0 ? -1 : CBSrcType->currentData().toInt();
}

// Picking a file type asks for the file at once, and cancelling that dialog keeps the path shown
// before. Picking an online library clears the path.
void TBiblioDlg::SourceTypeChanged()
{
    const int32_t type = SelectedSourceType();
    if (BiblioDlgIsFileType(type))
        ChooseLibraryFile(type);
    else
        ESrcPath->clear();
}

void TBiblioDlg::SourcePathClick()
{
    const int32_t type = SelectedSourceType();
    if (type < 0)
        return;
    if (BiblioDlgIsFileType(type))
        ChooseLibraryFile(type);
    else
        BeepWarning();
}

// Where the file dialog starts: at the path now shown, else in the folder of the last library
// chosen for this type, else beside the document. With "/books/a.bib" remembered the result is
// "/books/".
QString TBiblioDlg::LibraryDialogStart(int32_t sourceType) const
{
    if (!ESrcPath->text().isEmpty())
        return ESrcPath->text();
    const QString document = FBiblio.Datei() != nullptr ? FBiblio.Datei()->DocumentPath() : QString();
    // A document without a path gives an empty start, and the remembered folder is not looked up
    // either.
    if (document.isEmpty())
        return QString();
    const QString last =
        Settings().ReadString(QStringLiteral("Biblio"), BiblioDlgLibraryKey(sourceType), QString());
    const QString folder = !last.isEmpty() ? QFileInfo(last).path() : QFileInfo(document).path();
    return folder + QLatin1Char('/');
}

void TBiblioDlg::ChooseLibraryFile(int32_t sourceType)
{
    const TBiblioLibraryFilter filter = BiblioDlgLibraryFilter(sourceType);
    TOpenDialogRequest request;
    request.Title = LoadStr(BiblioDlgLibraryTitle);
    request.DefaultExt = QString::fromLatin1(filter.defaultExt);
    request.Filter = QString::fromLatin1(filter.filter);
    request.HelpContext = BiblioDlgLibraryHelp;
    request.FileName = LibraryDialogStart(sourceType);
    const QString chosen = DateiShell().OpenDialog(request);
    if (chosen.isEmpty())
        return;
    ESrcPath->setText(chosen);
    // Stored at once and not on OK, so the folder is remembered even if the settings dialog is
    // cancelled. It serves only as a starting place for later dialogs.
    Settings().WriteString(QStringLiteral("Biblio"), BiblioDlgLibraryKey(sourceType), chosen);
}

// Checks the input and then copies the controls into the bibliography. Both ways out without
// saving come before the first setter call, so a refused input leaves no half-written settings.
void TBiblioDlg::OKBtnClick()
{
    // A missing name or style keeps the dialog open so that it can be filled in.
    if (EName->text().isEmpty() || CBStyle->currentText().isEmpty()) {
        BeepWarning();
        return;
    }
    // Style text is tested before the list, because a style from a file has no row and would
    // otherwise fall into the branch that rejects.
    if (!Style.isEmpty()) {
        FBiblio.SetStyle(Style);
        FBiblio.SetStyleName(CBStyle->currentText());
        FBiblio.SetStylePath(StylePath);
    } else if (CBStyle->currentIndex() < 0) {
        // A typed name that is not in the list is no style the processor knows.
        reject();
        return;
    } else {
        // The name comes from SLStyles, not from the shown title. Text and path are emptied with
        // it, so that the next opening of the dialog does not take the style for one held as text.
        FBiblio.SetStyleName(SLStyles.value(CBStyle->currentData().toInt()));
        FBiblio.SetStyle(QString());
        FBiblio.SetStylePath(QString());
    }
    FBiblio.SetName(EName->text());
    const std::pair<QComboBox*, int32_t> boxes[] = {{CBFVNormal, 0}, {CBFVIndented, 1}};
    for (const auto& [box, kind] : boxes) {
        const int32_t id = box->currentIndex() < 0 ? -1 : box->currentData().toInt();
        // Reverses the mapping made in FillTemplates: the standard row's -2 is stored as -1, and
        // so is an empty selection, while real template ids pass unchanged.
        FBiblio.SetParaVorlID(kind, id == BiblioDlgStandardObject ? -1 : id);
    }
    FBiblio.SetSourceType(SelectedSourceType());
    FBiblio.SetSourcePath(ESrcPath->text());
    FBiblio.SetXMLAsText(!RBStructured->isChecked());
    // Index -1, when the stored language was not found, is treated like the blank row.
    FBiblio.SetLang(CBLang->currentIndex() <= 0 ? TBiblio::LangUndefined : CBLang->currentData().toInt());
    accept();
}

// Typing in the style box opens its list, so that the styles are chosen
// from it rather than named by hand.
bool TBiblioDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == CBStyle || watched == CBStyle->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return, Enter and Escape are left out so that they can still confirm or cancel the
        // dialog, and an open list is not opened again.
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape && !CBStyle->view()->isVisible())
            CBStyle->showPopup();
    }
    // The key press is passed on, not swallowed, so the key that opened the list still has its
    // usual effect.
    return QDialog::eventFilter(watched, event);
}
