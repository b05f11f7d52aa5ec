#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>

// The program's side of the macro conversation on the local channel (see
// app/startup/InstanceChannel.h): another program has macro lines executed
// and reads the one item "QRXInfo", which it pokes with a question ("1" did
// the last macro search find something, "2" what the active document
// window has selected) and then requests. The item lives with the
// application context and starts as "--"; the document window answering
// "2" fills it through the command operations' SetInfoText.
class TQRXMacroServer {
public:
    // One execute frame's lines, at most; beyond it the frame is refused.
    static constexpr qsizetype MaxExecuteLines = 10000;

    // The reply to an execute, poke or request frame; a malformed frame,
    // another item or a failing macro line is refused with its reason.
    QJsonObject Answer(const QJsonObject& message);

    // A temporary macro message performs the lines in order, each one
    // message of a macro file.
    void QRXMacroExecuteMacro(const QStringList& lines);
    void QRXInfoPokeData(const QString& text);
};

// The text of the item "QRXInfo".
QString& QRXInfoText();
