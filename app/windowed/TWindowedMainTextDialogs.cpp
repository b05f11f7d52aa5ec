#include "app/windowed/TWindowedMainTextDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

#include <QApplication>
#include <QDialog>

bool TWindowedMainTextDialogs::ChapterDialog(TChapter& Chapter)
{
    return ExecuteChapterDlg(QApplication::activeWindow(), Chapter) == QDialog::Accepted;
}

bool TWindowedMainTextDialogs::FootnoteDialog(TFootnote& Footnote)
{
    return ExecuteFootnoteDlg(QApplication::activeWindow(), Footnote);
}

// The dialog shows the section's page numbers against the part they
// number, so it gets the active document's main text when there is one.
bool TWindowedMainTextDialogs::SectionDialog(TAbschnitt& Abschnitt, bool FirstSection)
{
    TDatei* D = Dateien().Active();
    TDateiFormat* format = D != nullptr ? D->Format.get() : nullptr;
    TDCFile* part = format != nullptr ? format->TxtFile.get() : nullptr;
    const uint8_t options = FirstSection ? 1 : 0;
    return ExecuteAbschnittDlg(QApplication::activeWindow(), Abschnitt, format, part, options) == QDialog::Accepted;
}
