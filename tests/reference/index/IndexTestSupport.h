#pragma once

#include "support/TTestContext.h"

#include <QByteArray>
#include <QString>

class TDatei;
class TDCFile;

// A test context whose temporary folder ("temp") and documents folder
// ("docs") lie in its own folder, with new documents made on demand and
// closed with it.
class TIndexTest {
public:
    TIndexTest();
    ~TIndexTest();
    TTestContext& Test() { return FTest; }
    QString TempFolder() const { return FTemp; }
    QString Write(const QString& name, const QByteArray& bytes) const;
    // A new document whose main text holds the paragraphs.
    TDatei* NewDocument(const QByteArray& paragraphs);
    // A document read from the bytes of a document file, closed with the
    // test.
    TDatei* OpenDocument(const QByteArray& bytes);
    // The temporary files ("QRX*") in the temporary folder, but those the
    // documents made (kept when a document is made, or by KeepTempFiles).
    QStringList TempFiles() const;
    void KeepTempFiles();
    static QByteArray MainText(TDatei& D);

private:
    TTestContext FTest;
    QString FTemp;
    QString FDocs;
    std::vector<TDatei*> FDocuments;
    QStringList FKept;
};
