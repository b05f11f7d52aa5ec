/*
 * Translates between format numbers and MIME types. FormatName holds the only table, and
 * FormatNumber searches it in reverse. Both text numbers share one type, so CF_TEXT comes back
 * from a round trip as CF_UNICODETEXT.
 */
#include "editor/clipboard/ClipboardFormats.h"

#include "core/files/ClipboardBlocks.h"

namespace ClipboardFormats {

QString FormatName(int32_t number)
{
    switch (number) {
    case CF_TEXT:
    case CF_UNICODETEXT: return PlainTextFormat;
    case CF_HDROP: return FileListFormat;
    case CF_QRXText: return QRXTextFormat;
    case CF_RichText: return RtfFormat;
    case CF_Html: return HtmlFormat;
    case CF_QRXReference: return QRXReferenceFormat;
    case CF_BITMAP: return QStringLiteral("image/bmp");
    case CF_ENHMETAFILE: return QStringLiteral("image/emf");
    case CF_GIF: return QStringLiteral("image/gif");
    case CF_PNG: return QStringLiteral("image/png");
    default: return QString();
    }
}

// Other programs name text with a character set ("text/plain;charset=utf-8").
bool IsPlainText(const QString& format)
{
    return format == PlainTextFormat || format.startsWith(PlainTextFormat + u';');
}

int32_t FormatNumber(const QString& format)
{
    // Tested first because text with a character set after the semicolon equals no name in the
    // table.
    if (IsPlainText(format))
        return CF_UNICODETEXT;
    // A number added to FormatName must be listed here too, or its type gives 0.
    for (const int32_t n : {CF_HDROP, CF_QRXText, CF_RichText, CF_Html, CF_QRXReference, CF_BITMAP, CF_ENHMETAFILE,
                            CF_GIF, CF_PNG})
        if (FormatName(n) == format)
            return n;
    return 0;
}

}  // namespace ClipboardFormats
