/*
 * Lets the user pick witnesses and then a file for each of them. The constructor lists the sigla
 * of the document and restores the two options; OK works out the witnesses, stops with a message
 * if there are none, and otherwise has the files chosen while the dialog is hidden. The results
 * stay in the dialog, where ExecuteExportMssDlg copies them out before it is destroyed.
 */
#include "dialogs/export/TExportMssDlg.h"

#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/launchers/FileDialogs.h"
#include "dialogs/sigla/TSiglumItemDelegate.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TOpenDialogRequest.h"
#include "platform/TUserInteraction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t ExportMssDlgHelp = 221;
constexpr int32_t ExportMssRowHeight = 22;  // pixels
constexpr int32_t NoWitnessChosenText = 5376;
constexpr int32_t ExportMssCaption = 5377;

}  // namespace

TExportMssDlg::TExportMssDlg(QWidget* AOwner, TDatei& AD) : QDialog(AOwner), D(AD)
{
    setWindowTitle(tr("Export Manuscript(s)"));
    setObjectName(QStringLiteral("ExportMssDlg"));
    setProperty("HelpContext", ExportMssDlgHelp);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(tr("Please specify the &source(s) to export:"), this);
    EMss = new QPlainTextEdit(this);
    EMss->setObjectName(QStringLiteral("EMss"));
    EMss->setTabChangesFocus(true);
    EMss->setMaximumHeight(60);
    Label1->setBuddy(EMss);

    LBSigla = new QListWidget(this);
    LBSigla->setObjectName(QStringLiteral("LBSigla"));
    LBSigla->setSelectionMode(QAbstractItemView::MultiSelection);
    TDateiFormat& format = *D.Format;
    // The items go in unsorted, so a row number is also the index of the siglum in the format;
    // SelectedSigla relies on that.
    for (const TSiglum& siglum : format.Sigla)
        LBSigla->addItem(siglum.ListBoxText());
    // The delegate asks for the format through a function each time instead of keeping a pointer
    // to it.
    LBSigla->setItemDelegate(new TSiglumItemDelegate(
        *LBSigla, [this] { return D.Format.get(); }, [] { return -1; }, ExportMssRowHeight));
    // This has to follow the filling of the list, since it selects only the items already there.
    LBSigla->selectAll();

    const TExportMssSettings settings = TExportMssSettings::Load();
    BAutoFilenames = new QCheckBox(tr("&Automatically create file names"), this);
    BAutoFilenames->setObjectName(QStringLiteral("BAutoFilenames"));
    BAutoFilenames->setChecked(settings.AutoFilenames);
    BNoOverwritePrompt = new QCheckBox(tr("&Do not prompt on overwriting files"), this);
    BNoOverwritePrompt->setObjectName(QStringLiteral("BNoOverwritePrompt"));
    BNoOverwritePrompt->setChecked(settings.NoOverwritePrompt);

    // The call sets the three button pointers, which the connections below need.
    auto* buttons = AddOkCancelHelp(this, OKButton, CancelBtn, HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(EMss);
    layout->addWidget(LBSigla, 1);
    layout->addWidget(BAutoFilenames);
    layout->addWidget(BNoOverwritePrompt);
    layout->addWidget(buttons);
    resize(320, 380);

    connect(OKButton, &QPushButton::clicked, this, &TExportMssDlg::OKButtonClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through the OK button, so it meets the same check for an empty choice.
    connect(LBSigla, &QListWidget::itemDoubleClicked, OKButton, &QPushButton::click);
}

std::vector<int32_t> TExportMssDlg::SelectedSigla() const
{
    // The rows come out in ascending order, whatever the order in which the user selected them.
    std::vector<int32_t> rows;
    for (int32_t row = 0; row < LBSigla->count(); ++row)
        if (LBSigla->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

const std::vector<TBlockMs>& TExportMssDlg::Mss()
{
    // The flag, not an empty vector, tells whether the list is known, because a choice without
    // witnesses is a valid result too. Later edits in the dialog are not seen until OKButtonClick
    // clears the flag.
    if (!FMssKnown) {
        FMss = ChosenExportWitnesses(EMss->toPlainText(), *D.Format, SelectedSigla());
        FMssKnown = true;
    }
    return FMss;
}

QString TExportMssDlg::GetFileName(int32_t I) const
{
    // Witnesses count from 1 and the vector from 0: with three choices, 1 reads element 0, 3 reads
    // element 2, and 0 or 4 gives the empty name. Before OK there are no choices, so every number
    // does.
    return I >= 1 && I <= int32_t(FChoices.size()) ? FChoices[size_t(I - 1)].FileName : QString();
}

int32_t TExportMssDlg::GetFileFilter(int32_t I) const
{
    return I >= 1 && I <= int32_t(FChoices.size()) ? FChoices[size_t(I - 1)].FileFilter : -1;
}

// Without a witness there is nothing to export: the dialog stays open
// for a choice.
void TExportMssDlg::OKButtonClick()
{
    FMssKnown = false;  // the choice may have changed since it was last read
    if (Mss().empty()) {
        ResMessageBox(NoWitnessChosenText, ExportMssCaption, MsgBox::Ok | MsgBox::IconWarning);
        return;
    }
    // Loading first and then setting the two boxes keeps any other setting as it was stored.
    TExportMssSettings settings = TExportMssSettings::Load();
    settings.AutoFilenames = BAutoFilenames->isChecked();
    settings.NoOverwritePrompt = BNoOverwritePrompt->isChecked();
    // Hiding ends the event loop of exec(), but exec() returns only after this handler has, so the
    // result set by accept() below still counts.
    hide();
    // The file dialogs get the owner as parent, because this dialog is hidden by now.
    FChoices = ChooseExportMssFiles(D, Mss(), settings, [this](TOpenDialogRequest& R, bool prompt) {
        return ExecuteExportSaveDialog(parentWidget(), R, prompt);
    });
    FMss.clear();
    for (const TExportMssChoice& choice : FChoices)
        FMss.push_back(choice.Ms);
    accept();
}

bool ExecuteExportMssDlg(QWidget* Owner, TDatei& D, std::vector<TExportMssChoice>& Choices)
{
    TExportMssDlg dialog(Owner, D);
    // OK alone is not enough: the dialog also accepts when no file was chosen, and that counts as
    // cancelled. The caller's Choices are then left untouched.
    const bool ok = dialog.exec() == QDialog::Accepted && !dialog.Choices().empty();
    if (ok)
        Choices = dialog.Choices();
    return ok;
}
