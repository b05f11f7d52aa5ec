#include "app/mainwindow/MainMenus.h"
#include "app/menustate/ShownShortCut.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Takes every shortcut event before its action runs, and the keys nobody
// took before they reach a widget: pressing a key only shows who owns it.
class TShortcutOwnersCatcher : public QObject {
public:
    struct TCaught {
        QString owner;
        bool ambiguous;
    };

    void Watch(QObject& owner) { owner.installEventFilter(this); }
    std::vector<TCaught> Press(QWidget& focus, const QKeySequence& keys)
    {
        FCaught.clear();
        FSwallowKeys = true;
        const QKeyCombination combination = keys[0];
        QTest::keyClick(&focus, combination.key(), combination.keyboardModifiers());
        FSwallowKeys = false;
        return FCaught;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            FCaught.push_back({watched->objectName(), static_cast<QShortcutEvent*>(event)->isAmbiguous()});
            return true;
        }
        return FSwallowKeys && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease);
    }

private:
    std::vector<TCaught> FCaught;
    bool FSwallowKeys = false;
};

class ShortcutOwners : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        FStart = std::make_unique<TWindowedStart>();
        const QString sample = FStart->Context().TempFolder() + QStringLiteral("/Sample.qrx");
        ASSERT_TRUE(QFile::copy(SamplePath(), sample));
        QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
        TDatei* D = Dateien().Get(sample, true, nullptr);
        ASSERT_NE(D, nullptr);
        FText = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
        ASSERT_NE(FText, nullptr);
        Form().show();
        Form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
        Form().ActivateMDIChild(FText);
        FText->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        while (Dateien().Count() > 0)
            Dateien().Datei(0)->CloseWithoutSaving();
        FStart.reset();
    }
    TMainForm& Form() { return FStart->Form(); }

    // Every action of the main window and of its document windows, the
    // sub-windows' own menus included, and every shortcut object.
    std::vector<QObject*> Owners()
    {
        std::vector<QObject*> owners;
        for (QAction* action : Form().findChildren<QAction*>())
            owners.push_back(action);
        for (QShortcut* shortcut : Form().findChildren<QShortcut*>())
            owners.push_back(shortcut);
        return owners;
    }

    static QList<QKeySequence> KeysOf(QObject* owner)
    {
        if (auto* action = qobject_cast<QAction*>(owner)) {
            QList<QKeySequence> keys = action->shortcuts();
            if (const QKeySequence shown = ShownShortCut(*action); !shown.isEmpty() && !keys.contains(shown))
                keys << shown;
            return keys;
        }
        if (auto* shortcut = qobject_cast<QShortcut*>(owner))
            return shortcut->keys();
        return {};
    }

    std::set<QKeySequence> AllKeys()
    {
        std::set<QKeySequence> keys;
        for (QObject* owner : Owners())
            for (const QKeySequence& k : KeysOf(owner))
                if (k.count() == 1)
                    keys.insert(k);
        return keys;
    }

    // Presses every key where the focus is and lists each key that Qt found
    // held twice (it then runs neither command).
    QStringList AmbiguousKeys(QWidget& focus)
    {
        TShortcutOwnersCatcher catcher;
        for (QObject* owner : Owners())
            catcher.Watch(*owner);
        qApp->installEventFilter(&catcher);
        QStringList ambiguous;
        for (const QKeySequence& keys : AllKeys()) {
            QStringList owners;
            bool twice = false;
            for (const auto& caught : catcher.Press(focus, keys)) {
                owners << caught.owner;
                twice = twice || caught.ambiguous;
            }
            if (twice)
                ambiguous << keys.toString() + QStringLiteral(": ") + owners.join(u' ');
        }
        qApp->removeEventFilter(&catcher);
        return ambiguous;
    }

    std::unique_ptr<TWindowedStart> FStart;
    TDChild* FText = nullptr;
};

// Where a key of an action is live: through the widgets it is added to, and
// for a menu item through those of its menu's own entry; an item of a
// pop-up menu that nothing shows as an entry makes no key live.
struct TLiveKey {
    const QObject* holder;
    QString owner;
    QWidget* window;  // none: the whole application
    QWidget* widget;  // for keys limited to a widget (and its children)
    Qt::ShortcutContext context;
};

void CollectLiveWidgets(const QAction* action, std::set<QWidget*>& widgets, int depth = 0)
{
    for (QObject* object : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(object)) {
            if (depth < 8)
                CollectLiveWidgets(menu->menuAction(), widgets, depth + 1);
        } else if (auto* widget = qobject_cast<QWidget*>(object)) {
            widgets.insert(widget);
        }
    }
}

bool LiveKeysClash(const TLiveKey& a, const TLiveKey& b)
{
    if (a.window != nullptr && b.window != nullptr && a.window != b.window)
        return false;
    const auto limited = [](const TLiveKey& k) {
        return k.context == Qt::WidgetShortcut || k.context == Qt::WidgetWithChildrenShortcut;
    };
    if (!limited(a) || !limited(b))
        return true;
    const auto covers = [](const TLiveKey& k, const QWidget* w) {
        return k.widget == w || (k.context == Qt::WidgetWithChildrenShortcut && k.widget->isAncestorOf(w));
    };
    return covers(a, b.widget) || covers(b, a.widget);
}

// Each key of the main window and of a document window is held by one
// action at a time: the list of every action with a live key has no key
// twice in one context.
TEST_F(ShortcutOwners, NoKeyHeldTwiceInOneContext)
{
    std::map<QString, std::vector<TLiveKey>> live;
    for (QObject* owner : Owners()) {
        if (auto* action = qobject_cast<QAction*>(owner)) {
            std::set<QWidget*> widgets;
            CollectLiveWidgets(action, widgets);
            for (const QKeySequence& k : action->shortcuts())
                for (QWidget* w : widgets) {
                    QWidget* window = action->shortcutContext() == Qt::ApplicationShortcut ? nullptr : w->window();
                    live[k.toString()].push_back({action, action->objectName(), window, w, action->shortcutContext()});
                }
        } else if (auto* shortcut = qobject_cast<QShortcut*>(owner)) {
            auto* w = qobject_cast<QWidget*>(shortcut->parent());
            for (const QKeySequence& k : shortcut->keys())
                if (w != nullptr)
                    live[k.toString()].push_back({shortcut, shortcut->objectName(), w->window(), w, shortcut->context()});
        }
    }
    ASSERT_FALSE(live.empty());
    for (const auto& [keys, holders] : live)
        for (size_t i = 0; i < holders.size(); ++i)
            for (size_t j = i + 1; j < holders.size(); ++j)
                if (holders[i].holder != holders[j].holder)  // one holder is one entry, however it is reached
                    EXPECT_FALSE(LiveKeysClash(holders[i], holders[j]))
                        << keys.toStdString() << ": " << holders[i].owner.toStdString() << " and "
                        << holders[j].owner.toStdString();
}

// Qt told "Ambiguous shortcut overload: Ctrl+Z" and undid nothing when the
// menu bar had the focus, as it has after a menu or a dialog opened from the
// keyboard closes: the Edit menu's item held the key for its widget.
TEST_F(ShortcutOwners, EveryKeyReachesOneActionWhereverTheFocusIs)
{
    ASSERT_TRUE(FText->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == FText);
    EXPECT_EQ(AmbiguousKeys(*QApplication::focusWidget()), QStringList());

    QMenuBar* bar = Form().menuBar();
    bar->setFocusPolicy(Qt::StrongFocus);  // as the keyboard mode of the menu bar does
    bar->setFocus(Qt::MenuBarFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(AmbiguousKeys(*bar), QStringList());
}

TEST_F(ShortcutOwners, EditItemsShowTheKeysTheHiddenMenuHolds)
{
    struct { const char* item; const char* keys; } cases[] = {
        {"MIEditUndo", "Ctrl+Z"}, {"MIEditCopy", "Ctrl+C"}, {"CPEditUndo", "Ctrl+Z"}, {"CPApparatusreference", "F5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const QAction* item = MenuAction(Form(), c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_EQ(ShownShortCut(*item), QKeySequence(QLatin1String(c.keys)));
    }
}

}  // namespace
