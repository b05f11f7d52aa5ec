#pragma once

#include "document/apparatus/TMergeAppModel.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class TDatei;

// "Import Apparatus/Notes Entries": the parts whose entries are imported
// and the method. One instance serves the program's run: it is made on
// first use and only hidden when closed, so its check marks and choice
// stay for the next import. The widgets mirror the model.
class TMergeAppDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMergeAppDlg(QWidget* AOwner);
    ~TMergeAppDlg() override;

    // The one dialog, made on first use with AOwner as its owner.
    static TMergeAppDlg& Instance(QWidget* AOwner);

    // Prepares the list for target FD and Source and runs the dialog;
    // false on Cancel, else Choice holds what was chosen.
    bool Execute(TDatei& FD, TDatei& Source, TMergeAppModel& Choice);
    // The list for a pair of documents given by their counts and the
    // source's captions.
    void Prepare(int32_t nAppTarget, int32_t nNotTarget, const std::vector<QString>& sourceApp,
                 const std::vector<QString>& sourceNot);
    const TMergeAppModel& Model() const { return FModel; }

    QListWidget* CBLAppNot = nullptr;
    QGroupBox* RGAlgorithm = nullptr;
    QRadioButton* AppendBtn = nullptr;
    QRadioButton* MergeBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void FillList();
    void ShowEnabled();
    void ItemChanged(QListWidgetItem* item);
    void AlgorithmChosen(int32_t algorithm);

    TMergeAppModel FModel;
    QButtonGroup* FAlgorithms = nullptr;
    bool FFilling = false;  // the list is being filled: its signals are not the user's
};
