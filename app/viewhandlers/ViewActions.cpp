#include "app/viewhandlers/ViewActions.h"

#include "app/mainwindow/ChildGeometry.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/viewhandlers/FullSize.h"
#include "app/mainwindow/MenuItemHandler.h"
#include "app/viewhandlers/TViewCommands.h"
#include "app/viewhandlers/TileGeometry.h"
#include "core/TPreferences.h"
#include "document/TDateien.h"
#include "editor/ruler/TLineal.h"
#include "editor/window/TCommandTarget.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int32_t ZoomValue = 40980;  // lParam: the zoom in percent

struct TZoomItem {
    const char* name;
    int32_t percent;
};
constexpr TZoomItem ZoomItems[] = {{"Zoom50", 50}, {"Zoom100", 100}, {"Zoom150", 150}, {"Zoom200", 200}};

struct TSizeItem {
    const char* name;
    int width, height;
};
constexpr TSizeItem SizeItems[] = {{"MIWindowsSize1024x768", 1024, 768}, {"MIWindowsSize800x600", 800, 600}};

constexpr const char* FitItems[] = {"WindowsFitAll1", "WindowsFitKeepAll", "WindowsFitVert", "WindowsFitHorz"};

QToolBar* ToolBar(TMainForm& form)
{
    return form.findChild<QToolBar*>(QStringLiteral("SpeedPanel"));
}

bool IsChecked(TMainForm& form, const char* name)
{
    const QAction* item = MenuAction(form, name);
    return item != nullptr && item->isChecked();
}

void ToolbarClick(TMainForm& form)
{
    if (QToolBar* bar = ToolBar(form))
        bar->setVisible(IsChecked(form, "WindowsToolbar"));
    ViewCommands().ScaleAll();
}

// The tool bar goes and comes back around the ruler, so that the ruler
// always lies below it.
void RulerClick(TMainForm& form)
{
    const bool ruler = IsChecked(form, "WindowsRuler");
    QToolBar* bar = ToolBar(form);
    if (ruler && bar != nullptr)
        bar->hide();
    form.Lineal()->setVisible(ruler);
    if (bar != nullptr && IsChecked(form, "WindowsToolbar"))
        bar->show();
    ViewCommands().ScaleAll();
}

void WithActive(const std::function<void(TDatei&)>& command)
{
    if (TDatei* D = Dateien().Active())
        command(*D);
}

void WithActiveMaster(const std::function<void(TDatei&)>& command)
{
    if (TDatei* D = Dateien().ActiveMaster())
        command(*D);
}

std::vector<QMdiSubWindow*> Children(TMainForm& form, bool minimized)
{
    std::vector<QMdiSubWindow*> children;
    for (QMdiSubWindow* sub : form.MdiArea()->subWindowList())
        if (sub->isVisible() && sub->isMinimized() == minimized)
            children.push_back(sub);
    return children;
}

// Ctrl+Tab goes on to the next document window and Ctrl+Shift+Tab back, as
// often as pressed, through every window; Qt's own handling toggled
// between the last two. Keys in dialogs and tool windows stay theirs. When
// a modal dialog closes, the keys come back to the main window.
class TViewActionsNextWindowKeys : public QObject {
public:
    explicit TViewActionsNextWindowKeys(TMainForm& form) : QObject(&form), FForm(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            TakeBackTheKeys(watched);
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || !key->modifiers().testFlag(Qt::ControlModifier) || key->modifiers().testFlag(Qt::AltModifier) ||
            QApplication::activeWindow() != &FForm || QApplication::activeModalWidget() != nullptr)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
            ActivateNeighbour(back ? -1 : 1);
        }
        return true;
    }

private:
    // The next shown window in the order the windows were made, round
    // again after the last: a fixed order, so that pressing on reaches all.
    void ActivateNeighbour(int step)
    {
        QMdiArea& area = *FForm.MdiArea();
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder))
            if (sub->isVisible())
                shown << sub;
        const qsizetype n = shown.size();
        if (n == 0)
            return;
        const qsizetype here = shown.indexOf(area.activeSubWindow());
        const qsizetype next = here < 0 ? 0 : (here + step + n) % n;
        area.setActiveSubWindow(shown[next]);
    }

    // Without a window manager nobody gives the main window the keyboard
    // back when a modal dialog closes: no window is active, no shortcut
    // matches, and Ctrl+Z went to the document as a control character.
    void TakeBackTheKeys(QObject* watched)
    {
        const auto* closing = qobject_cast<QWidget*>(watched);
        if (closing == nullptr || !closing->isWindow() || !closing->isModal())
            return;
        QPointer<TMainForm> form(&FForm);
        QTimer::singleShot(0, &FForm, [form] {
            if (form && form->isVisible() && QApplication::activeWindow() == nullptr &&
                QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr)
                form->activateWindow();
        });
    }

    TMainForm& FForm;
};

}  // namespace

void InstallWindowOrder(TMainForm& form)
{
    // The window that was active before comes back when the active one
    // closes (the print preview, above all).
    form.MdiArea()->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    qApp->installEventFilter(new TViewActionsNextWindowKeys(form));
}

void TileChildren(TMainForm& form)
{
    const std::vector<QMdiSubWindow*> children = Children(form, false);
    for (QMdiSubWindow* sub : children)
        if (sub->isMaximized())
            sub->showNormal();
    QRect area = form.MdiArea()->viewport()->rect();
    int iconRow = 0;  // the minimised windows keep their row at the bottom
    for (const QMdiSubWindow* icon : Children(form, true))
        iconRow = std::max(iconRow, icon->height());
    area.setBottom(area.bottom() - iconRow);
    const TTileMode mode = Preferences().TileMode == 0 ? TTileMode::Horizontal : TTileMode::Vertical;
    const std::vector<QRect> rects = TileRects(int32_t(children.size()), area, mode);
    for (size_t i = 0; i < children.size() && i < rects.size(); ++i)
        children[i]->setGeometry(rects[i]);
}

// Qt's own cascade shrinks the windows to their smallest size; these keep a
// size to work in, the top window last and so in front.
void CascadeChildren(TMainForm& form)
{
    std::vector<QMdiSubWindow*> children;
    for (QMdiSubWindow* sub : form.MdiArea()->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized())
            children.push_back(sub);
    for (QMdiSubWindow* sub : children)
        if (sub->isMaximized())
            sub->showNormal();
    const int step = form.MdiArea()->style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                     form.MdiArea()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const std::vector<QRect> rects = CascadeRects(int32_t(children.size()), form.MdiArea()->viewport()->rect(), step);
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->setGeometry(rects[i]);
        children[i]->raise();
    }
}

void ArrangeIcons(TMainForm& form)
{
    const std::vector<QMdiSubWindow*> icons = Children(form, true);
    std::vector<QSize> sizes;
    for (const QMdiSubWindow* sub : icons)
        sizes.push_back(sub->size());
    const std::vector<QRect> rects = IconRects(sizes, form.MdiArea()->viewport()->rect());
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->move(rects[i].topLeft());
}

void MinimizeAllChildren(TMainForm& form)
{
    const QList<QMdiSubWindow*> children = form.MdiArea()->subWindowList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->showMinimized();
}

void WireViewActions(TMainForm& form)
{
    TMainForm* owner = &form;
    OnMenuItem(form, "WindowsToolbar", [owner] { ToolbarClick(*owner); });
    OnMenuItem(form, "WindowsRuler", [owner] { RulerClick(*owner); });
    OnMenuItem(form, "WindowsRefresh", [] { ViewCommands().UpdateAll(); });
    for (const TZoomItem& zoom : ZoomItems) {
        const int32_t percent = zoom.percent;
        OnMenuItem(form, zoom.name, [owner, percent] { owner->PassMsg(WindowMessage::Command, ZoomValue, percent); });
    }
    for (const TSizeItem& size : SizeItems) {
        const QSize wanted(size.width, size.height);
        OnMenuItem(form, size.name, [owner, wanted] { owner->resize(wanted); });
    }
    AddFullSizeButton(form);
    OnMenuItem(form, "MIWindowsArrangeDocument", [] { WithActive([](TDatei& D) { ViewCommands().Arrange(D); }); });
    for (const char* name : FitItems) {
        const QAction* item = MenuAction(form, name);
        const int32_t typ = item != nullptr ? item->data().toInt() : 0;
        OnMenuItem(form, name, [typ] { WithActiveMaster([typ](TDatei& D) { ViewCommands().ScaleDoc(D, typ); }); });
    }
    OnMenuItem(form, "WindowsTile", [owner] { TileChildren(*owner); });
    OnMenuItem(form, "WindowsCascade", [owner] { CascadeChildren(*owner); });
    OnMenuItem(form, "WindowsArrangeIcons", [owner] { ArrangeIcons(*owner); });
    InstallWindowOrder(form);
}
