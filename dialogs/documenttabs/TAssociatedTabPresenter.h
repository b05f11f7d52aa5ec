#pragma once

#include <QObject>
#include <QString>

class TAssociatedTab;
class TFormatDlgModel;

// What the "Associated" tab shows of the working copy and what OK writes
// back: the synchronisation of this document and, for a master, its
// associated documents and their page layout. The master group is enabled
// only while the list holds a document ("&Add" always); the layout's own
// controls follow
// the chosen layout. Check states of disabled boxes are written all the
// same.
class TAssociatedTabPresenter {
public:
    TAssociatedTabPresenter(TAssociatedTab& tab, TFormatDlgModel& model);

    void Fill();
    // The association option bits are rebuilt from the boxes; the switch
    // of facing pages, set by the Page tab before, is kept.
    void Read();

    // Adds a chosen document, relative to this one, unless it is this
    // document or listed already (letter case ignored); true when added.
    bool AddFile(const QString& path);
    void BCombineFilesAddClick();
    void BFilesCombineUpClick();
    void BBFilesCombineDownClick();
    void BCombineFilesDeleteClick();
    void CombineTypeChange();
    void BSharedPageLinesClick();
    void BSharedChapterLinesClick();
    void BRestartPageLineClick();

private:
    void Connect();
    void FillDocumentSettings();
    void FillMasterSettings();
    void UpdateMasterGroup();
    void MoveSelected(int by);
    QString OwnPath() const;
    int VertSyncModeIndex() const;

    TAssociatedTab& FTab;
    TFormatDlgModel& FModel;
    bool FFilling = false;  // the boxes' couplings wait until filled
    bool FMaster = false;   // the list holds a document: the master group is enabled
    QObject FConnections;  // the handlers' connections end with the presenter
};
