#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

// The "Associated" tab of the document format dialog: only its controls,
// laid out. What they show and write is TAssociatedTabPresenter's.
class TAssociatedTab : public QWidget {
    Q_OBJECT
public:
    explicit TAssociatedTab(QWidget* parent);

    QButtonGroup* RGSyncStrictness = nullptr;  // ids 0..2
    QCheckBox* BSyncMaster = nullptr;
    QComboBox* CBVertSyncMode = nullptr;
    QCheckBox* BExpandInternal = nullptr;
    QCheckBox* BExemptFromAlign = nullptr;
    QCheckBox* BSharedPageLines = nullptr;
    QCheckBox* BSharedChapterLines = nullptr;
    QCheckBox* BPropagateChanges = nullptr;

    QGroupBox* GBMaster = nullptr;
    QListWidget* LBCombineFiles = nullptr;
    QPushButton* BCombineFilesAdd = nullptr;
    QPushButton* BFilesCombineUp = nullptr;
    QPushButton* BBFilesCombineDown = nullptr;
    QPushButton* BCombineFilesDelete = nullptr;
    QComboBox* CombineType = nullptr;  // item data: the layout code
    QComboBox* CombineSync = nullptr;
    QCheckBox* BOpenCombFiles = nullptr;
    QCheckBox* BFloatingHeader = nullptr;
    QCheckBox* BRestartPageLine = nullptr;
    QWidget* PFloating = nullptr;  // the floating-notes panel
    QComboBox* CBFloatDirection = nullptr;
    QCheckBox* BBalancedFloatingNotes = nullptr;

private:
    QWidget* MakeDocumentBox();
    QWidget* MakeMasterBox();
    QWidget* MakeFilesRow(QWidget* parent);
    QWidget* MakeFloatingPanel(QWidget* parent);
};
