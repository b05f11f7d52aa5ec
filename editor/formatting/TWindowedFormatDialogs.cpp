/*
 * Connects the format commands to the real dialogs. The plain dialogs are passed on to their
 * launchers, which edit the caller's object. The two template pickers work with ids, so they
 * translate the given name to an id, run the dialog and translate the choice back.
 */
#include "editor/formatting/TWindowedFormatDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "document/format/TDateiFormat.h"
#include "editor/formattool/TTemplatePickerDlg.h"

namespace {

// The standard entry goes by the name that means "no template".
QString PickedName(int32_t id, const QString& name)
{
    // Callers can thus tell the standard entry, U+0001, from an empty name.
    return id > 0 ? name : QString(QChar(1));
}

}  // namespace

bool TWindowedFormatDialogs::FontDialog(QWidget* Owner, TSchrift& Schrift, int32_t OpenType, int32_t AllowGrayed)
{
    return ExecuteSchriftDlg(Owner, Schrift, OpenType, AllowGrayed);
}

bool TWindowedFormatDialogs::ParagraphDialog(QWidget* Owner, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs,
                                             int32_t OpenType)
{
    return ExecuteAbsatzDlg(Owner, Absatz, Mrgs, DelTabs, OpenType);
}

bool TWindowedFormatDialogs::TabsDialog(QWidget* Owner, TAbsatz& Absatz, bool DelTabs)
{
    return ExecuteTabulatorDlg(Owner, Absatz, DelTabs);
}

bool TWindowedFormatDialogs::MarginDialog(QWidget* Owner, TDatei& D, TMargin& Margin)
{
    return ExecuteMarginDataDlg(Owner, &D, Margin);
}

bool TWindowedFormatDialogs::PartSettingsDialog(QWidget* Owner, TDCFile& Part)
{
    return ExecuteAppNotSetDlg(Owner, Part) == QDialog::Accepted;
}

bool TWindowedFormatDialogs::FontTemplatePicker(QWidget* Owner, TDateiFormat& Format, QString& Name)
{
    // -1 stands for no preselection. The dialog gets the address of id and leaves the user's
    // choice there.
    int32_t id = Name.isEmpty() ? -1 : Format.FontVorlageToID(Name);
    TFontTemplateDlg dialog(Owner, Format, &id);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Name is written only after acceptance, so a cancel leaves the caller's value untouched.
    Name = PickedName(id, Format.FontVorlageFromID(id));
    return true;
}

bool TWindowedFormatDialogs::ParagraphTemplatePicker(QWidget* Owner, TDateiFormat& Format, QString& Name)
{
    // Same path as in FontTemplatePicker, with the paragraph templates' own name and id lookup.
    int32_t id = Name.isEmpty() ? -1 : Format.ParaVorlageToID(Name);
    TParagraphTemplateDlg dialog(Owner, Format, &id);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Name = PickedName(id, Format.ParaVorlageFromID(id));
    return true;
}
