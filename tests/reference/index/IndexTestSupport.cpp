/*
 * Gives each test its own temporary and documents folders and points the context at them before
 * any document is made. Documents are recorded as they are made or opened, and the destructor
 * closes them unsaved. Making one also takes the temporary files present as the new baseline, so
 * TempFiles reports only those that came later.
 */
#include "tests/reference/index/IndexTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/KeptApplication.h"
#include "support/TestSupport.h"

#include <QDir>

TIndexTest::TIndexTest()
{
    KeepApplication();
    FTemp = FTest.TempFolder() + QStringLiteral("/temp");
    FDocs = FTest.TempFolder() + QStringLiteral("/docs");
    QDir().mkpath(FTemp);
    QDir().mkpath(FDocs);
    FTest.Context().SetTempFolder(FTemp);
    FTest.Context().SetDataFolder(FTest.TempFolder());
}

TIndexTest::~TIndexTest()
{
    for (TDatei* D : FDocuments)
        D->CloseWithoutSaving();
}

QString TIndexTest::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = FDocs + u'/' + name;
    WriteAll(path, bytes);
    return path;
}

TDatei* TIndexTest::NewDocument(const QByteArray& paragraphs)
{
    TDatei* D = TDatei::M_New(false);
    if (!paragraphs.isEmpty())
        D->Format->TxtFile->Insert(0, 1, paragraphs.constData());
    D->IsDirty = false;
    FDocuments.push_back(D);
    KeepTempFiles();
    return D;
}

TDatei* TIndexTest::OpenDocument(const QByteArray& bytes)
{
    TDatei* D = TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    FDocuments.push_back(D);
    KeepTempFiles();
    return D;
}

QStringList TIndexTest::TempFiles() const
{
    QStringList files = QDir(FTemp).entryList({QStringLiteral("QRX*")}, QDir::Files);
    for (const QString& kept : FKept)
        files.removeAll(kept);
    return files;
}

void TIndexTest::KeepTempFiles()
{
    // Replaces the list rather than adding to it: a stray file already there when another document
    // is made counts as kept from then on.
    FKept = QDir(FTemp).entryList({QStringLiteral("QRX*")}, QDir::Files);
}

QByteArray TIndexTest::MainText(TDatei& D)
{
    TTxtFile& text = *D.Format->TxtFile;
    QByteArray s = text.GetAnsiString(0, text.PosLast() - 1);
    // The paragraphs only: without the opening mark and the closing section.
    if (s.startsWith('\x01'))
        s.remove(0, 1);
    // The last "{S\" starts the closing section; a text without one comes back whole.
    const qsizetype section = s.lastIndexOf("{S\\");
    return section < 0 ? s : s.left(section);
}
