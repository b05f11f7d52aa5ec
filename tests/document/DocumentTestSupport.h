#pragma once

#include "document/seams/TDateiShell.h"
#include "support/TTestContext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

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

// Records the save dialog's proposals and answers with FAnswer (from the
// second dialog on with FAnswerAfter while it holds answers); records the
// open dialog's requests and answers with FOpenAnswer; the template dialog
// answers FTemplate.
class TRecordingDateiShell : public TDateiShell {
public:
    QString SaveDialog(const QString& proposed, const QString& folder) override;
    QString OpenDialog(const TOpenDialogRequest& R) override;
    QString ChooseTemplate() override { return FTemplate; }
    QStringList FProposed;
    QStringList FFolders;  // where each save dialog started
    QString FAnswer;
    QStringList FAnswerAfter;
    std::vector<TOpenDialogRequest> FOpenRequests;
    QString FOpenAnswer;
    QString FTemplate;
};

// Installs a recording shell for the documents of the test.
TRecordingDateiShell& UseShell();

// A second process opens the document at path and saves it with an edit
// in a loop, until it is killed after the given time.
void KillSavingProcessAfter(const QString& path, uint32_t microseconds);
