#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Character data of an imported XML or HTML document made ready for the
// marked-up text, the same way for every importer.
namespace ImportedText {

// Control characters become blanks between words and vanish at the ends
// and next to a blank; the tab stays.
QString CleanControls(QString s);
// No-break space "^.", soft hyphen "^-", zero-width non-joiner byte 29.
QString SpecialsToCodes(const QString& s);
// Every decimal digit of the markup's visible text in a siglum area of its
// own that names no siglum: in an apparatus part it shows as the digit and
// ends a witness block, so it is never read as a witness number. Digits of
// area parameters and escapes stay as they are.
QByteArray DigitsAsSigla(const QByteArray& markup);
// Each word of the markup's visible text that a reading would take for one
// of the keywords (standing alone, as a reading reads them) with its first
// character in a siglum area that names no siglum: it shows as written and
// is read as the file's words, never as a keyword.
QByteArray KeywordsAsText(const QByteArray& markup, const QStringList& keywords);

}  // namespace ImportedText
