/*
 * Edits how each language is hyphenated: mechanism, files, hyphen character, minimum letters and
 * the automatic switch. A change goes at once into the definition the hyphenation service returns
 * for ActLangID, and ShowDefinition copies that definition back into the controls, with IsUpdating
 * set so that the handlers testing it do not take the copy for user input. The constructor puts
 * the service into editing mode. OK writes the settings before leaving that mode, Cancel leaves it
 * without writing, and both then call ReleaseAll.
 */
#include "dialogs/hyphenation/THyphMechanDlg.h"

#include "core/tables/TLanguageArray.h"
#include "dialogs/hyphenation/THyphLangDelegate.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/FileDialogs.h"
#include "document/TDateien.h"
#include "editor/TQRXUnicodeEdit.h"
#include "layout/hyphenation/THyphenation.h"
#include "platform/TUserInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t FamilyCaption = 250;
constexpr int32_t FamilyQuestion = 251;
constexpr int32_t FamilyAssigned = 252;

// Plug-in libraries are shared objects here; the mechanism keeps its name.
struct THyphFileDialog {
    const char* Filter;
    const char* Extension;
    int32_t TitleId;
};
// Indexed by TFileKind in ChooseFile, so the rows must stay in the order of that enum's values.
constexpr THyphFileDialog HyphFileDialogs[] = {
    {"Shared library (*.so)|*.so", "so", 246},
    {"TeX Hyphenation File (*.tex)|*.tex", "tex", 247},
    {"Text  (*.txt)|*.txt", "txt", 249},
};

QString WithoutFolder(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The text before the first blank, the whole name without one.
QString FirstNameWord(const QString& name)
{
    return name.section(u' ', 0, 0);
}

// A spin edit's number held to 0..10; 0 for text that is none.
int32_t MinLettersOf(const TZKSpinEdit* spin)
{
    int32_t value = 0;
    return spin->Value(value) ? value : 0;
}

}  // namespace

// FormCreate: every language's definition is loaded before the service
// stops reading the settings.
THyphMechanDlg::THyphMechanDlg(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(tr("Hyphenation Mechanisms"));
    setProperty("HelpContext", HyphMechanHelp);
    Hyphenation().ReadIni();
    Hyphenation().SetEditing(true);
    MakeControls();
    LayOutControls();
    FillLanguages();
    // If the list has no entry with id 0, nothing is selected and no definition is shown yet.
    SelectLanguage(0);
}

THyphMechanDlg::~THyphMechanDlg()
{
    // Repeats what accept and reject do, so that the service also leaves editing mode when the
    // dialog is destroyed without either of them.
    Hyphenation().SetEditing(false);
}

void THyphMechanDlg::MakeControls()
{
    CBLang = new QListWidget(this);
    CBLang->setObjectName(QStringLiteral("CBLang"));
    CBLang->setItemDelegate(new THyphLangDelegate(CBLang));
    CBMechanism = new QComboBox(this);
    CBMechanism->setObjectName(QStringLiteral("CBMechanism"));
    // The item positions are the mechanism numbers passed to SetMechanism, so they must not be
    // reordered. Filling the box already changes its current index, which is why the signals are
    // connected only further down, when no handler can run on a half-built dialog.
    CBMechanism->addItems({tr("None/Auto Search"), tr("Dynamic Link Library (DLL)"), tr("Liang's algorithm (TeX file)")});

    PSetting1 = new QWidget(this);
    dllEFileName = new QLineEdit(PSetting1);
    dllEFileName->setReadOnly(true);
    dllBBrowse = new QPushButton(tr("&Browse"), PSetting1);
    PSetting2 = new QWidget(this);
    texEFilename1 = new QLineEdit(PSetting2);
    texEFilename1->setReadOnly(true);
    texBTeXFile = new QPushButton(tr("&Browse"), PSetting2);
    texEFilename2 = new QLineEdit(PSetting2);
    texEFilename2->setReadOnly(true);
    texBDefFile = new QPushButton(tr("B&rowse"), PSetting2);
    SBClearDefinitionFile = new QToolButton(PSetting2);
    SBClearDefinitionFile->setText(QStringLiteral("X"));
    texECodepage = new QLineEdit(PSetting2);

    EChar = new TQRXUnicodeEdit(this);
    EChar->setObjectName(QStringLiteral("EChar"));
    SEBefore = new TZKSpinEdit(this, 0, MaxMinLetters, 1, 0);
    SEBefore->setObjectName(QStringLiteral("SEBefore"));
    SEAfter = new TZKSpinEdit(this, 0, MaxMinLetters, 1, 0);
    SEAfter->setObjectName(QStringLiteral("SEAfter"));
    BAuto = new QCheckBox(tr("&Allow Auto Hyphenation"), this);
    BFamily = new QPushButton(tr("Apply to language &family"), this);

    AddOkCancelHelp(this, OKButton, CancelBtn, HelpBtn);

    connect(CBLang, &QListWidget::currentRowChanged, this, &THyphMechanDlg::CBLangClick);
    connect(CBMechanism, &QComboBox::currentIndexChanged, this, &THyphMechanDlg::CBMechanismChange);
    connect(dllBBrowse, &QPushButton::clicked, this, [this] { Browse(LibraryFile); });
    connect(texBTeXFile, &QPushButton::clicked, this, [this] { Browse(TeXFile); });
    connect(texBDefFile, &QPushButton::clicked, this, [this] { Browse(DefinitionFile); });
    connect(SBClearDefinitionFile, &QToolButton::clicked, this, &THyphMechanDlg::SBClearDefinitionFileClick);
    connect(EChar, &QLineEdit::textChanged, this, &THyphMechanDlg::ECharChange);
    // The spin edits tell of a change only through their edit line.
    connect(SEBefore->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &THyphMechanDlg::SEBeforeChange);
    connect(SEAfter->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &THyphMechanDlg::SEAfterChange);
    connect(texECodepage, &QLineEdit::textChanged, this, &THyphMechanDlg::texECodepageChange);
    // Clicked, unlike toggled, is not emitted by setChecked, so showing a definition does not
    // reach BAutoClick.
    connect(BAuto, &QCheckBox::clicked, this, &THyphMechanDlg::BAutoClick);
    connect(BFamily, &QPushButton::clicked, this, &THyphMechanDlg::BFamilyClick);
    connect(OKButton, &QPushButton::clicked, this, &THyphMechanDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &THyphMechanDlg::reject);
}

void THyphMechanDlg::LayOutControls()
{
    auto* library = new QGridLayout(PSetting1);
    library->setContentsMargins(0, 0, 0, 0);
    library->addWidget(new QLabel(tr("DLL File:"), PSetting1), 0, 0, 1, 2);
    library->addWidget(dllEFileName, 1, 0);
    library->addWidget(dllBBrowse, 1, 1);
    library->setRowStretch(2, 1);

    auto* tex = new QGridLayout(PSetting2);
    tex->setContentsMargins(0, 0, 0, 0);
    tex->addWidget(new QLabel(tr("TeX Hyphenation File:"), PSetting2), 0, 0, 1, 3);
    tex->addWidget(texEFilename1, 1, 0);
    tex->addWidget(texBTeXFile, 1, 1);
    tex->addWidget(new QLabel(tr("Character Definition File (optional):"), PSetting2), 2, 0, 1, 3);
    tex->addWidget(texEFilename2, 3, 0);
    tex->addWidget(texBDefFile, 3, 1);
    tex->addWidget(SBClearDefinitionFile, 3, 2);
    auto* codepageLabel = new QLabel(tr("&Codepage:"), PSetting2);
    codepageLabel->setBuddy(texECodepage);
    tex->addWidget(codepageLabel, 4, 0, 1, 3);
    tex->addWidget(texECodepage, 5, 0);

    auto* langLabel = new QLabel(tr("&Language:"), this);
    langLabel->setBuddy(CBLang);
    auto* mechanismLabel = new QLabel(tr("&Mechanism"), this);
    mechanismLabel->setBuddy(CBMechanism);
    auto* charLabel = new QLabel(tr("Charac&ter"), this);
    charLabel->setBuddy(EChar);
    auto* minLetters = new QGroupBox(tr("Min Letters"), this);
    auto* minForm = new QFormLayout(minLetters);
    minForm->addRow(tr("Before"), SEBefore);
    minForm->addRow(tr("After"), SEAfter);

    auto* right = new QVBoxLayout;
    right->addWidget(mechanismLabel);
    right->addWidget(CBMechanism);
    right->addWidget(PSetting1);
    right->addWidget(PSetting2);
    auto* character = new QHBoxLayout;
    character->addWidget(charLabel);
    character->addWidget(EChar);
    right->addLayout(character);
    right->addWidget(minLetters);
    right->addWidget(BAuto);
    right->addWidget(BFamily);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(langLabel);
    left->addWidget(CBLang);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    // The OK button's parent is placed rather than the button itself, which brings in the button
    // row made by AddOkCancelHelp.
    layout->addWidget(OKButton->parentWidget());
    resize(620, 440);
}

void THyphMechanDlg::FillLanguages()
{
    // Signals are held back so that no definition is shown while the list is still being filled
    // and sorted.
    const QSignalBlocker blocker(CBLang);
    TLanguageArray& languages = LanguageArray();
    for (int32_t row = 0; row < languages.Count(); ++row) {
        const int32_t id = languages.GetID(row);
        if (TLanguageArray::GetNotHyphenated(id))
            continue;
        auto* item = new QListWidgetItem(languages.GetName(id), CBLang);
        // Skipped languages and the sorting make list rows differ from the positions in the
        // language array, so the id is stored with the item; the delegate and the selection code
        // rely on it.
        item->setData(Qt::UserRole, id);
    }
    CBLang->sortItems();
}

void THyphMechanDlg::SelectLanguage(int32_t langID)
{
    for (int32_t row = 0; row < CBLang->count(); ++row)
        if (CBLang->item(row)->data(Qt::UserRole).toInt() == langID) {
            CBLang->setCurrentRow(row);
            ActLangID = langID;
            // Changing the row already runs CBLangClick, but no signal comes when the row was
            // current before, so the definition is shown explicitly.
            ShowDefinition();
            return;
        }
}

THyphenationDefinition& THyphMechanDlg::Definition()
{
    // Fetched anew on each use instead of being kept: for a language without a mechanism this may
    // be the service's spare object, which a later fetch resets.
    return Hyphenation().GetHyphenationDefinition(ActLangID);
}

void THyphMechanDlg::CBLangClick()
{
    QListWidgetItem* item = CBLang->currentItem();
    // Without a current item the id falls back to 0.
    ActLangID = item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
    ShowDefinition();
}

// The values are read before any control is set: a control's change event
// may fetch a definition and so reset the spare one being shown.
void THyphMechanDlg::ShowDefinition()
{
    // Set before the first control changes. Otherwise showing mechanism -1 as item 0 would run
    // CBMechanismChange and store 0, turning an automatically found dictionary into no mechanism.
    IsUpdating = true;
    const THyphenationDefinition& d = Definition();
    const int32_t mechanism = d.Mechanism();
    // The first item stands for both 0 (none) and -1 (found automatically).
    const int32_t item = mechanism < 0 ? 0 : mechanism;
    const char32_t hyphen = d.HyphenationChar();
    const bool autoOn = d.Auto();
    const int32_t before = d.MinBefore(), after = d.MinAfter();
    // Only the file names are shown; the definition keeps the full paths.
    const QString file1 = WithoutFolder(d.Filename1()), file2 = WithoutFolder(d.Filename2());
    const int32_t codepage = d.Codepage();

    CBMechanism->setCurrentIndex(item);
    PSetting1->setVisible(item == 1);
    PSetting2->setVisible(item == 2);
    // Built from a whole code point, so a character outside the 16-bit range is shown correctly.
    // No character (0) gives an empty field.
    EChar->setText(hyphen == 0 ? QString() : QString::fromUcs4(&hyphen, 1));
    BAuto->setChecked(autoOn);
    // Tests the real mechanism, not the list item: with -1 automatic hyphenation can still be
    // switched although item 0 is shown.
    BAuto->setEnabled(mechanism != 0);
    // Negative minimums are shown as 0, and IsUpdating keeps that 0 from being stored in their
    // place.
    SEBefore->SetValue(std::max(before, 0));
    SEAfter->SetValue(std::max(after, 0));
    if (item == 1)
        dllEFileName->setText(file1);
    if (item == 2) {
        texEFilename1->setText(file1);
        texEFilename2->setText(file2);
        // A negative code page means none is set and leaves the field empty.
        texECodepage->setText(codepage < 0 ? QString() : QString::number(codepage));
        SBClearDefinitionFile->setVisible(!file2.isEmpty());
    }
    IsUpdating = false;
    Repaint();
}

void THyphMechanDlg::Repaint()
{
    // The delegate asks for the marks while painting, so a repaint brings them up to date.
    CBLang->viewport()->update();
}

// A file mechanism needs its file: without one the list goes back to the
// mechanism in effect. The definition is fetched once after the file
// dialog, so that the file and the mechanism go to the same object.
void THyphMechanDlg::CBMechanismChange(int index)
{
    if (IsUpdating)
        return;
    // The present file is the starting point for the file dialog; it is copied because the
    // reference may not outlast further fetches.
    QString file = Definition().Filename1();
    if (index == 1 || index == 2) {
        // TeX patterns can be chosen only when the service reports TeX support. A library has no
        // such condition.
        const bool available = index == 1 || Hyphenation().TeXHyphInstalled();
        if (!available || !ChooseFile(index == 1 ? LibraryFile : TeXFile, file)) {
            // Puts the list back, since the combo box already shows the refused choice.
            ShowDefinition();
            return;
        }
    }
    THyphenationDefinition& d = Definition();
    if (index == 1 || index == 2)
        d.SetFilename1(file);
    // Item 0 gets here without a file dialog and stores mechanism 0.
    d.SetMechanism(index);
    ShowDefinition();
}

bool THyphMechanDlg::ChooseFile(TFileKind kind, QString& file)
{
    const THyphFileDialog& kindOf = HyphFileDialogs[kind];
    QFileDialog dialog(this);
    if (!ExecuteOpenDialog(dialog, file, QLatin1String(kindOf.Extension), QLatin1String(kindOf.Filter),
                           kindOf.TitleId, 0))
        return false;
    // The caller's file is replaced only after the dialog was confirmed; on cancel it keeps its
    // value.
    file = dialog.selectedFiles().first();
    return true;
}

void THyphMechanDlg::Browse(TFileKind kind)
{
    // Every file dialog starts in the folder of the library or pattern file.
    QString file = Definition().Filename1();
    // For the definition file only the folder is proposed: "/hyph/de.tex" becomes "/hyph/", so
    // that the pattern file's name is not offered.
    if (kind == DefinitionFile)
        file = QFileInfo(file).path() + u'/';
    if (!ChooseFile(kind, file))
        return;
    if (kind == DefinitionFile)
        Definition().SetFilename2(file);
    else
        Definition().SetFilename1(file);
    ShowDefinition();
}

void THyphMechanDlg::SBClearDefinitionFileClick()
{
    Definition().SetFilename2(QString());
    // Refreshing also hides the clear button, as there is no second file left to remove.
    ShowDefinition();
}

void THyphMechanDlg::ECharChange(const QString& text)
{
    if (IsUpdating)
        return;
    const QList<uint> codes = text.toUcs4();
    // Only the first code point counts: "-x" stores the hyphen, and an emptied field stores 0,
    // meaning no character.
    Definition().SetHyphenationChar(codes.isEmpty() ? 0 : codes.first());
}

void THyphMechanDlg::SEBeforeChange()
{
    if (!IsUpdating)
        Definition().SetMinBefore(MinLettersOf(SEBefore));
}

void THyphMechanDlg::SEAfterChange()
{
    if (!IsUpdating)
        Definition().SetMinAfter(MinLettersOf(SEAfter));
}

void THyphMechanDlg::texECodepageChange(const QString& text)
{
    bool ok = false;
    const int codepage = text.trimmed().toInt(&ok);
    // Text that is no number, or a negative one, is stored as -1, which ShowDefinition shows as an
    // empty field. Blanks around the number are ignored.
    Definition().SetCodepage(ok && codepage >= 0 ? int32_t(codepage) : -1);
}

void THyphMechanDlg::BAutoClick(bool checked)
{
    if (IsUpdating)
        return;
    Definition().SetAuto(checked);
    // The mark in the list is bold while automatic hyphenation is on, so it has to be redrawn.
    Repaint();
}

// Languages of the family that have a mechanism of their own keep it. A
// language without mechanism is handed the service's spare definition,
// which the copy turns into a listed one; the selected definition is a
// listed one whenever there is anything to copy, so fetching the others
// leaves it alone.
void THyphMechanDlg::BFamilyClick()
{
    if (ResMessageBox(FamilyQuestion, FamilyCaption, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    THyphenationDefinition& source = Definition();
    // Without a mechanism there is nothing to hand on, and the source could be the spare
    // definition that the fetches below reset.
    if (source.Mechanism() == 0)
        return;
    TLanguageArray& languages = LanguageArray();
    // The family is found by the first word of the name: "German (Austria)" and "German (Germany)"
    // share "German".
    const QString family = FirstNameWord(languages.GetName(ActLangID));
    QStringList assigned;
    for (int32_t row = 1; row < languages.Count(); ++row) {
        const int32_t id = languages.GetID(row);
        const QString name = languages.GetName(id);
        if (id == ActLangID || FirstNameWord(name) != family)
            continue;
        THyphenationDefinition& target = Hyphenation().GetHyphenationDefinition(id);
        // A dictionary found automatically (-1) counts as a mechanism too, so such a language is
        // passed over like one with a library or TeX patterns.
        if (target.Mechanism() != 0)
            continue;
        target.Assign(source);
        assigned << name;
    }
    Repaint();
    // Lists the languages that were changed; when there were none, no message appears.
    if (!assigned.isEmpty())
        ResFmtMessageBox(FamilyAssigned, FamilyCaption, {assigned.join(u'\n')}, MsgBox::Ok | MsgBox::IconInformation);
}

// Stored while the service still edits: reading the settings now would
// bring back what the user took away.
void THyphMechanDlg::accept()
{
    THyphenation& hyphenation = Hyphenation();
    hyphenation.WriteIni();
    hyphenation.SetEditing(false);
    hyphenation.ReleaseAll();
    // Comes after the release, so that documents reacting to the change no longer meet the
    // definitions used while editing.
    Dateien().GlobalChange();
    QDialog::accept();
}

void THyphMechanDlg::reject()
{
    THyphenation& hyphenation = Hyphenation();
    // The edits went straight into the service's definitions, so cancelling has to release them;
    // the stored settings were not touched.
    hyphenation.SetEditing(false);
    hyphenation.ReleaseAll();
    QDialog::reject();
}

int32_t ExecuteHyphMechanDlg(QWidget* Owner)
{
    auto* dialog = new THyphMechanDlg(Owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself when exec ends, so nothing may use the pointer afterwards; the
    // result is returned by value.
    return dialog->exec();
}
