#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QFileDialog;
class QWidget;
struct TOpenDialogRequest;

// The shared open and save dialogs, set up the one way every caller needs:
// file name, default extension, a filter "Name|*.a;*.b|...", the title by
// string id and a help context. A negative help context hides the help
// button for this run only.

// The filter's pairs as Qt name filters, the patterns in brackets.
QStringList FilterToNameFilters(const QString& Filter);

// True when a file was chosen; the caller reads it from the dialog.
bool ExecuteOpenDialog(QFileDialog& Dialog, const QString& FileName, const QString& DefaultExt,
                       const QString& Filter, int32_t TitleId, int32_t HelpContext);
// The same for saving; FileName receives the dialog's file name afterwards,
// also when the user cancelled.
bool ExecuteSaveDialog(QFileDialog& Dialog, QString& FileName, const QString& DefaultExt,
                       const QString& Filter, int32_t TitleId, int32_t HelpContext);
// The save step every export shares, set up from R: the chosen file, empty
// on Cancel; R.FilterIndex comes back as the user left it. The extension
// added to a bare name follows the chosen type (R.DefaultExt for a type of
// no single extension). A file no export may replace (IsTakenTarget) is
// refused with the reason and the dialog stays open; an existing file is
// replaced without asking when OverwritePrompt is false.
QString ExecuteExportSaveDialog(QWidget* Owner, TOpenDialogRequest& R, bool OverwritePrompt = true);
// "Open RegEx Replacement File" for a text file, starting on FileName: the
// chosen file on OK, empty on Cancel.
bool OpenRegExFileDialog(QWidget* Window, QString& FileName);
