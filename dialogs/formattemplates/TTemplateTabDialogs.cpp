/*
 * Connects the "Templates" tab with its windows: each method of the windowed class opens one modal
 * dialog and passes on what the tab gave it. The tab asks TemplateTabDialogs() for the current
 * set, which lives in a slot of the application context, and SetTemplateTabDialogs replaces the
 * object in that slot. The tab's code therefore depends on the interface alone and runs the same
 * with or without windows.
 */
#include "dialogs/formattemplates/TTemplateTabDialogs.h"

#include "dialogs/documentformat/TSettingsCopyDlg.h"
#include "dialogs/formattemplates/TImportTemplatesDlg.h"
#include "dialogs/formattemplates/TNewTemplateDlg.h"
#include "dialogs/formattemplates/TParaVorlAbstDlg.h"
#include "dialogs/formattemplates/TParaVorlTreeDlg.h"
#include "dialogs/formattemplates/TReplaceFontDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/FileDialogs.h"
#include "dialogs/launchers/RunModal.h"
#include "dialogs/partsettings/PartSettingsEditing.h"
#include "document/text/entries/TAppNotFile.h"
#include "platform/TAppContext.h"

#include <QDialog>
#include <QFileDialog>

namespace {

// The slot begins with an object of the base class instead of a null pointer, so
// TemplateTabDialogs() can dereference it before anything was installed.
struct TTemplateTabDialogsSlot {
    std::unique_ptr<TTemplateTabDialogs> Dialogs = std::make_unique<TTemplateTabDialogs>();
};

constexpr uint8_t FirstSection = 1;
constexpr int32_t ImportTitle = 290;  // "Choose File to Import Templates From"
constexpr int32_t ImportHelpContext = 225;
constexpr char DocumentFilter[] = "Lectiora (*.qrx)|*.qrx|Lectiora Backup (*.~qr)|*.~qr";


}  // namespace

bool TWindowedTemplateTabDialogs::NewTemplate(QWidget* Owner, QString& Name, int32_t& Kind)
{
    return RunModal<TNewTemplateDlg>(Owner, Name, Kind);
}

bool TWindowedTemplateTabDialogs::Absatz(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t OpenType)
{
    return ExecuteAbsatzDlg(Owner, Absatz, Mrgs, DelTabs, OpenType);
}

bool TWindowedTemplateTabDialogs::Schrift(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed)
{
    return ExecuteSchriftDlg(Owner, Schrift, OpenType, AllowGrayed);
}

bool TWindowedTemplateTabDialogs::Tabs(QWidget* Owner, TAbsatz& Absatz, bool DelTabs)
{
    return ExecuteTabulatorDlg(Owner, Absatz, DelTabs);
}

bool TWindowedTemplateTabDialogs::Abschnitt(QWidget* Owner, TAbschnitt& Abschnitt, TDateiFormat& Frm, TDCFile* Part)
{
    // This launcher answers with a dialog code, not a bool, hence the comparison with Accepted.
    return ExecuteAbschnittDlg(Owner, Abschnitt, &Frm, Part, FirstSection) == QDialog::Accepted;
}

bool TWindowedTemplateTabDialogs::PartSettings(QWidget* Owner, TDCFile& Part, TDateiFormat& Frm)
{
    return EditPartSettings(Owner, Part, Frm);
}

bool TWindowedTemplateTabDialogs::MarginData(QWidget* Owner, TDatei* D, TMargin& Margin)
{
    return ExecuteMarginDataDlg(Owner, D, Margin);
}

void TWindowedTemplateTabDialogs::CopySettings(QWidget* Owner, TDateiFormat& Frm, TAbsatz* Abs, TAbschnitt* Abschnitt,
                                               TDCFile* Part)
{
    ExecuteSettingsCopyDlg(Owner, Frm, Abs, Abschnitt, Part);
}

QString TWindowedTemplateTabDialogs::ImportFileName(QWidget* Owner)
{
    QFileDialog dialog(Owner);
    if (!ExecuteOpenDialog(dialog, QString(), QStringLiteral("qrx"), QString::fromLatin1(DocumentFilter), ImportTitle,
                           ImportHelpContext))
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    // An empty selection gives the same answer as Cancel, and the caller then imports nothing.
    return chosen.isEmpty() ? QString() : chosen.first();
}

// The dialog's answer is dropped, so the caller cannot tell OK from Cancel and must bring its own
// state up to date in both cases.
void TWindowedTemplateTabDialogs::ImportTemplates(QWidget* Owner, TDateiFormat& Frm, TDateiFormat& ImpFrm)
{
    RunModal<TImportTemplatesDlg>(Owner, Frm, ImpFrm);
}

void TWindowedTemplateTabDialogs::TemplateSpacing(QWidget* Owner, TDateiFormat& Frm)
{
    RunModal<TParaVorlAbstDlg>(Owner, Frm);
}

void TWindowedTemplateTabDialogs::ReplaceFont(QWidget* Owner, TDateiFormat& SrcFrm, TDateiFormat& Frm)
{
    RunModal<TReplaceFontDlg>(Owner, SrcFrm, Frm);
}

void TWindowedTemplateTabDialogs::Hierarchy(QWidget* Owner, TDateiFormat& Frm)
{
    RunModal<TParaVorlTreeDlg>(Owner, Frm);
}

// The reference lasts only until the next SetTemplateTabDialogs, which destroys the object behind
// it. Fetch it anew for each use rather than storing it.
TTemplateTabDialogs& TemplateTabDialogs()
{
    return *TAppContext::Current().Global<TTemplateTabDialogsSlot>().Dialogs;
}

// The slot takes ownership and the previous set is destroyed at once. The new pointer must not be
// null, because TemplateTabDialogs() dereferences it without a test.
void SetTemplateTabDialogs(std::unique_ptr<TTemplateTabDialogs> dialogs)
{
    TAppContext::Current().Global<TTemplateTabDialogsSlot>().Dialogs = std::move(dialogs);
}
