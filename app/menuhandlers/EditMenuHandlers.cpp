#include "app/menuhandlers/EditMenuHandlers.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/MenuCommandRunner.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "app/menuhandlers/TMenuWindows.h"
#include "core/TPreferences.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

constexpr int32_t EditMenuCmUndo = 24325;

struct TEditMenuHandlersDocumentItem {
    const char* name;
    TDocumentRoutine routine;
};

const TEditMenuHandlersDocumentItem EditMenuHandlersActiveDocumentItems[] = {
    {"EditSolveSigla", &TMenuDocumentRoutines::M_SiglaAufloesen},
    {"EditBuildSigla", &TMenuDocumentRoutines::M_SiglaBilden},
    {"EditBuildSiglaSingle", &TMenuDocumentRoutines::M_SiglaEinzeln},
    {"EditRefreshSigla", &TMenuDocumentRoutines::M_SiglaRefresh},
    {"InsertFile", &TMenuDocumentRoutines::M_InsertFile},
    {"OptionsSigla", &TMenuDocumentRoutines::M_Sigla},
    {"OptionsImportSigla", &TMenuDocumentRoutines::M_ImportSigla},
    {"FindDeleteMss", &TMenuDocumentRoutines::M_DeleteMss},
};

const char* const SearchScopeItems[] = {"SearchWithinWindow", "SearchWithinDocument", "SearchWithinAssociated",
                                        "SearchWithinAll"};

QToolButton* UndoButton(TMainForm& form)
{
    for (QToolButton* button : form.findChildren<QToolButton*>())
        if (button->property("commandId").toInt() == EditMenuCmUndo)
            return button;
    return nullptr;
}

// The list button stands right of the undo button; a press opens the list
// at once, as the list follows the held mouse button.
void AddUndoListButton(TMainForm& form, const std::shared_ptr<TEditMenuCommands>& commands)
{
    QToolButton* undo = UndoButton(form);
    auto* bar = undo != nullptr ? qobject_cast<QToolBar*>(undo->parentWidget()) : nullptr;
    if (bar == nullptr)
        return;
    undo->setObjectName(QStringLiteral("TBUndo1"));
    const QList<QAction*> actions = bar->actions();
    QAction* after = nullptr;
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (bar->widgetForAction(actions[i]) == undo)
            after = actions[i + 1];
    auto* list = new QToolButton(bar);
    list->setObjectName(QStringLiteral("TBUndo2"));
    list->setText(QStringLiteral("\u25BE"));
    list->setToolTip(QStringLiteral("Undo/Redo list... (Ctrl+U)"));
    QObject::connect(list, &QToolButton::pressed, &form, [commands] { commands->UndoList(false); });
    if (after != nullptr)
        bar->insertWidget(after, list);
    else
        bar->addWidget(list);
}

}  // namespace

void TEditMenuCommands::ToggleCopyPasteWithNotes()
{
    bool& withNotes = Preferences().CopyPasteWithNotes;
    withNotes = !withNotes;
    CheckMenuItem(FForm, "MIEditWithNotes", withNotes);
}

void TEditMenuCommands::UndoList(bool modal)
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    TDatei* D = routines.Active();
    if (D == nullptr || !routines.CanUndoOrRedo(*D)) {
        TAppContext::Current().UI().Beep();
        return;
    }
    QToolButton* undo = UndoButton(FForm);
    const QPoint below = undo != nullptr ? undo->mapToGlobal(QPoint(0, undo->height())) : FForm.mapToGlobal(QPoint());
    RunReporting([&] { MenuWindows().UndoList(&FForm, below, *D, modal); });
}

void TEditMenuCommands::FindWitnesses()
{
    RememberToolWindow(FForm, MenuWindows().FindWitnesses(&FForm));
}

void TEditMenuCommands::SetSearchWithin(QAction& item)
{
    Preferences().SearchWithin = item.data().toInt();
    item.setCheckable(true);
    item.setChecked(true);
}

void WireEditMenuHandlers(TMainForm& form)
{
    auto commands = std::make_shared<TEditMenuCommands>(form);
    OnMenuItem(form, "MIEditWithNotes", [commands] { commands->ToggleCopyPasteWithNotes(); });
    OnMenuItem(form, "MIUndoRedo", [commands] { commands->UndoList(true); });
    OnMenuItem(form, "FindFindMss", [commands] { commands->FindWitnesses(); });
    for (const char* name : SearchScopeItems)
        if (QAction* item = MenuAction(form, name))
            OnMenuItem(form, name, [commands, item] { commands->SetSearchWithin(*item); });
    for (const TEditMenuHandlersDocumentItem& item : EditMenuHandlersActiveDocumentItems)
        OnMenuItem(form, item.name, [routine = item.routine] { OnActiveDocument(routine); });
    AddUndoListButton(form, commands);
}
