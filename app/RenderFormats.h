#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The formats other programs read, rendered from the program's own
// clipboard block (see MakeClipboardBlock) only when they ask:
// - application/x-qrx-text: the block itself;
// - text/plain: the Text part reduced to plain UTF-8 text, markup areas
//   resolved to their content and caret codes to their characters;
// - text/rtf: the Text part as a complete RTF document, made through a
//   document in memory; only while an RTF writer is installed.

// Renders format Fr of the block Mem, or every format when Fr is empty,
// into Out. A format that cannot be made is left out; nothing is shown.
void RenderFormats(const QString& Fr, const QByteArray& Mem, QMap<QString, QByteArray>& Out);

// One format of Mem; empty when it cannot be made.
QByteArray RenderFormat(const QByteArray& Mem, const QString& Fr);

// Whether Fr can be rendered now (rich text needs the RTF writer).
bool CanRenderFormat(const QString& Fr);
