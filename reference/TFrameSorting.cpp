/*
 * Holds the sorting settings of a document in a panel of controls and turns them into sort keys.
 * The controls are the state: loading a settings string fills them and saving reads them back,
 * beside the resolved language and the exceptions file name, which are kept as fields. A caller
 * first calls Init with the document, then LoadFromString if it has stored settings. For a run,
 * InitSorting freezes the current choices into a key maker, SortKey is then called per text, and
 * DoneSorting drops the key maker.
 */
#include "reference/TFrameSorting.h"

#include "core/GeneralProcs.h"
#include "core/files/PathText.h"
#include "core/search/RegExNormalisation.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/FormattedMessages.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "reference/DefaultCollationTable.h"
#include "reference/TCollate.h"
#include "reference/TLocaleCollator.h"
#include "reference/TSortKeyMaker.h"
#include "reference/TSortList.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t SortingError = 222;
constexpr int32_t LocaleFailed = 223;
constexpr int32_t CollationFailed = 224;
constexpr int32_t InstallTableQuestion = 225;
constexpr int32_t ExceptionsFileMissing = 258;
constexpr int32_t OpenExceptionsTitle = 259;
constexpr int32_t DefaultTextLanguage = 302;
constexpr int32_t DefaultSystemLanguage = 303;
constexpr int32_t DefaultTableMissing = 1240;
// Goes into the open dialog's HelpContext; the numbers above it, by contrast, are looked up as
// string resources.
constexpr int32_t OpenExceptionsHelp = 219;
constexpr uint32_t ExceptionsBoxMs = 10000;

// Upper limit of the user's setting. SortKeySize doubles it for the locale and Unicode mechanisms,
// so a key there may be given up to 480 bytes.
constexpr int32_t MaxKeySize = 240;  // bytes
// SetLanguage replaces the negative ids by the positive ones beside them. They lie below -2, so
// they cannot be mistaken for the -1 and -2 entries of the language list.
constexpr int32_t AncientGreek = -257, Greek = 1032;
constexpr int32_t OwnItalian = -256, Italian = 1040;

const QString CollateFolderName = QStringLiteral("Collate");

// "-12", "7x" (7), "" (0): an optional minus and the digits that follow.
int32_t LeadingInteger(const QByteArray& value)
{
    qsizetype i = 0;
    const bool negative = i < value.size() && value[i] == '-';
    if (negative)
        ++i;
    int64_t n = 0;
    // Capping after every digit keeps n * 10 far inside 64 bits, however long the digit run is.
    // "99999999999" gives 2147483647, and with a minus -2147483647, so the final cast and the
    // negation cannot overflow.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (value[i] - '0'), INT32_MAX);
    return int32_t(negative ? -n : n);
}

}  // namespace

TFrameSorting::TFrameSorting(QWidget* parent)
    : QWidget(parent), FDefaultTableSource(DefaultCollationTable::Source)
{
    BuildControls();
}

TFrameSorting::~TFrameSorting() = default;

// Widgets and layouts get a Qt parent and are deleted with it, so nothing here is freed by hand.
void TFrameSorting::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GBSorting = new QGroupBox(tr("Sorting"), this);
    outer->addWidget(GBSorting);
    auto* grid = new QGridLayout(GBSorting);

    BSortingType = new QComboBox(GBSorting);
    // The index of an item is used as the TSortMechanism value and is stored under ST, so the
    // order here has to match the enumeration.
    BSortingType->addItems({tr("System locale"), tr("QRX Unicode"), tr("Ordinary")});
    auto* mechanism = new QLabel(tr("&Mechanism"), GBSorting);
    mechanism->setBuddy(BSortingType);
    grid->addWidget(mechanism, 0, 0);
    grid->addWidget(BSortingType, 0, 1);

    CBCollLang = new QComboBox(GBSorting);
    CBCollLang->setMaxVisibleItems(32);
    CBCollFile = new QComboBox(GBSorting);
    grid->addWidget(CBCollLang, 1, 0, 1, 2);
    grid->addWidget(CBCollFile, 2, 0, 1, 2);

    SEExpandNumbers = new QSpinBox(GBSorting);
    SEExpandNumbers->setRange(1, 10);
    SEExpandNumbers->setValue(3);
    auto* expand = new QLabel(tr("&Expand Numbers"), GBSorting);
    expand->setBuddy(SEExpandNumbers);
    grid->addWidget(expand, 3, 0);
    grid->addWidget(SEExpandNumbers, 3, 1);

    PSortKeySize = new QWidget(GBSorting);
    auto* panel = new QHBoxLayout(PSortKeySize);
    panel->setContentsMargins(0, 0, 0, 0);
    SEMaxSort = new QSpinBox(PSortKeySize);
    SEMaxSort->setRange(40, 1023);
    SEMaxSort->setValue(60);
    auto* keySize = new QLabel(tr("Sort Ke&y Size"), PSortKeySize);
    keySize->setBuddy(SEMaxSort);
    panel->addWidget(keySize);
    panel->addWidget(SEMaxSort);
    grid->addWidget(PSortKeySize, 4, 0, 1, 2);

    CBSortExceptions = new QComboBox(GBSorting);
    // PrepareExceptions goes by these positions: 0 reads nothing, 1 loads a sort list, 2 a
    // replacement file. The position is also stored under SR.
    CBSortExceptions->addItems({tr("No Exceptions"), tr("Sort List"), tr("RegEx Replacement")});
    ESortExc = new QLabel(GBSorting);
    QFont bold = ESortExc->font();
    bold.setBold(true);
    ESortExc->setFont(bold);
    ESortExc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A QLabel has no double-click signal, so eventFilter watches it for one.
    ESortExc->installEventFilter(this);
    grid->addWidget(CBSortExceptions, 5, 0);
    grid->addWidget(ESortExc, 5, 1);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code
    // that changes a box itself therefore has to call UpdateControls where the display depends on
    // it, and loading settings opens no dialogs.
    connect(BSortingType, &QComboBox::activated, this, [this] { BSortingTypeChange(); });
    connect(CBCollLang, &QComboBox::activated, this, [this] { CBCollLangClick(); });
    connect(CBSortExceptions, &QComboBox::activated, this, [this] { CBSortExceptionsClick(); });
    UpdateControls();
}

bool TFrameSorting::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the file name acts like choosing the current exceptions entry again: it
    // opens the file dialog, or clears the name when the entry is "No Exceptions".
    if (watched == ESortExc && event->type() == QEvent::MouseButtonDblClick) {
        CBSortExceptionsClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The language list must be filled before SetLanguage, which selects its entry by searching that
// list.
void TFrameSorting::Init(TDatei* ADatei)
{
    Datei = ADatei;
    // Lowers the wider range set in BuildControls; the spin box pulls a larger value down to the
    // new maximum.
    SEMaxSort->setMaximum(MaxKeySize);
    BSortingType->setCurrentIndex(int(TSortMechanism::Locale));
    FillLanguages();
    SetLanguage(-1);
    RefreshCollationFiles();
    UpdateControls();
}

void TFrameSorting::FillLanguages()
{
    // The two default entries must stay at positions 0 and 1, because SelectLanguageEntry takes
    // only positions from 2 on as real languages.
    CBCollLang->clear();
    CBCollLang->addItem(LoadStr(DefaultTextLanguage), -1);
    CBCollLang->addItem(LoadStr(DefaultSystemLanguage), -2);
    for (const TLocaleCollator::TLanguage& language : TLocaleCollator::Languages())
        CBCollLang->addItem(language.Name, language.ID);
}

// The main text's default paragraph format carries the language of its
// standard template; a language of the program's own maps to the nearest
// one ICU collates.
void TFrameSorting::SetLanguage(int32_t V)
{
    // V may be a language id, -1 for the text's language or -2 for the system's. FLanguage ends up
    // holding the resolved id, while the box keeps showing the default entry that was chosen.
    FLanguage = V;
    if (V == -2) {
        FLanguage = TLocaleCollator::UserDefaultLanguage();
    } else if (V == -1) {
        FLanguage = 0;
        if (Datei != nullptr && Datei->Format && Datei->Format->TxtFile)
            FLanguage = Datei->Format->TxtFile->Ab.A[0].Schrift.Lang;
    }
    // Reached by a V of the program's own as well as by the document's language. For example, -257
    // becomes 1032, while 0, left when there is no document or format, becomes the user's default
    // language.
    if (FLanguage <= 0) {
        if (FLanguage == AncientGreek)
            FLanguage = Greek;
        else if (FLanguage == OwnItalian)
            FLanguage = Italian;
        else
            FLanguage = TLocaleCollator::UserDefaultLanguage();
    }
    SelectLanguageEntry();
    // Selects the default entry again after SelectLanguageEntry has moved to the resolved
    // language. SaveToString then writes -1 or -2 rather than the language it stands for at the
    // moment.
    if (V < 0 && V >= -2)
        CBCollLang->setCurrentIndex(CBCollLang->findData(V));
}

void TFrameSorting::SelectLanguageEntry()
{
    // A language that is not listed leaves the box without a selection, which SaveToString
    // recognises by the invalid entry data.
    const int index = CBCollLang->findData(FLanguage);
    CBCollLang->setCurrentIndex(index >= 2 ? index : -1);
}

void TFrameSorting::RefreshCollationFiles()
{
    // The name has to be taken before clear empties the box. If that file is gone, the first one
    // in the folder is selected, and with an empty folder nothing is.
    const QString remembered = CBCollFile->currentText();
    CBCollFile->clear();
    const QDir folder(GetAppDataSubDir(CollateFolderName));
    CBCollFile->addItems(folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    const int index = remembered.isEmpty() ? -1 : CBCollFile->findText(remembered);
    CBCollFile->setCurrentIndex(index >= 0 ? index : (CBCollFile->count() > 0 ? 0 : -1));
}

void TFrameSorting::UpdateControls()
{
    const int mechanism = BSortingType->currentIndex();
    CBCollLang->setVisible(mechanism == int(TSortMechanism::Locale));
    CBCollFile->setVisible(mechanism == int(TSortMechanism::Unicode));
    // Only the locale mechanism uses a chosen language, so the others return to the text's
    // default. Settings with ST1 and SL1040 therefore end with the -1 entry selected, whatever the
    // order of the two in the string.
    if (mechanism == int(TSortMechanism::Unicode) || mechanism == int(TSortMechanism::Ordinary))
        SetLanguage(-1);
}

QString TFrameSorting::Collationfile() const
{
    // The name is appended directly, which relies on GetAppDataSubDir returning a path that ends
    // in a separator.
    return GetAppDataSubDir(CollateFolderName) + CBCollFile->currentText();
}

int32_t TFrameSorting::SortExceptionType() const
{
    // A box without a selection reports -1, which counts here as no exceptions.
    return std::max(CBSortExceptions->currentIndex(), 0);
}

void TFrameSorting::SetSortExceptionType(int32_t Type)
{
    // Numbers outside the list, as a settings string may contain, leave the current choice
    // unchanged.
    if (Type >= 0 && Type < CBSortExceptions->count())
        CBSortExceptions->setCurrentIndex(Type);
}

void TFrameSorting::SetSortReplFile(const QString& Name)
{
    // The name is kept as given, possibly relative to the document; ResolvedReplFile expands it
    // when the file is needed. The label shows just the last part and the tool tip the whole name.
    FSortReplFile = Name;
    ESortExc->setText(QFileInfo(Name).fileName());
    ESortExc->setToolTip(Name);
}

QString TFrameSorting::DocumentPath() const
{
    return Datei != nullptr ? Datei->PathName() : QString();
}

QString TFrameSorting::ResolvedReplFile() const
{
    const QString document = DocumentPath();
    // Without a document path there is nothing to be relative to, so the stored name is used as it
    // is.
    return document.isEmpty() ? FSortReplFile : ExpandRelativePath(document, FSortReplFile);
}

void TFrameSorting::LoadFromString(const QByteArray& S)
{
    // Settings without an SR or SE entry must not inherit the exception type of the previous ones.
    // The other controls keep their values when their entry is absent.
    SetSortExceptionType(0);
    for (const QByteArray& entry : S.split('|')) {
        // An entry is S, a letter and a value, as in "SS60". The empty piece after the closing bar
        // is dropped here too.
        if (entry.size() < 2 || (entry[0] != 'S' && entry[0] != 's'))
            continue;
        const QByteArray value = entry.mid(2);
        switch (QChar::toUpper(char32_t(uint8_t(entry[1])))) {
        case U'C':
            // A table that is not in the list clears the selection, and RefreshCollationFiles
            // below then falls back to the first file.
            CBCollFile->setCurrentIndex(CBCollFile->findText(QString::fromUtf8(value)));
            break;
        case U'T':
            // A number outside the list, such as 3 or -1, leaves the mechanism as it was.
            if (const int32_t n = LeadingInteger(value); n >= 0 && n < BSortingType->count())
                BSortingType->setCurrentIndex(n);
            break;
        case U'L':
            SetLanguage(LeadingInteger(value));
            break;
        case U'S':
            // The spin box limits the value to its range: after Init, 500 becomes 240 and an empty
            // value, read as 0, becomes 40.
            SEMaxSort->setValue(LeadingInteger(value));
            break;
        case U'N':
            SEExpandNumbers->setValue(LeadingInteger(value));
            break;
        case U'R':
            SetSortExceptionType(LeadingInteger(value));
            break;
        case U'E':
            SetSortReplFile(DecodeSettingValue(value));
            // A file name with no exception type set means a sort list. SaveToString writes SR
            // before SE, so a stored type 2 is already in place here and is kept.
            if (SortExceptionType() == 0 && !FSortReplFile.isEmpty())
                SetSortExceptionType(1);
            break;
        case U'W':
            // The value of this entry is not looked at; its presence alone selects the locale
            // mechanism.
            BSortingType->setCurrentIndex(int(TSortMechanism::Locale));
            break;
        default:
            break;
        }
    }
    RefreshCollationFiles();
    UpdateControls();
}

QByteArray TFrameSorting::SaveToString() const
{
    // A stored language this system does not list keeps its id.
    const QVariant entry = CBCollLang->currentData();
    const int32_t language = entry.isValid() ? entry.toInt() : FLanguage;
    return "SC" + CBCollFile->currentText().toUtf8() + "|ST" + QByteArray::number(BSortingType->currentIndex()) +
           "|SL" + QByteArray::number(language) + "|SS" + QByteArray::number(SEMaxSort->value()) + "|SN" +
           QByteArray::number(SEExpandNumbers->value()) + "|SR" + QByteArray::number(SortExceptionType()) + "|SE" +
           EncodeSettingValue(FSortReplFile) + "|";
}

void TFrameSorting::BSortingTypeChange()
{
    // Unicode sorting needs a table file. If the folder still has none after the offer, the choice
    // goes back to the locale mechanism, which needs no file.
    if (BSortingType->currentIndex() == int(TSortMechanism::Unicode) && CBCollFile->count() == 0) {
        OfferDefaultTable();
        RefreshCollationFiles();
        if (CBCollFile->count() == 0)
            BSortingType->setCurrentIndex(int(TSortMechanism::Locale));
    }
    UpdateControls();
}

// Installs the default table from the local Unicode data on Yes; the
// caller sees the outcome in the refreshed list.
bool TFrameSorting::OfferDefaultTable()
{
    if (ResMessageBox(InstallTableQuestion, SortingError, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return false;
    if (!QFileInfo(FDefaultTableSource).isFile()) {
        ResFmtMessageBox(DefaultTableMissing, SortingError, {FDefaultTableSource, DefaultCollationTable::PackageName},
                         MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    try {
        return DefaultCollationTable::Install(FDefaultTableSource, GetAppDataSubDir(CollateFolderName));
    } catch (const EFileError& e) {
        TAppContext::Current().UI().MessageBox(FileErrorText(e), LoadStr(SortingError), MsgBox::Ok | MsgBox::IconError);
        return false;
    }
}

void TFrameSorting::CBCollLangClick()
{
    const QVariant entry = CBCollLang->currentData();
    if (entry.isValid())
        SetLanguage(entry.toInt());
}

void TFrameSorting::CBSortExceptionsClick()
{
    if (SortExceptionType() == 0) {
        SetSortReplFile(QString());
        return;
    }
    TOpenDialogRequest R;
    const QString current = ResolvedReplFile();
    // The dialog starts with the current file only when that still exists; otherwise it opens
    // without a name.
    R.FileName = !FSortReplFile.isEmpty() && QFileInfo(current).isFile() ? current : QString();
    R.DefaultExt = QStringLiteral("txt");
    R.Filter = QStringLiteral("Text  (*.txt)|*.txt");
    R.FilterIndex = 0;
    R.Title = LoadStr(OpenExceptionsTitle);
    R.HelpContext = OpenExceptionsHelp;
    const QString chosen = DateiShell().OpenDialog(R);
    if (chosen.isEmpty()) {
        SetSortExceptionType(0);
        return;
    }
    const QString document = DocumentPath();
    // Storing the path relative to the document lets both be moved together. ResolvedReplFile is
    // the reverse step.
    SetSortReplFile(document.isEmpty() ? chosen : MakeRelativePath(document, chosen));
}

void TFrameSorting::InitSorting()
{
    // Each run starts with a new key maker, so no collator, sort list or expressions from an
    // earlier run remain. Changes to the controls take effect at the next call.
    FKeys = std::make_unique<TSortKeyMaker>();
    FSortKeySize = std::min(SEMaxSort->value(), MaxKeySize);
    SEExpandNumbersValue = SEExpandNumbers->value();
    FSortingType = std::clamp(BSortingType->currentIndex(), 0, int(TSortMechanism::Ordinary));
    // Must come before the mechanism and the key size are handed over, since a failure here
    // changes FSortingType to ordinary. With a setting of 60, the key size is then 60 instead of
    // 120.
    PrepareMechanism(*FKeys);
    FKeys->SetMechanism(TSortMechanism(FSortingType));
    FKeys->SetKeySize(SortKeySize());
    FKeys->SetExpandNumbers(SEExpandNumbersValue);
    PrepareExceptions(*FKeys);
}

// A mechanism that cannot be prepared falls back to ordinary keys for the
// run, after a message; the drop-down keeps the user's choice.
void TFrameSorting::PrepareMechanism(TSortKeyMaker& keys)
{
    if (FSortingType == int(TSortMechanism::Unicode)) {
        try {
            keys.SetCollate(std::make_unique<TCollate>(Collationfile()));
        } catch (const EQrxError&) {
            ResMessageBox(CollationFailed, SortingError, MsgBox::Ok | MsgBox::IconWarning);
            FSortingType = int(TSortMechanism::Ordinary);
        }
    } else if (FSortingType == int(TSortMechanism::Locale)) {
        std::unique_ptr<TLocaleCollator> locale = TLocaleCollator::Open(FLanguage);
        // A collator that opens but yields an empty key for a plain letter is of no use for
        // sorting and is treated like one that did not open.
        if (!locale || locale->SortKey(QStringLiteral("A")).isEmpty()) {
            ResMessageBox(LocaleFailed, SortingError, MsgBox::Ok | MsgBox::IconWarning);
            FSortingType = int(TSortMechanism::Ordinary);
        } else {
            keys.SetLocale(std::move(locale));
        }
    }
}

// An exceptions file that cannot be read is reported in a box that closes
// itself, and the run goes on with what was read.
void TFrameSorting::PrepareExceptions(TSortKeyMaker& keys)
{
    const int32_t type = SortExceptionType();
    if (type == 0 || FSortReplFile.isEmpty())
        return;
    const QString path = ResolvedReplFile();
    bool read = true;
    if (type == 1) {
        TSortList list;
        try {
            list.LoadFromFile(path);
        } catch (const ESilentAbort&) {
            read = false;
        }
        // Done after a failed read as well, so the entries loaded before the failure still apply.
        keys.SetSortList(std::move(list));
    } else if (QFileInfo(path).isFile() && QFileInfo(path).isReadable()) {
        keys.SetRegEx(std::make_unique<TRegExNormalisation>(path));
    } else {
        read = false;
    }
    if (!read)
        ResFmtTimeOutBox(ExceptionsFileMissing, SortingError, {FSortReplFile}, MsgBox::Ok | MsgBox::IconWarning,
                         ExceptionsBoxMs);
}

QByteArray TFrameSorting::SortKey(const QString& Text, bool Binary)
{
    // Outside a run, before InitSorting or after DoneSorting, keys come from a key maker with its
    // default settings, and the choices in the panel have no influence.
    if (!FKeys) {
        TSortKeyMaker ordinary;
        return ordinary.SortKey(Text, Binary);
    }
    return FKeys->SortKey(Text, Binary);
}

int32_t TFrameSorting::SortKeySize() const
{
    // Depends on the mechanism in effect for the run, which after a fallback differs from the one
    // shown in the box.
    return FSortingType == int(TSortMechanism::Ordinary) ? FSortKeySize : FSortKeySize * 2;
}

void TFrameSorting::DoneSorting()
{
    // Frees the collation table or collator held for the run; InitSorting has to be called again
    // before the next one.
    FKeys.reset();
}
