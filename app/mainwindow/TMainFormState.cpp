// The main window keeps its menus, actions and tool bar in step with the
// active child, its document and the format at its caret.
#include "app/mainwindow/FileActions.h"
#include "app/keyboard/TKeymapDlg.h"
#include "app/mainwindow/MacroActions.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/menustate/NotBuiltItems.h"
#include "app/menustate/MenuFactsOf.h"
#include "app/menustate/ShowCommandsMenu.h"
#include "app/menustate/TFormatBoxes.h"
#include "app/menustate/TFontNameBox.h"
#include "app/menustate/TFontSizeBox.h"
#include "app/menustate/TTemplateBox.h"
#include "app/menustate/TMenuState.h"
#include "app/menustate/TMenuUpdater.h"
#include "app/menustate/ToolbarFormat.h"
#include "app/startup/ShellGlobals.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "editor/formattool/TFrmExtFormat.h"
#include "editor/ControlHelpers.h"
#include "editor/FillFontFamilies.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/ruler/TLineal.h"
#include "editor/sigla/TSiglaDlg.h"
#include "editor/window/TCommandTarget.h"
#include "editor/window/TDChild.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The recent fonts live with the shell globals once the global
// initialisation made them; a window made without it keeps its own.
QStringList& RecentFontList()
{
    if (ShellGlobals().Made())
        return ShellGlobals().Macros().RecentFonts;
    static QStringList before;
    return before;
}

}  // namespace

void TMainForm::MakeFormatBoxes()
{
    TFormatBoxActions actions;
    actions.SendTemplate = [](int32_t command, const QString& name) {
        RepeatMsg().SetAndRecord(WindowMessage::Command, uint32_t(command), rm_ParaVorlage, TRepeatMsg::StrToData(name), 2);
    };
    actions.SendFont = [](const QString& name) {
        RepeatMsg().SetAndRecord(WindowMessage::Command, TFormatBoxes::FontCommand, rm_WideText, TRepeatMsg::StrToData(name), 2);
    };
    actions.SendSize = [this](int32_t tenths) { PassAllMsg(WindowMessage::Command, TFormatBoxes::SizeCommand, tenths); };
    actions.FocusDocument = [this] { SetInputFocus(); };
    FSpeedPanel->addSeparator();
    FFormatBoxes = std::make_unique<TFormatBoxes>(*FSpeedPanel, RecentFontList(), std::move(actions));
    FFormatBoxes->SetPopupMenus(findChild<QMenu*>(QStringLiteral("PMParaVorl")), findChild<QMenu*>(QStringLiteral("PMFontVorl")));
    FillFontNames();
    TFormatBoxes* boxes = FFormatBoxes.get();
    const struct {
        const char* action;
        QWidget* box;
    } dropDowns[] = {
        {"AParagraphTemplate", boxes->ParaTemplates()},
        {"FontName", boxes->FontNames()},
        {"FontSize", boxes->FontSizes()},
    };
    for (const auto& d : dropDowns)
        if (QAction* action = MenuAction(*this, d.action))
            connect(action, &QAction::triggered, this, [this, boxes, box = d.box] {
                if (FSpeedPanel->isVisible())
                    boxes->DropDown(box);
            });
}

// Every menu brings the items in line as it opens (the menu bar's menus,
// their submenus and the pop-up menus alike), as does a change of the
// active child and of the clipboard; the items' keys act on that state.
void TMainForm::ConnectMenuUpdates()
{
    FMenuUpdater = std::make_unique<TMenuUpdater>(*this);
    WireShowCommandsMenu(*this, FShowCommands, [this] { ApplyShowCommands(); });
    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuItems(menu); });
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(nullptr); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateMenuItems(nullptr); });
    UpdateMenuItems(nullptr);
}

void TMainForm::UpdateMenuItems(QObject* sender)
{
    if (!FMenuUpdater)
        return;
    ShowRecentFiles(*this);
    FMenuUpdater->Apply(TMenuState::Evaluate(MenuFactsOf(ActiveMDIChild()), CurrentMenuEnvironment()));
    GreyNotBuiltItems(*FMenuUpdater);
    ShowViewButtons();
    UpdateMacro(*this);
    if (auto* menu = qobject_cast<QMenu*>(sender); menu != nullptr && IsPopupMenu(*menu))
        HideDisabledMenuItems(menu);
}

// The window-mode button and the nonprinting-characters button follow
// their menu items, which UpdateMenuItems has set.
void TMainForm::ShowViewButtons()
{
    QAction* madeUp = MenuAction(*this, "OptionsMadeUpMode");
    QAction* controlChars = MenuAction(*this, "OptionsShowControlChars");
    if (auto* mode = FSpeedPanel->findChild<QToolButton*>(QStringLiteral("SBWindowMode")); mode && madeUp)
        mode->setChecked(madeUp->isChecked());
    if (auto* chars = FSpeedPanel->findChild<QToolButton*>(QStringLiteral("TBShowControlChars")); chars && controlChars) {
        chars->setCheckable(true);
        chars->setChecked(controlChars->isChecked());
    }
}

void TMainForm::UpdateToolbar(TDatei* D, bool forceSigla)
{
    FFormatBoxes->UpdateToolbar(D);
    if (TSiglaDlg* sigla = TSiglaDlg::Current())
        sigla->NeueSiglen(D != nullptr ? D->Format.get() : nullptr, forceSigla);
    if (D != nullptr)
        UpdateMenuItems(nullptr);  // the view-mode items and buttons follow the active window
}

void TMainForm::UpdateToolbarFormat(const std::optional<QString>& paraVorlage,
                                    const std::optional<QString>& fontVorlage, const TAbsatz* A, const TSchrift* S,
                                    QWidget* Ch)
{
    FFormatBoxes->UpdateToolbarFormat(paraVorlage, fontVorlage, ToolbarFormatOf(A, S),
                                      [this](int32_t id) -> QAbstractButton* { return FormatButton(id); });
    if (TFrmExtFormat* tool = TFrmExtFormat::Instance()) {
        tool->SetSchrift(S);
        tool->SetAbsatz(A != nullptr ? &A->A[0] : nullptr);
    }
    if (TKeymapDlg* map = KeymapDlg(); map != nullptr && S != nullptr)
        map->SetFontName(S->SchriftFontName());
    auto* child = dynamic_cast<TDChild*>(Ch);
    if (child != nullptr && FLineal != nullptr) {
        FLineal->SetChild(child);
        FLineal->SetAbsatz(A != nullptr ? &A->A[0] : nullptr);
    }
}

void TMainForm::FillFontNames()
{
    QStringList families;
    FillFontFamilies(families);
    FFormatBoxes->FillFontNames(families);
}

void TMainForm::SelectRecentFont(const QString& name)
{
    FFormatBoxes->SelectRecentFont(name);
}

void TMainForm::ApplyShowCommands()
{
    ShowShowCommandsItems(*this, FShowCommands);
    FShowCommands.ApplyTo(TAppContext::Current().Global<TLayoutPreferences>());
    Dateien().UpdateAll();
}
