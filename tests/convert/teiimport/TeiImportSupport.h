#pragma once

#include "tests/document/DocumentTestSupport.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class TDatei;
class TDateiFormat;

// A TEI body (and header) in the frame of a file: witnesses M1..M3 with the
// prefix "M", double-end-point or parallel-segmentation encoding.
QByteArray TeiImportFile(const QByteArray& body, const QByteArray& method = "double-end-point",
                         const QByteArray& header = QByteArray());

// Imports a TEI file through the program's converters into a new document;
// null when the import failed (the message then stands in Boxes()).
TDatei* ImportTeiFile(const QString& path);

// The part's marked-up text without the part's final section mark and end.
QByteArray TeiPartText(TDatei& D, const QString& tag);

// What a round trip must keep of a document, one line of text per item
// under a heading per kind: each part's markup, each apparatus or notes
// part's entries (words and flag), the sigla with their witnesses, the
// template names, the parts' titles and purposes.
struct TTeiDocumentItems {
    std::vector<std::pair<QString, QByteArray>> Items;  // heading, content
    QByteArray Of(const QString& heading) const;
};
TTeiDocumentItems TeiDocumentItems(TDatei& D);

// The notes page of the HTML export as a reader sees it: no tags, one blank
// for each run of white space.
QByteArray TeiHtmlApparatus(TDatei& D, const QString& folder);

// The sigla table, a line a siglum: text = witnesses (description).
QByteArray TeiSiglaTable(const TDateiFormat& format);
