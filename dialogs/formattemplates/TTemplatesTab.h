#pragma once

#include "dialogs/formattemplates/TTemplateTabModel.h"

#include <QWidget>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TFormatDlgModel;

// The "Templates" tab of the document format dialog: the entry list, its
// parent, its format in words and the buttons that edit it. Every rule is
// the model's; the tab shows its state after each step.
class TTemplatesTab : public QWidget {
    Q_OBJECT
public:
    TTemplatesTab(QWidget* parent, TFormatDlgModel& dlg);

    TTemplateTabModel& Model() { return FModel; }
    // Rebuilds the lists keeping the position, then shows the entry.
    void RefreshTemplateTab();

    QComboBox* CBTemplate = nullptr;
    QComboBox* CBBasedOn = nullptr;
    QCheckBox* BTemplateShowAll = nullptr;
    QCheckBox* BTemplatesKeepFormats = nullptr;
    QPlainTextEdit* TemplateFormatShow = nullptr;
    QPushButton* BAdd = nullptr;
    QPushButton* BDelete = nullptr;
    QPushButton* BParagraph = nullptr;
    QPushButton* BFont = nullptr;
    QPushButton* BTabs = nullptr;
    QPushButton* BAbschnitt = nullptr;
    QPushButton* BSettings = nullptr;
    QPushButton* BOrganize = nullptr;
    QMenu* PMOrganize = nullptr;
    QAction* MIRename = nullptr;
    QAction* MICopyFrom = nullptr;
    QAction* MITemplateSpacing = nullptr;
    QAction* MIImportTemplates = nullptr;
    QAction* MIDeleteUnused = nullptr;
    QAction* MIReplaceFont = nullptr;
    QAction* MIHierarchy = nullptr;

private:
    void BuildControls();
    void BuildOrganizeMenu();
    void Connect();
    void FillLists();
    void ShowTemplateFormat();
    void ShowButtons();
    // Runs a model step, then shows the tab again.
    template <class TStep>
    void Step(TStep step);

    TTemplateTabModel FModel;
    std::vector<int32_t> FKinds;  // the kind mark of each CBTemplate item
};
