/*
 * Answers JSON frames that run macro lines or use one shared text item. Answer picks the action
 * from the frame's kind and turns bad input and exceptions alike into a refusal with a reason. The
 * text lives in the application context, so what a poke leaves there stays until a later request
 * reads it. A poke may also put an answer in place of its own question.
 */
#include "app/macromenu/TQRXMacroServer.h"

#include "app/startup/InstanceChannel.h"
#include "core/search/FindReplData.h"
#include "core/search/TFindReplData.h"
#include "editor/macros/TMacroMsg.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QJsonArray>

namespace {

constexpr uint32_t QRXMacroServerSelectionOption = 8;  // find-data option: the selection to the info item

struct TQRXInfoItem {
    QString Text = QStringLiteral("--");
};

QJsonObject QRXMacroServerRefusal(const QString& why)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), why}};
}

}  // namespace

// Hands out a reference, so assigning to the result changes the item itself.
QString& QRXInfoText()
{
    return TAppContext::Current().Global<TQRXInfoItem>().Text;
}

QJsonObject TQRXMacroServer::Answer(const QJsonObject& message)
{
    const QString kind = message.value(QStringLiteral("kind")).toString();
    const QJsonObject done{{QStringLiteral("ok"), true}};
    try {
        if (kind == QLatin1String("execute")) {
            const QJsonValue lines = message.value(QStringLiteral("lines"));
            if (!lines.isArray())
                return QRXMacroServerRefusal(QStringLiteral("no lines"));
            if (lines.toArray().size() > MaxExecuteLines)
                return QRXMacroServerRefusal(QStringLiteral("too many lines"));
            // All lines are gathered before any runs: a bad last line refuses the frame with
            // nothing executed.
            QStringList texts;
            for (const QJsonValue& line : lines.toArray()) {
                if (!line.isString())
                    return QRXMacroServerRefusal(QStringLiteral("a line that is no text"));
                texts << line.toString();
            }
            QRXMacroExecuteMacro(texts);
            return done;
        }
        // Poke and request share this test, and it comes before their kinds are told apart. A
        // frame with an unknown kind and another item is therefore refused as "unknown item".
        if (message.value(QStringLiteral("item")).toString() != QLatin1String(InstanceChannel::MacroItem))
            return QRXMacroServerRefusal(QStringLiteral("unknown item"));
        if (kind == QLatin1String("poke")) {
            const QJsonValue text = message.value(QStringLiteral("text"));
            if (!text.isString())
                return QRXMacroServerRefusal(QStringLiteral("no text"));
            QRXInfoPokeData(text.toString());
            return done;
        }
        if (kind == QLatin1String("request"))
            return {{QStringLiteral("ok"), true}, {QStringLiteral("text"), QRXInfoText()}};
    } catch (const ESilentAbort&) {
        return QRXMacroServerRefusal(QStringLiteral("aborted"));
    } catch (const std::exception& e) {
        // The peer hears why; the program goes on serving.
        return QRXMacroServerRefusal(QString::fromUtf8(e.what()));
    }
    return QRXMacroServerRefusal(QStringLiteral("unknown kind"));
}

void TQRXMacroServer::QRXMacroExecuteMacro(const QStringList& lines)
{
    TMacroMsg message;
    message.Execute(lines);
}

// A window that is no document window (the print preview) has no selection
// to give: the item is left empty, as without any window.
void TQRXMacroServer::QRXInfoPokeData(const QString& text)
{
    // The raw text is stored first, so a poke of "hello" or "7" is simply read back by the next
    // request.
    QRXInfoText() = text;
    bool isNumber = false;
    const int32_t value = text.toInt(&isNumber);
    // Text that is no number counts as 0 and takes the default branch.
    switch (isNumber ? value : 0) {
    case 1:
        QRXInfoText() = FindReplData().MacroFound ? QStringLiteral("-1") : QStringLiteral("0");
        break;
    case 2: {
        // Emptied before the window is asked; otherwise the question "2" would be read back as the
        // answer when no document window is active.
        QRXInfoText().clear();
        TWindowHost* host = TWindowHost::Current();
        if (TDChild* child = host != nullptr ? host->ActiveDChild() : nullptr)
            child->WMUFindData(QRXMacroServerSelectionOption, TCommandArg{});
        break;
    }
    default:
        break;
    }
}
