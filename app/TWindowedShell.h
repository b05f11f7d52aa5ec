#pragma once

#include "editor/TEditorShell.h"

// The document layer's view of the windows: the main window's status
// line and gauge, the save dialog, and the part windows of the editor.
class TWindowedShell : public TEditorShell {
public:
    void SetStatusLine(const QString& text) override;
    void SetStatusClick(const TLocation& L) override;
    void SetStatusGauge(int32_t percent) override;
    void SetBackgroundStatus(const QString& text) override;
    void BringApplicationToFront() override;
    QString SaveDialog(const QString& proposed, const QString& folder) override;
    QString OpenDialog(const TOpenDialogRequest& R) override;
    QString SaveFileDialog(TOpenDialogRequest& R) override;
    bool SyncWindowsAlways() const override;
    // "Use Document Format" and "Save As Document Template".
    QString ChooseTemplate() override;
    bool SaveTemplateDialog(QString& Name) override;
    void DateiAbmelden(TDatei& D) override;
    // The document navigator, when open.
    void NavigatorUpdate() override;
    void NavigatorBeginUpdate() override;
    void NavigatorEndUpdate() override;
    void NavigatorSelect(TDCFile& part) override;
    // Importing entries: the program's one "Import Apparatus/Notes Entries" dialog.
    bool MergeAppDialog(TDatei& FD, TDatei& Source, TMergeAppModel& Choice) override;
};
