#include "app/TWindowedDateiWindows.h"

#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/toolwindows/TWindowHost.h"

#include <QTimer>

void TWindowedDateiWindows::ReOpenWindows(TDatei& D)
{
    if (!D.Format)
        return;
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        if (TDCFile* part = D.Format->DCFile(i))
            part->ReOpenWindow();
}

void TWindowedDateiWindows::UpdateToolbar(TDatei& D)
{
    if (TWindowHost* host = TWindowHost::Current())
        host->UpdateToolbar(&D, false);
}

void TWindowedDateiWindows::ClearStatusClick()
{
    if (TWindowHost* host = TWindowHost::Current())
        host->ClearStatusClick();
}

// Closed from the event loop: the caller may still be working on a document.
void TWindowedDateiWindows::CloseMainWindow()
{
    if (TMainForm* form = MainForm())
        QTimer::singleShot(0, form, &QWidget::close);
}
