#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>

// The local channel between two starts of the program, one per user.
//
// Framing: every message, in either direction, is a 4-byte big-endian
// length N followed by N bytes of UTF-8 JSON holding one object. Frames
// longer than MaxFrameBytes are refused and the connection is dropped.
//
// Hand-off (a second start passing a file to the running instance):
//   request  {"kind":"handoff","wParam":0,"text":"/absolute/path"}
//            wParam 0 opens the file, 1 prints and closes it
//   reply    {"ok":true} once the receiver has finished with the request,
//            or {"ok":false,"error":"..."} for a request it cannot serve.
// The sender waits for each reply before sending the next request, so the
// files open in the order they were given.
//
// Macro conversation (another program driving the editor with macro lines):
//   opening  {"kind":"conversation","service":"QRX","topic":"QRXMacro"}
//            must come first on its connection; other names are refused
//            and leave the connection without a conversation
//   execute  {"kind":"execute","lines":["273,103,0", ...]}
//            each line is one message of a macro file, performed in order
//   poke     {"kind":"poke","item":"QRXInfo","text":"1"}
//            "1" leaves "-1" or "0" in the item (whether the last macro
//            search found something), "2" the active document window's
//            selection, anything else stays as poked
//   request  {"kind":"request","item":"QRXInfo"}
//   reply    {"ok":true} ({"ok":true,"text":"..."} to a request), or
//            {"ok":false,"error":"..."}. The item starts as "--".
namespace InstanceChannel {

constexpr qsizetype MaxFrameBytes = 16 * 1024 * 1024;  // far above any path; bounds a bad peer
// What the unfinished frames of all peers together may hold: beyond it the
// oldest unfinished peer is dropped, so many bad peers cannot add up.
constexpr qsizetype MaxPendingBytes = 2 * MaxFrameBytes;
constexpr qsizetype HeaderBytes = 4;

QByteArray EncodeFrame(const QJsonObject& message);

// The names a conversation frame must give; the one item it can read.
inline constexpr const char* MacroService = "QRX";
inline constexpr const char* MacroTopic = "QRXMacro";
inline constexpr const char* MacroItem = "QRXInfo";
// Whether message is a conversation frame naming the macro service and topic.
bool OpensMacroConversation(const QJsonObject& message);
// The kinds that need an open conversation on their connection.
bool IsConversationKind(const QString& kind);

// Takes bytes as they arrive and hands out whole messages.
class TFrameReader {
public:
    void Append(const QByteArray& bytes) { FBuffer += bytes; }
    // The next whole message, none while it is incomplete. Raises
    // EChannelError for an oversized frame or one that is no JSON object.
    std::optional<QJsonObject> Next();
    // Bytes taken but not yet handed out.
    qsizetype Pending() const { return FBuffer.size(); }

private:
    QByteArray FBuffer;
};

// Where the channel lives: "$XDG_RUNTIME_DIR/Lectiora", or without a
// runtime folder "Lectiora" inside a private "Lectiora-<uid>" folder of the
// temporary folder (made with mode 0700). Raises EChannelError when that
// folder belongs to another user or cannot be made private.
QString SocketPath();
// The lock file beside the socket that orders simultaneous starts.
QString LockPath(const QString& socketPath);

}  // namespace InstanceChannel
