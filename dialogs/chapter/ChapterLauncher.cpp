/*
 * Runs the chapter dialog modally and turns RunModal's true or false into a QDialog result code.
 */
#include "dialogs/chapter/TChapterDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/launchers/RunModal.h"

#include <QDialog>

int32_t ExecuteChapterDlg(QWidget* Owner, TChapter& Chapter)
{
    return RunModal<TChapterDlg>(Owner, Chapter) ? QDialog::Accepted : QDialog::Rejected;
}
