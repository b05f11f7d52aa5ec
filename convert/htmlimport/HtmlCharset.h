#pragma once

#include <QByteArray>

// The character set of HTML handed over as bytes. The parser is always
// given UTF-8: data is decoded here from its byte-order mark or the charset
// its "meta" element declares, and the declaration is then made to say
// UTF-8, so that the parser does not switch to another set halfway.
namespace HtmlCharset {

// UTF-16 and UTF-8 data with a byte-order mark (and UTF-16 without one,
// as some browsers write it) as UTF-8 without the mark; utf8 tells whether
// the mark decided. Other data is returned as it is.
QByteArray FromByteOrderMark(const QByteArray& data, bool& utf8);
// Data in the set its "meta" element declares (UTF-8 when none or one ICU
// does not know) as UTF-8, the declaration saying so.
QByteArray ToUtf8(const QByteArray& data);
// UTF-8 data with every charset declaration saying UTF-8.
QByteArray DeclaredUtf8(QByteArray data);

}  // namespace HtmlCharset
