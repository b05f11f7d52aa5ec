#pragma once

#include "editor/preview/TPreviewHost.h"

#include <QPointer>

class QLabel;
class QToolBar;
class QToolButton;
class TMainForm;

// The main window in preview mode: the preview tool bar "PrintPanel" in
// place of the tool bar, ruler and tool windows, and in the status bar the
// paper size "SLPrint" and the page shown "SLPrintPage". The tool bar's
// buttons send their commands to the open preview.
class TMainFormPreviewHost : public TPreviewHost {
public:
    void EnterPreviewMode(const QString& PageSize) override;
    void LeavePreviewMode() override;
    void SetPreviewPage(const QString& Text) override;
    QRect GotoButtonRect() const override;
    void LockRedraw() override;
    void UnlockRedraw() override;

private:
    void MakePanel(TMainForm& form);

    QPointer<QToolBar> FPrintPanel;
    QPointer<QToolButton> FGoto;
    QPointer<QLabel> FPageSize;
    QPointer<QLabel> FPage;
};
