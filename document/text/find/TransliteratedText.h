#pragma once

#include "document/text/find/TTextSearchServices.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// Transliterating text with a loaded table: at each place the first row, in
// table order, whose source begins the text there is replaced by its
// target; characters no row matches stay as they are.
namespace TransliteratedText {

// The table of that name with the rows of an empty source dropped: such a
// row would match everywhere and the walk would never advance.
TTranslitTable Load(const QString& name);
// The first row, in table order, whose source begins text.
const std::pair<QString, QString>* MatchingRow(const TTranslitTable& table, QStringView text);
// Marked-up text: the runs of text between markup are transliterated; tag
// openings up to their "\", closings and caret codes are copied untouched
// and never matched into, so the markup stays whole.
QByteArray Markup(const TTranslitTable& table, const QByteArray& text);

}  // namespace TransliteratedText
