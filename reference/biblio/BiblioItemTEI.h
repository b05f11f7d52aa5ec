#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class TBiblioItemData;
class TXMLFile;

// The TEI forms of bibliography items: the full "biblStruct" entry and the
// "ref" that points to it. Every text and attribute is escaped; the
// processor's micro-markup in titles and names (<i>, <b>, <sup>, <sub>)
// becomes "hi" with its rendition, <span class="nocase"> keeps its text.
namespace BiblioItemTEI {

QByteArray BiblStruct(const TBiblioItemData& item, int64_t biblioID);
// A "ref" to the item's entry holding its quote.
QByteArray Reference(const TBiblioItemData& item, int64_t biblioID);
// Character data with the micro-markup as "hi" elements.
QByteArray Text(const QString& text);
// Hands finished XML to the writer.
void Write(TXMLFile& Export, const QByteArray& xml);

}  // namespace BiblioItemTEI
