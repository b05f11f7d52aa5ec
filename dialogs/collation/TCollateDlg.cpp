/*
 * Gathers the settings for a collation, turns them into a TCollationSetup and runs it from the
 * button's slot, so Collate stays on the stack until the run ends. SetChoices and Choices carry
 * the settings into and out of the widgets. While a run is active FRun points at it; that pointer
 * blocks a second start and turns reject and closeEvent into stop requests. The run receives the
 * dialog as its progress object and talks back through SetStatus and StopRequested.
 */
#include "dialogs/collation/TCollateDlg.h"

#include "dialogs/collation/TCollateConfirmDlg.h"
#include "dialogs/collation/TCollationSiglumDelegate.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDChildBas.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "witnesses/collation/TCollationRun.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace {

constexpr int32_t StrCollateCaption = 5077;
constexpr int32_t StrCollationBoxCaption = 403;
constexpr int32_t StrNoCriticalApparatus = 404;
constexpr int32_t StrRegExFileTitle = 319;
constexpr int32_t HelpRegExFile = 227;

}  // namespace

TCollateDlg::TCollateDlg(QWidget* Owner, TDatei& D, std::vector<TCollationTarget> parts)
    : QDialog(Owner), FD(D), FParts(std::move(parts)), CBApp(new QComboBox), RBSiglum(new QRadioButton),
      RBNumber(new QRadioButton), CBSrc(new QComboBox), ESrc(new QLineEdit), BRegEx(new QCheckBox),
      BRegExFile(new QPushButton(QStringLiteral("..."))), ERegExFile(new QLabel), BSelectedOnly(new QCheckBox),
      BNormalisedEntries(new QCheckBox), BIgnoreCasing(new QCheckBox), BIgnoreDiacritics(new QCheckBox),
      BIgnoreWhitespace(new QCheckBox), BConfirm(new QCheckBox),
      BCollate(new QPushButton(QStringLiteral("&Open && Collate..."))), EStatus(new QLabel)
{
    setWindowTitle(LoadStr(StrCollateCaption));
    setObjectName(QStringLiteral("CollateDlg"));
    FConfirm = [this](TCollationQuestion& q) { return ExecuteCollateConfirmDlg(this, q); };
    RBSiglum->setText(QStringLiteral("&Siglum"));
    RBNumber->setText(QStringLiteral("&ID Number"));
    BRegEx->setText(QStringLiteral("&RegEx normalization"));
    BSelectedOnly->setText(QStringLiteral("S&elected text only"));
    BNormalisedEntries->setText(QStringLiteral("&Normalized entries"));
    BIgnoreCasing->setText(QStringLiteral("I&gnore casing"));
    BIgnoreDiacritics->setText(QStringLiteral("Ignore diacritics"));
    BIgnoreWhitespace->setText(QStringLiteral("Ignore &whitespace"));
    BConfirm->setText(QStringLiteral("As&k for confirmation"));
    const std::vector<std::pair<QObject*, const char*>> names{
        {CBApp, "CBApp"}, {RBSiglum, "RBSiglum"}, {RBNumber, "RBNumber"}, {CBSrc, "CBSrc"}, {ESrc, "ESrc"},
        {BRegEx, "BRegEx"}, {BRegExFile, "BRegExFile"}, {ERegExFile, "ERegExFile"},
        {BSelectedOnly, "BSelectedOnly"}, {BNormalisedEntries, "BNormalisedEntries"},
        {BIgnoreCasing, "BIgnoreCasing"}, {BIgnoreDiacritics, "BIgnoreDiacritics"},
        {BIgnoreWhitespace, "BIgnoreWhitespace"}, {BConfirm, "BConfirm"}, {BCollate, "BCollate"},
        {EStatus, "EStatus"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    // Rows follow the order of FParts, so a row number is also an index into FParts. Collate
    // relies on this; sorting the box would pick the wrong apparatus.
    for (const TCollationTarget& part : FParts)
        CBApp->addItem(part.Caption, part.Nr);
    // The item data is the siglum's index, which the delegate needs for drawing. The remembered
    // choice is the row number, not this index.
    for (const TCollationWitness& w : SingleWitnessSigla(FD))
        CBSrc->addItem(w.Text, w.SiglumIndex);
    CBSrc->setItemDelegate(new TCollationSiglumDelegate(CBSrc, *FD.Format));

    auto* layout = new QVBoxLayout(this);
    auto* target = new QGridLayout;
    auto* targetLabel = new QLabel(QStringLiteral("To &Apparatus"));
    targetLabel->setBuddy(CBApp);
    target->addWidget(targetLabel, 0, 0);
    target->addWidget(CBApp, 0, 1);
    layout->addLayout(target);
    auto* source = new QGroupBox(QStringLiteral("As Source"));
    auto* sourceGrid = new QGridLayout(source);
    sourceGrid->addWidget(RBSiglum, 0, 0);
    sourceGrid->addWidget(CBSrc, 0, 1);
    sourceGrid->addWidget(RBNumber, 1, 0);
    sourceGrid->addWidget(ESrc, 1, 1);
    layout->addWidget(source);
    auto* regex = new QHBoxLayout;
    regex->addWidget(BRegEx);
    regex->addWidget(BRegExFile);
    regex->addWidget(ERegExFile, 1);
    layout->addLayout(regex);
    for (QCheckBox* box : {BSelectedOnly, BNormalisedEntries, BIgnoreCasing, BIgnoreDiacritics, BIgnoreWhitespace,
                           BConfirm})
        layout->addWidget(box);
    for (QCheckBox* box : {BIgnoreCasing, BIgnoreDiacritics, BIgnoreWhitespace})
        box->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(BCollate);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A stopped run's status is a sentence or two: it wraps within the
    // dialog's width rather than widening it.
    EStatus->setWordWrap(true);
    QSizePolicy statusPolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A new QSizePolicy starts without the height-for-width flag. SetStatus depends on it when it
    // asks the layout how tall the wrapped text becomes.
    statusPolicy.setHeightForWidth(true);
    EStatus->setSizePolicy(statusPolicy);
    layout->addWidget(EStatus);
    layout->addWidget(buttons);
    BCollate->setDefault(true);

    // The toggled signal also fires when code changes a button, clicked only when the user does.
    // The two radio buttons share a parent and exclude each other, so watching one is enough.
    connect(RBSiglum, &QRadioButton::toggled, this, [this] { SourceChanged(); });
    connect(BIgnoreCasing, &QCheckBox::clicked, this, [this] { CasingClicked(); });
    connect(BIgnoreDiacritics, &QCheckBox::clicked, this, [this] { DiacriticsClicked(); });
    connect(BNormalisedEntries, &QCheckBox::toggled, this, [this] { NormalisedClicked(); });
    connect(BRegEx, &QCheckBox::clicked, this, [this] { RegExClicked(); });
    connect(BRegExFile, &QPushButton::clicked, this, [this] { ChooseRegExFile(); });
    connect(BCollate, &QPushButton::clicked, this, [this] { Collate(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &TCollateDlg::reject);

    // This comes last because SetChoices checks the saved rows against the item counts, so both
    // combo boxes must be filled by now.
    TCollationChoices choices;
    choices.ReadSettings();
    SetChoices(choices);
}

TCollateDlg::~TCollateDlg() = default;

// The regex path comes from FRegExFile because the label holds only a shortened file name. An
// empty apparatus box gives row 0, while an empty witness box gives -1.
TCollationChoices TCollateDlg::Choices() const
{
    TCollationChoices c;
    c.App = std::max(CBApp->currentIndex(), 0);
    c.Src = RBNumber->isChecked() ? TCollationChoices::ByNumber : TCollationChoices::BySiglum;
    c.Witness = CBSrc->currentIndex();
    c.IdNumber = ESrc->text();
    c.RegEx = BRegEx->isChecked();
    c.RegExFile = FRegExFile;
    c.SelectedText = BSelectedOnly->isChecked();
    c.NormalizedEntries = BNormalisedEntries->isChecked();
    c.IgnoreCasing = BIgnoreCasing->isChecked();
    c.IgnoreDiacritics = BIgnoreDiacritics->isChecked();
    c.IgnoreWhitespace = BIgnoreWhitespace->isChecked();
    c.Confirm = BConfirm->isChecked();
    return c;
}

void TCollateDlg::SetChoices(const TCollationChoices& c)
{
    // A saved row may no longer exist. With 3 parts a saved 5 selects row 0; a witness row out of
    // range leaves the box as it is.
    CBApp->setCurrentIndex(c.App >= 0 && c.App < CBApp->count() ? c.App : 0);
    RBSiglum->setChecked(c.Src != TCollationChoices::ByNumber);
    RBNumber->setChecked(c.Src == TCollationChoices::ByNumber);
    if (c.Witness >= 0 && c.Witness < CBSrc->count())
        CBSrc->setCurrentIndex(c.Witness);
    ESrc->setText(c.IdNumber);
    FRegExFile = c.RegExFile;
    // The regex option is on only together with a file, so a saved tick with an empty path comes
    // back unticked.
    BRegEx->setChecked(c.RegEx && !FRegExFile.isEmpty());
    BSelectedOnly->setChecked(c.SelectedText);
    BNormalisedEntries->setChecked(c.NormalizedEntries);
    BIgnoreCasing->setChecked(c.IgnoreCasing);
    // Ignoring diacritics requires ignoring casing. The click handlers keep that rule for the
    // user, but setChecked does not emit clicked, so it is applied here too: diacritics on with
    // casing off loads as both off.
    BIgnoreDiacritics->setChecked(c.IgnoreDiacritics && c.IgnoreCasing);
    BIgnoreWhitespace->setChecked(c.IgnoreWhitespace);
    BConfirm->setChecked(c.Confirm);
    // Called directly because toggled is emitted only on a change; a button already in the wanted
    // state would leave the enabled states stale.
    SourceChanged();
    NormalisedClicked();
    ShowRegExFile();
}

QString TCollateDlg::Status() const
{
    return EStatus->text();
}

void TCollateDlg::SourceChanged()
{
    const bool bySiglum = RBSiglum->isChecked();
    CBSrc->setEnabled(bySiglum);
    ESrc->setEnabled(!bySiglum);
    // The constructor gets here through SetChoices before the dialog is shown, and then the focus
    // is left alone.
    if (isVisible())
        (bySiglum ? static_cast<QWidget*>(CBSrc) : ESrc)->setFocus();
}

// Together with DiacriticsClicked this keeps diacritics from being ticked without casing: clearing
// casing clears both, ticking diacritics ticks both. Neither setChecked emits clicked, so the
// handlers do not call each other.
void TCollateDlg::CasingClicked()
{
    if (!BIgnoreCasing->isChecked())
        BIgnoreDiacritics->setChecked(false);
}

void TCollateDlg::DiacriticsClicked()
{
    if (BIgnoreDiacritics->isChecked())
        BIgnoreCasing->setChecked(true);
}

// Only greys the boxes out and keeps their ticks, so they return when normalization is switched on
// again. Collate masks them in the meantime.
void TCollateDlg::NormalisedClicked()
{
    const bool on = BNormalisedEntries->isChecked();
    for (QCheckBox* box : {BIgnoreCasing, BIgnoreDiacritics, BIgnoreWhitespace})
        box->setEnabled(on);
}

// The box has already changed when this runs. Unticking forgets the file; ticking asks for one
// unless a path is still held from SetChoices, and a cancelled choice takes the tick back.
void TCollateDlg::RegExClicked()
{
    if (!BRegEx->isChecked()) {
        FRegExFile.clear();
        ShowRegExFile();
        return;
    }
    if (FRegExFile.isEmpty() && !ChooseRegExFile())
        BRegEx->setChecked(false);
}

// Choosing a file also ticks the regex box, so the "..." button alone can switch the option on.
// Cancelling returns false and changes neither the path nor the box.
bool TCollateDlg::ChooseRegExFile()
{
    TOpenDialogRequest R;
    // A remembered path is offered only while it still names an existing file.
    R.FileName = QFileInfo(FRegExFile).isFile() ? FRegExFile : QString();
    R.DefaultExt = QStringLiteral("txt");
    R.Filter = QStringLiteral("Text  (*.txt)|*.txt");
    R.Title = LoadStr(StrRegExFileTitle);
    R.HelpContext = HelpRegExFile;
    const QString chosen = DateiShell().OpenDialog(R);
    if (chosen.isEmpty())
        return false;
    FRegExFile = chosen;
    BRegEx->setChecked(true);
    ShowRegExFile();
    return true;
}

void TCollateDlg::ShowRegExFile()
{
    const QString name = QFileInfo(FRegExFile).fileName();
    // Eliding in the middle to 240 pixels keeps the start and the extension readable; the tooltip
    // has the whole path. An empty path clears both.
    ERegExFile->setText(fontMetrics().elidedText(name, Qt::ElideMiddle, 240));
    ERegExFile->setToolTip(FRegExFile);
}

void TCollateDlg::Collate(const QString& fileName)
{
    // A call that arrives while a run is active is ignored, since FRun can track only one run.
    if (FRun != nullptr || FParts.empty())
        return;
    const TCollationChoices c = Choices();
    // FParts is not empty here, so the upper bound of the clamp is at least 0.
    const TCollationTarget& target = FParts[size_t(std::clamp(c.App, 0, int32_t(FParts.size()) - 1))];
    TAppFile* app = FD.Format->AppFile(target.Nr);
    if (app == nullptr)
        return;
    TCollationSetup setup;
    setup.AppNr = target.Nr;
    setup.Siglum = c.Identification(FD, *app);
    // FRegExFile can hold a path while the box is off, so it is passed on only when the option is
    // ticked.
    setup.RegExFile = c.RegEx ? FRegExFile : QString();
    setup.SelectedOnly = c.SelectedText;
    // Without a text window the caret and mark keep the values a new setup has.
    if (TDChildBas* window = FD.Format->TxtFile->Wnd) {
        setup.Caret = window->PosAtCaret();
        setup.Mark = window->PosAtMark();
    }
    // The three ignore options count only with normalized entries. With that off and casing
    // ticked, the run gets false for casing, while the saved choices keep the tick.
    setup.Normalisation = {c.NormalizedEntries, c.NormalizedEntries && c.IgnoreCasing,
                           c.NormalizedEntries && c.IgnoreDiacritics, c.NormalizedEntries && c.IgnoreWhitespace};
    setup.Confirm = c.Confirm;
    // The lambda holds its own copy of the choices, so what is saved is what this run started
    // with, even if the widgets change meanwhile.
    setup.OnFileChosen = [c] { c.WriteSettings(); };
    TCollationRun run(FD, std::move(setup), FConfirm, *this);
    // Points at a local object, so it must be cleared before this method returns. The handlers
    // below let a failed run reach that line too.
    FRun = &run;
    // Cleared for each run; a stop left over from the last one would end this one as well.
    FStopRequested = false;
    BCollate->setEnabled(false);
    try {
        run.Execute(fileName);
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        TAppContext::Current().UI().MessageBox(QString::fromStdString(e.what()), LoadStr(StrCollationBoxCaption),
                                               MsgBox::Ok | MsgBox::IconError);
    }
    FRun = nullptr;
    BCollate->setEnabled(true);
    // Carries out the window close that closeEvent refused during the run.
    if (FCloseAfterRun)
        QDialog::reject();
}

// During a run this only asks for a stop and the dialog stays open afterwards, unlike closeEvent,
// which also notes that it should close.
void TCollateDlg::reject()
{
    if (FRun != nullptr) {
        FStopRequested = true;
        FRun->RequestStop();
        return;
    }
    QDialog::reject();
}

void TCollateDlg::closeEvent(QCloseEvent* event)
{
    if (FRun != nullptr) {
        FCloseAfterRun = true;
        FStopRequested = true;
        FRun->RequestStop();
        // Refusing the event keeps the dialog alive while Collate is still on the stack and using
        // its members.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The wrapped lines of a longer status get room below: a top-level
// window's minimum size leaves lines that depend on its width out.
void TCollateDlg::SetStatus(const QString& text)
{
    EStatus->setText(text);
    // The window only grows: at a height of 400, a need of 420 resizes it to 420, while a need of
    // 380 leaves it at 400. The width stays as the user set it.
    const int32_t needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

bool TCollateDlg::StopRequested()
{
    // The flag is tested first, so after a stop through reject or closeEvent PeekEscape is no
    // longer asked.
    return FStopRequested || PeekEscape(1);
}

int32_t ExecuteCollateDlg(QWidget* Owner, TDatei& D)
{
    std::vector<TCollationTarget> parts = CriticalApparatusParts(D);
    // The dialog's constructor expects at least one part, so an empty list ends here with a
    // warning.
    if (parts.empty()) {
        ResMessageBox(StrNoCriticalApparatus, StrCollationBoxCaption, MsgBox::Ok | MsgBox::IconWarning);
        return QDialog::Rejected;
    }
    QPointer<TCollateDlg> dialog = new TCollateDlg(Owner, D, std::move(parts));
    // The dialog deletes itself after closing, so it is created on the heap and must not be used
    // once exec has returned.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}
