// The last pass over a painted PDF: exact page boxes and the outline.
#include "print/pdf/PdfOutline.h"

#include "PdfHarness.h"
#include "platform/Errors.h"
#include "platform_draw/DrawTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Paints a PDF in memory, each page holding its own number as text, as input for CompletePdf.
QByteArray Painted(int32_t Pages)
{
    PrepareDrawTests();
    QByteArray bytes;
    {
        // The block ends before the return so that painter, writer and buffer are destroyed in
        // that order; the end of the file is written only then, and bytes would be incomplete
        // without it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        for (int32_t p = 1; p <= Pages; ++p) {
            // The writer starts out on a first page, so only later ones need a break.
            if (p > 1)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("page %1").arg(p));
        }
    }
    return bytes;
}

// Flattens the outline to one line by recursion, "title@page" with kids in brackets, so a single
// comparison checks titles, target pages and nesting.
QString Nesting(const QJsonArray& Entries)
{
    QStringList items;
    for (const QJsonValue& v : Entries) {
        const QJsonObject e = v.toObject();
        QString item = e["title"].toString() + u'@' + QString::number(e["destpageposfrom1"].toInt());
        if (!e["kids"].toArray().isEmpty())
            item += " [" + Nesting(e["kids"].toArray()) + "]";
        items << item;
    }
    return items.join(", ");
}

}  // namespace

// An entry nests under the nearest earlier entry of a lower level; a
// deeper entry before any other stands at the top.
TEST(PdfOutline, EntriesNestUnderTheNearestLowerLevel)
{
    // Level, title, page counted from 0, and distance from the page's top. "Pars" (2) closes
    // "Caput 1" (3) and goes under "Liber I" (1); "Caput 2" (3) then goes under "Pars".
    const std::vector<TPdfBookmark> marks{
        {3, "Praefatio", 0, 10}, {1, "Liber I", 0, 100}, {3, "Caput 1", 1, 20}, {2, "Pars", 1, 40},
        {3, "Caput 2", 2, 30},   {1, "Liber II", 2, 300}, {1, "Ἐπίλογος", 2, 500},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("o.pdf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(CompletePdf(Painted(3), QSizeF(500.5, 700.25), marks));
    // Closing flushes the file before qpdf and pdfinfo open it by name.
    out.close();
    const QJsonArray outline = QJsonDocument::fromJson(
        RunTool("qpdf", {"--json", "--json-key=outlines", file}).Out.toUtf8()).object()["outlines"].toArray();
    EXPECT_EQ(Nesting(outline),
              QStringLiteral("Praefatio@1, Liber I@1 [Caput 1@2, Pars@2 [Caput 2@3]], Liber II@3, Ἐπίλογος@3"));
    EXPECT_EQ(RunTool("qpdf", {"--check", file}).Code, 0);
    EXPECT_TRUE(RunTool("pdfinfo", {file}).Out.contains("500.5 x 700.25 pts"));
    // This is "Liber I", marked 100 below the top. PDF heights grow upwards, so its fourth element
    // is 742, counted from the painted height of 842 and not from the new 700.25.
    const QJsonArray dest = outline[1].toObject()["dest"].toArray();
    ASSERT_EQ(dest.size(), 5);
    EXPECT_EQ(dest[1].toString(), QStringLiteral("/XYZ"));
    EXPECT_DOUBLE_EQ(dest[3].toDouble(), 842 - 100) << "the painter's top edge stays";
}

TEST(PdfOutline, ABookmarkOffThePagesOrABrokenFileIsAnError)
{
    // Pages count from 0, so page 1 is the first one past a single-page file.
    EXPECT_THROW(CompletePdf(Painted(1), QSizeF(100, 100), {{1, "x", 1, 0}}), EQrxError);
    EXPECT_THROW(CompletePdf(QByteArray("%PDF-1.4 not really"), QSizeF(100, 100), {}), EQrxError);
}
