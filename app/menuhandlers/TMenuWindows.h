#pragma once

#include <QPoint>
#include <memory>

class QWidget;
class TDatei;
class TMainForm;

// The windows and dialogs the main window's menu items open, each through
// its launcher (dialogs/launchers/DialogLaunchers.h); Owner is the main
// window. The window launchers answer the window shown, none when nothing
// opened. Held by the application context; tests install a recording one.
class TMenuWindows {
public:
    virtual ~TMenuWindows() = default;

    virtual QWidget* FileSearch(QWidget* Owner);
    virtual bool IsFileSearch(const QWidget* Window);
    virtual QWidget* FindWitnesses(QWidget* Owner);
    virtual QWidget* Navigator(QWidget* Owner);
    virtual QWidget* ManualCollation(QWidget* Owner, TDatei& D);
    // A new viewer child of the main window, shown.
    virtual QWidget* NewGraphicsViewer(TMainForm& Owner);
    virtual void UndoList(QWidget* Owner, QPoint Where, TDatei& D, bool Modal);

    // Modal results.
    virtual int32_t Collate(QWidget* Owner, TDatei& D);
    virtual int32_t Statistics(QWidget* Owner, TDatei& D);
    virtual int32_t Index(QWidget* Owner, TDatei& D);
    virtual int32_t AutotextEditor(QWidget* Owner);
    virtual int32_t Preferences(QWidget* Owner);
    virtual int32_t HyphenationMechanisms(QWidget* Owner);
    // The printer set-up of the print settings; false when there is no
    // printer to set up.
    virtual bool PrinterSetup(QWidget* Owner);
};

TMenuWindows& MenuWindows();
void SetMenuWindows(std::unique_ptr<TMenuWindows> windows);
