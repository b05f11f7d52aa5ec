#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The program's own clipboard format: a fragment of a document in the text
// container's notation, so that a paste restores formats, templates and
// sigla exactly:
//   EF BB BF "{Format\Version=100400" ["\" Frm] "\Format}{Text\" text "\Text}" 00
// A block may also be a whole memory container.

inline const QString QRXTextFormat = QStringLiteral("application/x-qrx-text");
inline const QString QRXReferenceFormat = QStringLiteral("application/x-qrx-reference");
inline const QString PlainTextFormat = QStringLiteral("text/plain");
inline const QString RichTextFormat = QStringLiteral("text/rtf");

// A block handed from its maker to the clipboard state, which keeps it.
using TClipboardHandle = std::shared_ptr<const QByteArray>;

// The block last put on the clipboard, kept so that announced formats can
// be rendered later, with the document it came from. One global object of
// the application context (ClipboardState()).
struct TClipboardState {
    TClipboardHandle Block;        // null when none is kept
    uint32_t DateiIDLow = 0;       // the source document's id, in two halves
    uint32_t DateiIDHigh = 0;
    bool Cut = false;              // travels with the block: no clipboard carries it
    // The rendering of an announced format other than the own one from the
    // kept block: the application shell's work; empty renders nothing.
    std::function<QByteArray(const QByteArray& block, const QString& format)> Render;
    // Whether Render can make format at all; a format it cannot make is
    // not offered. Empty: plain text only.
    std::function<bool(const QString& format)> CanRender;
    // Tells the main window that a reference was copied.
    std::function<void()> ReferenceCreated;

    // The bytes of format from the kept block; empty without one.
    QByteArray RenderFormat(const QString& format) const;
    // Another program took the clipboard.
    void Release();
    // Whether the announced formats are rendered as the program ends, for
    // other programs to keep: always for a block of at most LargeBlock
    // bytes, for a larger one when the user says so.
    bool MayRenderAtExit() const;

    static constexpr qsizetype LargeBlock = 500000;
};

TClipboardState& ClipboardState();

TClipboardHandle MakeClipboardBlock(const QByteArray& PC, const QByteArray& Frm);

// Puts Mem on the clipboard: the own format as data (WithData) or
// announced, the reference format announced (WithReference), rich text
// (when it can be rendered) and plain text announced unless OwnFormatOnly
// (a block no other program could read).
// True when the clipboard then offers the own format; a failed
// announcement is repeated once with the data.
bool PutClipboardBlock(const TClipboardHandle& Mem, bool ACut, bool WithData, bool WithReference,
                       uint32_t DateiIDLow, uint32_t DateiIDHigh, bool OwnFormatOnly = false);

// The paste-special list: Ident's text added to List, Format at the same
// index of Formats.
void AddPasteFormat(const QString& Format, int32_t Ident, QStringList& List, std::vector<QString>& Formats);
void AddPasteFormatIfAvailable(const QString& Format, int32_t Ident, QStringList& List,
                               std::vector<QString>& Formats);
