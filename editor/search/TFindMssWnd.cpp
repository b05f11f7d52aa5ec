/*
 * Edits the stored witness search in three text fields and starts it in a document window.
 * UpdateRd carries the fields into the record and MyUpdate carries the record back, so calling
 * them in that order replaces what was typed with its parsed form. The record outlives the window,
 * which therefore opens with the last search. Key presses in the fields pass through eventFilter
 * before the fields see them.
 */
#include "editor/search/TFindMssWnd.h"

#include "core/search/FindReplData.h"
#include "core/text/LegacyCodePage.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TMacroMsg.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/search/TFindReplaceWnd.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr int32_t FindMssAgainCommand = 41054;
constexpr uint32_t FindOptionMss = 10;  // the find option that carries the witness search
constexpr int MssFieldLines = 2;

QPlainTextEdit* MakeMssField(QWidget* parent, const QString& title, QVBoxLayout* into)
{
    auto* group = new QGroupBox(title, parent);
    auto* field = new QPlainTextEdit(group);
    field->setTabChangesFocus(true);
    const QFontMetrics metrics(field->font());
    // Room for two lines plus frame and margin: with a line spacing of 15 and a frame of 1 the
    // height is 2 * 15 + 2 * 1 + 8 = 40.
    field->setFixedHeight(metrics.lineSpacing() * MssFieldLines + 2 * field->frameWidth() + 8);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(field);
    into->addWidget(group);
    return field;
}

// A field's text in one line: a pasted line break separates as a blank.
QByteArray MssFieldText(const QPlainTextEdit& field)
{
    QString text = field.toPlainText();
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    return ToLegacyCodePage(text);
}

// The document window that searches: the active one, also while this
// window has the focus.
TDChild* MssSearchWindow()
{
    TWindowHost* host = TWindowHost::Current();
    if (host == nullptr)
        return nullptr;
    if (TDChild* child = host->ActiveDChild())
        return child;
    // The MDI area still knows its current subwindow when no document window is reported as
    // active. The cast gives null if that subwindow holds another kind of widget.
    QMdiArea* area = host->MdiArea();
    QMdiSubWindow* current = area != nullptr ? area->currentSubWindow() : nullptr;
    return current != nullptr ? dynamic_cast<TDChild*>(current->widget()) : nullptr;
}

}  // namespace

QPointer<TFindMssWnd>& FindMssWnd()
{
    // The guarded pointer becomes null by itself when the window is destroyed, so callers need
    // only test it for null.
    static QPointer<TFindMssWnd> window;
    return window;
}

TFindMssWnd::TFindMssWnd(QWidget* AOwner) : TOtherWindow(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Find Manuscripts"));
    // The hook is optional and has to be tested before the call.
    if (FindWindowHooks().SetSearchUntil)
        FindWindowHooks().SetSearchUntil();
    FindMssWnd() = this;
    BuildControls();
    MyUpdate();
    // With the old lists selected, the first key typed in a field replaces its content.
    FindMss->selectAll();
    FindNotMss->selectAll();
}

TFindMssWnd::~TFindMssWnd() = default;

void TFindMssWnd::BuildControls()
{
    auto* main = new QVBoxLayout(this);
    FindMss = MakeMssField(this, tr("Find &Manuscripts"), main);
    FindNotMss = MakeMssField(this, tr("Where &Not"), main);
    MRules = MakeMssField(this, tr("&Rules"), main);
    FindMss->setObjectName(QStringLiteral("FindMss"));
    FindNotMss->setObjectName(QStringLiteral("FindNotMss"));
    MRules->setObjectName(QStringLiteral("MRules"));
    // Without the filter a plain text edit would take Enter as a line break, and the default
    // button would not get it.
    for (QPlainTextEdit* field : {FindMss, FindNotMss, MRules})
        field->installEventFilter(this);

    BFindNext = new QPushButton(tr("&Find Next"), this);
    BFindNext->setDefault(true);
    BExchange = new QPushButton(tr("&Switch"), this);
    Cancel = new QPushButton(tr("Cancel"), this);
    Help = new QPushButton(tr("Help"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BFindNext, BExchange, Cancel, Help})
        buttons->addWidget(b);
    main->addLayout(buttons);

    connect(BFindNext, &QPushButton::clicked, this, [this] { BFindNextClick(); });
    connect(BExchange, &QPushButton::clicked, this, [this] { BExchangeClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(Help, &QPushButton::clicked, this, [] {
        if (FindWindowHooks().ShowHelp)
            FindWindowHooks().ShowHelp(0);
    });
}

void TFindMssWnd::UpdateRd()
{
    TFindMssData& data = FindMssData();
    // The parser gets bytes of the legacy code page, not Unicode text; MyUpdate converts the rules
    // back the same way.
    ParseMsList(MssFieldText(*FindMss), data.Present);
    ParseMsList(MssFieldText(*FindNotMss), data.Absent);
    data.Rules = MssFieldText(*MRules);
}

void TFindMssWnd::MyUpdate()
{
    const TFindMssData& data = FindMssData();
    FindMss->setPlainText(MsArrayToText(data.Present));
    FindNotMss->setPlainText(MsArrayToText(data.Absent));
    MRules->setPlainText(FromLegacyCodePage(data.Rules));
}

void TFindMssWnd::RecordSearch()
{
    TRepeatMsg& recorder = RepeatMsg();
    if (!recorder.IsRecording())
        return;
    const TFindMssData& data = FindMssData();
    // The three parts travel in one message. The recorder is given the address of a local, which
    // is valid only during the call.
    const TMacroMss mss{data.Present, data.Absent, data.Rules};
    recorder.RecordItem(MacroIds::MsgFindOption, FindOptionMss, rm_Mss, &mss);
}

void TFindMssWnd::BFindNextClick()
{
    // The fields must be read before MyUpdate rewrites them, or the typed text would be lost.
    // Recording comes after both, so the macro gets the parsed lists. Without a document window
    // the search is still stored and recorded.
    UpdateRd();
    MyUpdate();
    RecordSearch();
    if (TDChild* child = MssSearchWindow())
        child->PerformCommand(FindMssAgainCommand, 0);
}

void TFindMssWnd::BExchangeClick()
{
    // Reading the fields first keeps text that was typed but not yet searched. Present A, B and
    // absent C become present C and absent A, B; the rules stay as they are.
    UpdateRd();
    TFindMssData& data = FindMssData();
    std::swap(data.Present, data.Absent);
    MyUpdate();
}

bool TFindMssWnd::event(QEvent* e)
{
    // Leaving the window ends the limit to the selection.
    if (e->type() == QEvent::WindowDeactivate && FindWindowHooks().ClearSearchUntil)
        FindWindowHooks().ClearSearchUntil();
    return TOtherWindow::event(e);
}

void TFindMssWnd::closeEvent(QCloseEvent* e)
{
    // With WA_DeleteOnClose the object is deleted only later, from the event loop. Clearing the
    // pointer now keeps ShowFindMssWnd from bringing up a window that is about to go.
    if (FindMssWnd() == this)
        FindMssWnd() = nullptr;
    TOtherWindow::closeEvent(e);
}

bool TFindMssWnd::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched) != nullptr) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Going through the button takes the same path as a mouse click. Returning true keeps
            // the key from the field.
            BFindNext->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return TOtherWindow::eventFilter(watched, e);
}

QWidget* ShowFindMssWnd(QWidget* Owner)
{
    // An open window is reused and Owner then has no effect. A new one enters itself in FindMssWnd
    // from its constructor, so nothing is stored here.
    TFindMssWnd* window = FindMssWnd();
    if (window == nullptr)
        window = new TFindMssWnd(Owner);
    window->show();
    window->raise();
    window->activateWindow();
    window->FindMss->setFocus();
    return window;
}
