#include "app/RenderFormats.h"

#include "core/files/ClipboardBlocks.h"
#include "core/markup/MarkupEscapes.h"
#include "core/text/PlainText.h"
#include "document/TDatei.h"
#include "document/container/TQRXMainFileText.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentOutput.h"
#include "document/text/maintext/TTxtFile.h"

#include <QBuffer>
#include <memory>

namespace {

// Areas keep their content, chapter text included; margin text only where
// the text is nothing else; line breaks, tabs and caret codes survive the
// reduction so that the codes can then become their characters.
constexpr int32_t ClipboardPlainFlags = mpKeepCodes | mpChapterText | mpMarginIfOnly;  // 0x4014

// The Text part as the container reads it: a bare block and a whole
// memory container alike, with escaped backslashes inside the text taken
// as text.
QByteArray TextPart(const QByteArray& Mem)
{
    const std::unique_ptr<TQRXMainFileText> container = TQRXMainFileText::CreateVirtual(Mem.constData());
    return container->ReadPart("Text");
}

QByteArray PlainText(const QByteArray& Mem)
{
    QByteArray text = TextPart(Mem);
    MarkupToPlainBuf(text, ClipboardPlainFlags, QString(), QString());
    return MarkupCodesToPlainA(text, false);
}

// The whole main text without its frame bytes, written by the RTF writer
// into memory; the document in memory goes whatever happened.
QByteArray RichText(const QByteArray& Mem)
{
    TDatei* D = TDatei::CreateVirtual(Mem.constData(), int32_t(Mem.size()));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    bool ok = false;
    try {
        TDCFile& text = *D->Format->TxtFile;
        ok = DocumentOutput().ExportRTF(text, 1, text.PosLast() - 4, out);
    } catch (...) {
        D->CloseWithoutSaving();
        throw;
    }
    D->CloseWithoutSaving();
    return ok ? out.data() : QByteArray();
}

void RenderInto(const QString& format, const QByteArray& Mem, QMap<QString, QByteArray>& Out,
                QByteArray (*render)(const QByteArray&))
{
    try {
        QByteArray data = render(Mem);
        if (!data.isEmpty())
            Out.insert(format, std::move(data));
    } catch (...) {
        // A block that cannot be read renders nothing of this format.
    }
}

}  // namespace

void RenderFormats(const QString& Fr, const QByteArray& Mem, QMap<QString, QByteArray>& Out)
{
    const bool all = Fr.isEmpty();
    if (all || Fr == QRXTextFormat)
        Out.insert(QRXTextFormat, Mem);
    if (all || Fr == PlainTextFormat)
        RenderInto(PlainTextFormat, Mem, Out, PlainText);
    if ((all || Fr == RichTextFormat) && CanRenderFormat(RichTextFormat))
        RenderInto(RichTextFormat, Mem, Out, RichText);
}

QByteArray RenderFormat(const QByteArray& Mem, const QString& Fr)
{
    if (Fr.isEmpty())
        return QByteArray();
    QMap<QString, QByteArray> out;
    RenderFormats(Fr, Mem, out);
    return out.value(Fr);
}

bool CanRenderFormat(const QString& Fr)
{
    if (Fr == RichTextFormat)
        return DocumentOutput().CanExportRTF();
    return Fr == QRXTextFormat || Fr == PlainTextFormat;
}
