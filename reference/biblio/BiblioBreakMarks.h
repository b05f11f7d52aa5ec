#pragma once

#include <QByteArray>

// Break marks ("^!", a line may break here) in the URLs and DOIs of
// formatted marked-up text: in a URL before every "&", after every "/"
// that is not one of a pair and after every "=" and "?"; in a DOI after
// every "." and "/". The first and last character of a match get none.
// Texts of 11 bytes or fewer are left as they are.
namespace BiblioBreakMarks {

QByteArray Insert(const QByteArray& markup);

}  // namespace BiblioBreakMarks
