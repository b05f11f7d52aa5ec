#pragma once

#include "document/TDateiShell.h"

class TDocumentStandIn;

// The document layer's view of the windows: the main window's status
// line and gauge, its children and the save dialog.
class TWindowedShell : public TDateiShell {
public:
    void SetStatusLine(const QString& text) override;
    void SetStatusGauge(int32_t percent) override;
    void BringToFront(TDatei& D) override;
    TDatei* ActiveDocument() override;
    void BringApplicationToFront() override;
    QString SaveDialog(const QString& proposed, const QString& folder) override;
    void OpenWindows(TDatei& D) override;
    void CloseWindows(TDatei& D) override;
    void SetTitles(TDatei& D) override;
    void DateiAbmelden(TDatei& D) override;

private:
    static TDocumentStandIn* WindowOf(TDatei& D);
};
