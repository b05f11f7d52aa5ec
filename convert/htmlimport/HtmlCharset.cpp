/*
 * Turns HTML bytes into UTF-8 in two stages. A byte-order mark, or a zero byte among the first
 * two, settles the encoding at once; otherwise the name in a charset declaration picks the ICU
 * converter. Both the search and the rewriting of declarations share one pattern and one limit on
 * how far they look. A caller runs FromByteOrderMark first and needs ToUtf8 only when that leaves
 * utf8 false.
 */
#include "convert/htmlimport/HtmlCharset.h"

#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <memory>
#include <unicode/ucnv.h>

namespace html_charset_detail {

// A "meta" element stands in the head: a declaration further on is none.
constexpr qsizetype CharsetSearchBytes = 64 * 1024;

// Lets unique_ptr close the converter on every return path of DecodeWithIcu.
struct TCharsetConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

const QRegularExpression& MetaCharset()
{
    // Stays inside one tag and matches both a charset attribute and a charset within a content
    // value. Group 1 holds the bare name, so a replacement leaves quotes and the rest alone.
    static const QRegularExpression re(QStringLiteral("<meta[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_:.+-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QByteArray DeclaredCharset(const QByteArray& data)
{
    const QRegularExpressionMatch m = MetaCharset().match(QString::fromLatin1(data.left(CharsetSearchBytes)));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

bool IsUtf8Name(const QByteArray& name)
{
    return name.isEmpty() || name == "utf-8" || name == "utf8";
}

// Null when ICU does not know the set.
QByteArray DecodeWithIcu(const QByteArray& data, const QByteArray& charset)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, TCharsetConverterCloser> converter(ucnv_open(charset.constData(), &status));
    if (U_FAILURE(status) || !converter)
        return QByteArray();
    // A byte gives at most a surrogate pair.
    QString text(data.size() * 2 + 1, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    // Three bytes get room for seven units, the last for the terminating zero; the returned length
    // leaves that zero out.
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         data.constData(), int32_t(data.size()), &status);
    if (U_FAILURE(status))
        return QByteArray();
    text.truncate(length);
    return text.toUtf8();
}

QByteArray Decode(const QByteArray& data, QStringDecoder::Encoding encoding, qsizetype skip)
{
    // Stateless reports a sequence cut off at the end as an error instead of holding it for
    // another call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return QString(decoder(QByteArrayView(data).sliced(skip))).toUtf8();
}

}  // namespace html_charset_detail

namespace HtmlCharset {

// utf8 also becomes true when only the zero-byte test decided.
QByteArray FromByteOrderMark(const QByteArray& data, bool& utf8)
{
    using namespace html_charset_detail;
    utf8 = true;
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.mid(3);
    if (data.startsWith("\xFF\xFE"))
        return Decode(data, QStringDecoder::Utf16LE, 2);
    if (data.startsWith("\xFE\xFF"))
        return Decode(data, QStringDecoder::Utf16BE, 2);
    // HTML starts with a character below 256: its UTF-16 has a zero byte
    // beside it.
    if (data.size() >= 2 && data[0] != 0 && data[1] == 0)
        return Decode(data, QStringDecoder::Utf16LE, 0);
    // For example, the bytes 00 3C are "<" in big-endian order.
    if (data.size() >= 2 && data[0] == 0 && data[1] != 0)
        return Decode(data, QStringDecoder::Utf16BE, 0);
    utf8 = false;
    return data;
}

QByteArray ToUtf8(const QByteArray& data)
{
    using namespace html_charset_detail;
    const QByteArray charset = DeclaredCharset(data);
    if (IsUtf8Name(charset))
        return DeclaredUtf8(data);
    const QByteArray decoded = DecodeWithIcu(data, charset);
    // With an unknown set the bytes stay as they are and only the declared name changes.
    return DeclaredUtf8(decoded.isNull() ? data : decoded);
}

QByteArray DeclaredUtf8(QByteArray data)
{
    using namespace html_charset_detail;
    // Latin-1 makes one character of each byte, so match offsets in head are byte offsets in data.
    const QString head = QString::fromLatin1(data.left(CharsetSearchBytes));
    // From the end, so that earlier offsets stay valid.
    QList<QRegularExpressionMatch> found;
    for (auto it = MetaCharset().globalMatch(head); it.hasNext();)
        found << it.next();
    for (auto m = found.crbegin(); m != found.crend(); ++m)
        data.replace(m->capturedStart(1), m->capturedLength(1), "utf-8");
    return data;
}

}  // namespace HtmlCharset
