/*
 * Keeps the installed numbering dialog in the program's context and runs the window's command
 * through it. With the default dialog Execute returns false, so the command changes nothing.
 */
#include "editor/paragraphnumbers/TParagraphNumbersDialog.h"

#include "document/TDatei.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"

namespace {

// Kept in the program's context, so that a dialog installed for the run
// goes with it.
struct TInstalledDialog {
    std::unique_ptr<TParagraphNumbersDialog> FDialog = std::make_unique<TParagraphNumbersDialog>();
};

}  // namespace

TParagraphNumbersDialog& TParagraphNumbersDialog::Current()
{
    return *TAppContext::Current().Global<TInstalledDialog>().FDialog;
}

void TParagraphNumbersDialog::Install(std::unique_ptr<TParagraphNumbersDialog> dialog)
{
    // The previous dialog is destroyed here, so a reference obtained from Current before must not
    // be used afterwards.
    TAppContext::Current().Global<TInstalledDialog>().FDialog =
        dialog ? std::move(dialog) : std::make_unique<TParagraphNumbersDialog>();
}

bool OpenParagraphNumbers(TDChild& W)
{
    if (!TParagraphNumbersDialog::Current().Execute(W))
        return false;
    // A window without a document still reports OK.
    if (TDatei* D = W.Document()) {
        D->IsDirty = true;
        W.Update1(-1);
        D->Update();
    }
    return true;
}
