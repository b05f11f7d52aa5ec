/*
 * Lets the user choose a transliteration definition by name, from the local files or from an index
 * fetched from the internet. RGSourceClick refills the box at the start, when the source changes
 * and after a file was added or deleted. On OK, accept asks FormCloseQuery, which downloads an
 * internet definition to its local file first; only when that succeeds is the name stored in FN
 * and the dialog closed.
 */
#include "dialogs/transliteration/TTransliterationDlg.h"

#include "core/GeneralProcs.h"
#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/FileDialogs.h"
#include "dialogs/transliteration/TranslitSources.h"
#include "document/text/find/TTransliteration.h"
#include "editor/TFrmDownload.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t DownloadFailedText = 226;
constexpr int32_t DownloadFailedCaption = 239;
constexpr int32_t OverwriteText = 243;
constexpr int32_t OverwriteCaption = 242;
constexpr int32_t OpenDefinitionTitle = 394;
constexpr int32_t DeleteCaption = 395;
constexpr int32_t DeleteText = 396;
constexpr int32_t OpenDefinitionHelp = 231;
constexpr int32_t DialogHelp = 5044;

// The name chosen when the dialog last closed with OK, for the run.
struct TLastTranslitName {
    QString Name;
};

QString& LastTranslitName()
{
    return TAppContext::Current().Global<TLastTranslitName>().Name;
}

void DownloadFailed()
{
    ResMessageBox(DownloadFailedText, DownloadFailedCaption, MsgBox::Ok | MsgBox::IconWarning);
}

}  // namespace

// The function is returned by reference, so another chooser can be put in its place; AddFile1Click
// calls whichever is set. An empty string means that nothing was chosen.
std::function<QString(QWidget*)>& TTransliterationDlg::ChooseFileToAdd()
{
    static std::function<QString(QWidget*)> choose = [](QWidget* owner) {
        QFileDialog dialog(owner);
        if (!ExecuteOpenDialog(dialog, QString(), QStringLiteral("txt"), QStringLiteral("Text  (*.txt)|*.txt"),
                               OpenDefinitionTitle, OpenDefinitionHelp))
            return QString();
        return dialog.selectedFiles().value(0);
    };
    return choose;
}

TTransliterationDlg::TTransliterationDlg(QWidget* AOwner, QString& AFN) : QDialog(AOwner), FN(AFN)
{
    setWindowTitle(tr("Transliteration"));
    setProperty("HelpContext", DialogHelp);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(tr("&Which transliteration definition do you want to use?"), this);
    CBTrans = new QComboBox(this);
    CBTrans->setObjectName(QStringLiteral("CBTrans"));
    CBTrans->setEditable(false);
    CBTrans->setMaxVisibleItems(32);
    CBTrans->setContextMenuPolicy(Qt::CustomContextMenu);

    RBLocal = new QRadioButton(tr("&Local"), this);
    RBInternet = new QRadioButton(tr("&Internet Download"), this);
    Label1->setBuddy(RBLocal);
    auto* source = new QButtonGroup(this);
    source->addButton(RBLocal, 0);
    source->addButton(RBInternet, 1);
    RBLocal->setChecked(true);

    PButtons = new QWidget(this);
    BAdd = new QToolButton(PButtons);
    BAdd->setText(tr("Add..."));
    BAdd->setAutoRaise(true);
    BDelete = new QToolButton(PButtons);
    BDelete->setText(tr("Delete"));
    BDelete->setAutoRaise(true);
    auto* buttonsLayout = new QHBoxLayout(PButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->addWidget(BAdd);
    buttonsLayout->addWidget(BDelete);
    buttonsLayout->addStretch();

    PMFiles = new QMenu(this);
    connect(PMFiles->addAction(tr("Delete definition")), &QAction::triggered, this, [this] { DeleteFile1Click(); });
    connect(PMFiles->addAction(tr("Add definition...")), &QAction::triggered, this, [this] { AddFile1Click(); });

    // Covers the dialog while the index is fetched.
    PCopy = new QWidget(this);
    auto* busy = new QProgressBar(PCopy);
    // A range from 0 to 0 makes Qt show a moving bar without a percentage.
    busy->setRange(0, 0);
    auto* copyLayout = new QVBoxLayout(PCopy);
    copyLayout->addWidget(busy);
    PCopy->hide();

    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(RBLocal);
    sourceRow->addWidget(RBInternet);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CBTrans);
    layout->addLayout(sourceRow);
    layout->addWidget(PButtons);
    layout->addWidget(buttons);
    resize(334, 138);

    connect(source, &QButtonGroup::idClicked, this, [this](int) { RGSourceClick(); });
    connect(BAdd, &QToolButton::clicked, this, [this] { AddFile1Click(); });
    connect(BDelete, &QToolButton::clicked, this, [this] { DeleteFile1Click(); });
    connect(CBTrans, &QComboBox::customContextMenuRequested, this, [this](const QPoint&) {
        // Both menu actions work on local files, so there is no menu for the internet list.
        if (Local())
            PMFiles->popup(CBTrans->mapToGlobal(CBTrans->rect().bottomLeft()));
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Checking RBLocal by code emits no idClicked, so the first filling is called by hand. Select
    // has to follow it: it looks for FN among the items and replaces the selection made from the
    // last used name.
    RGSourceClick();
    Select(FN);
}

bool TTransliterationDlg::Local() const
{
    return RBLocal->isChecked();
}

QString TTransliterationDlg::Selected() const
{
    return CBTrans->currentIndex() >= 0 ? CBTrans->currentText() : QString();
}

// No item of that name: no item is selected.
void TTransliterationDlg::Select(const QString& name)
{
    CBTrans->setCurrentIndex(CBTrans->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TTransliterationDlg::ShowLocal()
{
    // This only appends; RGSourceClick has cleared the box before.
    CBTrans->addItems(TranslitSources::LocalNames());
}

void TTransliterationDlg::RGSourceClick()
{
    CBTrans->clear();
    if (Local()) {
        ShowLocal();
    } else {
        std::optional<QString> index;
        {
            // The inner block ends the guard before DownloadFailed can open its message box.
            TBusyGuard busy;
            // PCopy is in no layout, so it takes the dialog's present size each time. raise is
            // needed because the buttons were created later and would lie above it.
            PCopy->setGeometry(rect());
            PCopy->show();
            PCopy->raise();
            index = TranslitSources::FetchIndex();
            PCopy->hide();
        }
        if (index) {
            CBTrans->addItems(TranslitSources::IndexNames(*index));
        } else {
            DownloadFailed();
            // setChecked emits no idClicked, so the local names are filled in directly instead of
            // by a second RGSourceClick.
            RBLocal->setChecked(true);
            ShowLocal();
        }
    }
    // Local is asked again here, since a failed fetch has switched the source back.
    PButtons->setVisible(Local());
    const int last = CBTrans->findText(LastTranslitName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The last used name wins if it is listed. With three items and no match, item 0 is selected;
    // an empty box gets -1, no selection.
    CBTrans->setCurrentIndex(last >= 0 ? last : (CBTrans->count() > 0 ? 0 : -1));
}

void TTransliterationDlg::AddFile1Click()
{
    if (!Local())
        return;
    const QString chosen = ChooseFileToAdd()(this);
    if (chosen.isEmpty())
        return;
    // A failed copy is not reported: the list shows what the folder holds.
    const QString target = GetAppDataSubDir(QStringLiteral("Translit")) + QFileInfo(chosen).fileName();
    // If the chosen file already lies in the target folder, both paths are equal, and removing the
    // target would destroy the file to be copied. A target that does not exist yet has an empty
    // canonical path, so the copy goes ahead.
    if (QFileInfo(chosen).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        // QFile::copy does not overwrite, so an older definition of the same name has to go first.
        QFile::remove(target);
        QFile::copy(chosen, target);
    }
    RGSourceClick();
}

void TTransliterationDlg::DeleteFile1Click()
{
    const QString name = Selected();
    // Only local definitions can be deleted, and one must be selected.
    if (!Local() || CBTrans->currentIndex() < 0)
        return;
    if (ResFmtMessageBox(DeleteText, DeleteCaption, {name}, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    QFile::remove(TranslitFileName(name));
    // The box is filled again from the local names instead of dropping the item, so it shows the
    // state after the attempt.
    RGSourceClick();
}

void TTransliterationDlg::accept()
{
    // A refusal leaves the dialog open and FN untouched, so the user can choose another name.
    if (!FormCloseQuery())
        return;
    FN = Selected();
    QDialog::accept();
}

bool TTransliterationDlg::FormCloseQuery()
{
    const QString name = Selected();
    LastTranslitName() = name;
    // A local definition needs no download. An empty name passes as well, so OK with nothing
    // selected closes the dialog with FN empty.
    if (Local() || name.isEmpty())
        return true;
    // The name comes from the fetched index and becomes part of a local path, so it is tested
    // before TranslitFileName uses it.
    if (!TranslitSources::IsSafeName(name)) {
        DownloadFailed();
        return false;
    }
    // The question comes only when a local file of that name exists; Cancel returns to the dialog
    // before anything is downloaded.
    if (QFileInfo::exists(TranslitFileName(name))
        && ResFmtMessageBox(OverwriteText, OverwriteCaption, {name}, MsgBox::OkCancel | MsgBox::IconQuestion)
               != MsgBox::IdOk)
        return false;
    if (!DownloadDefinition(name)) {
        DownloadFailed();
        return false;
    }
    return true;
}

bool TTransliterationDlg::DownloadDefinition(const QString& name)
{
    // The guard lasts until the return, so it has ended when FormCloseQuery reports a failure.
    TBusyGuard busy;
    QString dest = TranslitFileName(name);
    return DownloadToString(this, TranslitSources::DefinitionUrl(name), dest, QString(), true, false);
}

bool ExecuteTransliterationDlg(QWidget* Owner, QString& FileName)
{
    TTransliterationDlg dialog(Owner, FileName);
    // Closing with Cancel does not pass through accept, so FN is not set then.
    return dialog.exec() == QDialog::Accepted;
}
