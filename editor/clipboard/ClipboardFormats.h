#pragma once

#include <QString>
#include <cstdint>

// The clipboard and drag formats the document windows read, as MIME types,
// and the numbers under which macros and automation name them. Unicode and
// 8-bit text are one format here: text/plain in UTF-8.
namespace ClipboardFormats {

inline const QString RtfFormat = QStringLiteral("text/rtf");
inline const QString HtmlFormat = QStringLiteral("text/html");
inline const QString FileListFormat = QStringLiteral("text/uri-list");

// Numbers of the recorded "Paste as" command.
constexpr int32_t CF_TEXT = 1;
constexpr int32_t CF_UNICODETEXT = 13;
constexpr int32_t CF_HDROP = 15;
constexpr int32_t CF_QRXText = 0xC001;
constexpr int32_t CF_RichText = 0xC002;
constexpr int32_t CF_Html = 0xC003;
constexpr int32_t CF_QRXReference = 0xC004;
constexpr int32_t CF_BITMAP = 2;
constexpr int32_t CF_ENHMETAFILE = 14;
constexpr int32_t CF_GIF = 0xC005;
constexpr int32_t CF_PNG = 0xC006;
constexpr int32_t CF_ObjectStore = -1;  // the object store's own paste

// The MIME type of a number; empty for none known.
QString FormatName(int32_t number);
// The number of a MIME type; 0 for one only the object store may know.
int32_t FormatNumber(const QString& format);
// Whether the format is text in one of its forms.
bool IsPlainText(const QString& format);

}  // namespace ClipboardFormats
