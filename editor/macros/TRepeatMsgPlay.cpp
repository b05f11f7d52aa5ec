// Playing a macro: passes, loop blocks, Esc, and one undo step per document.
#include "document/MacroDateien.h"
#include "document/text/store/TUndo.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TMacroState.h"
#include "editor/macros/TRepeatMsg.h"
#include "platform/Errors.h"
#include "platform/FormattedMessages.h"
#include "platform/TEventPump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <exception>

namespace {

constexpr int32_t MacroStoppedText = 5379;

// While the player lets pending events through between passes: paints and
// the rest go on, the user's keys and clicks are dropped, and an Esc press
// is noted.
class TPlayEventFilter : public QObject {
public:
    bool EscSeen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                EscSeen = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// Handles what is pending; true when the user pressed Esc meanwhile.
bool PumpSawEscape()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        CurrentEventPump().ProcessEvents();
        return false;
    }
    TPlayEventFilter filter;
    app->installEventFilter(&filter);
    try {
        CurrentEventPump().ProcessEvents();
    } catch (...) {
        app->removeEventFilter(&filter);
        throw;
    }
    app->removeEventFilter(&filter);
    return filter.EscSeen;
}

// The outermost play: MacroPlaying on, the documents' steps deferred; at its
// end, also on failure, one step "Macro" in each document it changed.
class TOutermostPlay {
public:
    TOutermostPlay() : FOutermost(!MacroDateienExist())
    {
        if (!FOutermost)
            return;
        BeginMacroDateien();
        MacroPlaying() = true;
    }
    ~TOutermostPlay()
    {
        if (!FOutermost)
            return;
        MacroPlaying() = false;
        EndMacroDateien();
    }
    TOutermostPlay(const TOutermostPlay&) = delete;
    TOutermostPlay& operator=(const TOutermostPlay&) = delete;

private:
    bool FOutermost;
};

}  // namespace

bool TRepeatMsg::Play(int32_t Nr)
{
    if (FMsgs.empty())
        return true;
    // A copy: a played command may load or clear this macro.
    TMsgList msgs;
    msgs.reserve(FMsgs.size());
    for (const auto& M : FMsgs)
        msgs.push_back(M->Clone());
    bool escSeen = false;
    {
        TOutermostPlay play;
        PlayRange(msgs, 0, msgs.size(), Nr, escSeen);
    }
    return !escSeen;
}

// A message that fails ends the play; the failure names the message, so
// that the person learns where the macro stopped and why. A silent abort
// has been told already.
void TRepeatMsg::PlayMessage(const TMacroMsg& M, size_t index)
{
    try {
        M.DoRepeat(0);
    } catch (const ESilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw EQrxError(FmtLoadStr(MacroStoppedText, {QString::number(index + 1), M.Caption(),
                                                      QString::fromUtf8(e.what())})
                            .toStdString());
    }
}

size_t TRepeatMsg::EndOfLoop(const TMsgList& msgs, size_t start, size_t end)
{
    for (size_t i = start; i < end; ++i)
        if (msgs[i]->PopLoop())
            return i;
    return end;
}

// Loop blocks do not nest: a START LOOP inside a block pairs with the first
// END LOOP after it, which also ends the outer block.
void TRepeatMsg::PlayRange(const TMsgList& msgs, size_t start, size_t end, int32_t count, bool& escSeen)
{
    TMacroState& state = MacroState();
    state.MacroStop = false;
    for (int32_t pass = 0; (count == 0 || pass < count) && !state.MacroStop && !escSeen; ++pass) {
        if (PumpSawEscape()) {
            escSeen = true;
            break;
        }
        for (size_t i = start; i < end && !state.MacroStop && !escSeen; ++i) {
            const TMacroMsg& M = *msgs[i];
            if (M.PushLoop()) {
                const size_t blockEnd = EndOfLoop(msgs, i + 1, end);
                PlayRange(msgs, i + 1, blockEnd, 0, escSeen);
                i = blockEnd;
            } else if (!M.PopLoop()) {
                PlayMessage(M, i);
            }
        }
    }
    state.MacroStop = false;
}
