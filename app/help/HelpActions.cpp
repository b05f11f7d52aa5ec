/*
 * Ties the Help menu's items, the F1 key and the find window's help hook to the functions that
 * open help pages and web addresses. Menu items either carry a fixed context number or work out
 * the active form's context when they are chosen. F1 in other windows arrives through an event
 * filter on the whole application, which leaves the main window's presses to its own shortcut. The
 * form owns the filter, and the menu handlers keep a plain pointer to the form.
 */
#include "app/help/HelpActions.h"

#include "app/help/HelpTopics.h"
#include "app/help/THelpLaunchers.h"
#include "app/help/WebAddresses.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/MenuItemHandler.h"
#include "editor/search/TFindReplaceWnd.h"
#include "resources/NotAvailable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

constexpr int32_t MainWindowHelp = 1;

struct TTopicItem {
    const char* name;
    int32_t context;
};
constexpr TTopicItem TopicItems[] = {{"HelpContents", 0}, {"HelpMenu", 2}, {"HelpKeyboard", 3},
                                     {"HelpToolbar", 4},  {"HelpFAQ", 6},  {"HelpTips", 8}};

// F1 pressed in a dialog or tool window, where the main window's shortcut
// does not reach, shows that window's topic.
class THelpKey : public QObject {
public:
    explicit THelpKey(TMainForm& form) : QObject(&form), FForm(&form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application also sees events of objects that are not widgets, so this
        // test must come before the cast to QWidget below.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        // The press goes to the focused child widget, while the topic belongs to its top-level
        // window.
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window == FForm.data())
            return false;
        // A window without a context gives 0, which shows the contents page. Returning true ends
        // the event here; otherwise Qt could offer an ignored press to the parent widgets, and
        // each would pass this filter again.
        const int32_t context = HelpContextOf(window);
        RunReporting([context] { ShowHelpContext(context); });
        return true;
    }

private:
    QPointer<TMainForm> FForm;
};

// An empty launcher stands for a dialog that comes with later work.
void WithLauncher(const std::function<void(QWidget*)>& launcher, TMainForm& form)
{
    if (launcher)
        launcher(&form);
    else
        SayNotAvailable();
}

}  // namespace

void WireHelpActions(TMainForm& form)
{
    form.setProperty("HelpContext", MainWindowHelp);
    TMainForm* owner = &form;
    OnMenuItem(form, "HelpContext", [owner] { ShowHelpContext(ActiveFormHelpContext(*owner)); });
    for (const TTopicItem& item : TopicItems) {
        // Each handler captures its own copy of the number, so nothing refers to the loop's
        // variables afterwards.
        const int32_t context = item.context;
        OnMenuItem(form, item.name, [context] { ShowHelpContext(context); });
    }
    OnMenuItem(form, "MIHelpUserForum", [] { OpenWebAddress(ForumAddress()); });
    OnMenuItem(form, "HelpHomepage", [] { OpenWebAddress(HomepageAddress()); });
    OnMenuItem(form, "HelpInternetUpdate", [owner] { WithLauncher(HelpLaunchers().InternetUpdate, *owner); });
    OnMenuItem(form, "HelpAbout", [owner] { WithLauncher(HelpLaunchers().About, *owner); });
    qApp->installEventFilter(new THelpKey(form));
    FindWindowHooks().ShowHelp = [](int32_t context) { ShowHelpContext(context); };
}
