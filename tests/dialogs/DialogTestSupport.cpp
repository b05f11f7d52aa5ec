/*
 * Prepares what the dialog tests share. The constructor makes the application, then points the
 * context at data and temp folders inside the test's own temporary folder and adds one for
 * documents. The free functions turn list items and recorded drawing into plain values that a test
 * can compare.
 */
#include "DialogTestSupport.h"

#include "document/TemplateFolder.h"
#include "support/KeptApplication.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QListWidget>

void EnsureApplication()
{
    KeepApplication();
}

TDialogTest::TDialogTest()
{
    EnsureApplication();
    QDir().mkpath(FTest.TempFolder() + QStringLiteral("/data"));
    FTest.Context().SetDataFolder(FTest.TempFolder() + QStringLiteral("/data"));
    FTest.Context().SetTempFolder(FTest.TempFolder() + QStringLiteral("/temp"));
    QDir().mkpath(FTest.TempFolder() + QStringLiteral("/temp"));
    FDocs = FTest.TempFolder() + QStringLiteral("/docs");
    QDir().mkpath(FDocs);
}

QString TDialogTest::Templates() const
{
    return TemplateFolder::Path();
}

QString TDialogTest::WriteDocument(const QString& path, const QString& description) const
{
    // The file starts with the UTF-8 byte order mark, and the description is written as UTF-8 to
    // match. Doubled backslashes in these literals stand for single ones in the file.
    QByteArray bytes = "\xEF\xBB\xBFQRX_10.04\x01\x01";
    bytes += "{Format\\\\Version=100400\\Format}\r\n";
    bytes += "{Description\\" + description.toUtf8() + "\\Description}\r\n";
    bytes += "{Text\\{S\\\\S}\\Text}\r\n\x01";
    WriteAll(path, bytes);
    return path;
}

QStringList Captions(const QListWidget& list)
{
    QStringList captions;
    for (int i = 0; i < list.count(); ++i)
        captions << list.item(i)->text();
    return captions;
}

std::vector<TTextRun> TextRuns(const TRecordingTarget& target)
{
    std::vector<TTextRun> runs;
    // A recording can hold other kinds of items; get_if gives null for those and they are passed
    // over.
    for (const auto& item : target.Items()) {
        if (const auto* run = std::get_if<TTextRun>(&item))
            runs.push_back(*run);
    }
    return runs;
}
