#pragma once

#include "support/TTestContext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

class TDatei;
class TDCFile;

// A text container as bytes: BOM, header, the parts in the order given,
// the end byte.
QByteArray TextContainer(const QList<std::pair<QByteArray, QByteArray>>& parts);

// The parts of the small golden document: Fonts, Format (100400, one notes
// and one apparatus part), Sigla (two), Text, HeaderFooter, Notes1,
// Apparatus1.
QList<std::pair<QByteArray, QByteArray>> GoldenParts();

// A part's text without its framing.
QByteArray PartContent(TDCFile& part);

// The parts of a text container file, by name, in file order.
QList<std::pair<QByteArray, QByteArray>> ContainerParts(const QString& path);

// A test context with the documents folder "docs" inside its temporary folder.
class TDocumentTest {
public:
    TDocumentTest();
    ~TDocumentTest();
    TTestContext& Test() { return FTest; }
    TRecordingInteraction& UI() { return FTest.UI(); }
    QString Docs() const { return FDocs; }
    QString Write(const QString& name, const QByteArray& bytes) const;
    // Caption ids ... the texts of the boxes shown so far, joined by "|".
    QString Boxes();

private:
    TTestContext FTest;
    QString FDocs;
};
