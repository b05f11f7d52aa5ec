/*
 * Tests the layout fixture on a document stored on disk: the main text has to come out whole, and
 * a part picked by a callback, here note 1, has to be laid out in its place.
 */
#include "LineDump.h"

#include "document/text/entries/TNotFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The stored fixture copied aside, so that opening it leaves the source
// tree alone.
QString StoredDocument(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("gallia.qrx");
    QFile::copy(TestData("layout/gallia.qrx"), path);
    return path;
}

}  // namespace

TEST(LineDump, LaysOutEveryLineOfAStoredPart)
{
    // Declared before the fixture, so the directory outlives it and is removed only after the
    // fixture is gone.
    QTemporaryDir dir;
    TLayoutFixture text({StoredDocument(dir)});
    text.Para().Right = 600;
    const QStringList texts = text.LineTexts({});
    ASSERT_GT(texts.size(), 3);
    EXPECT_TRUE(texts.front().startsWith("Gallia est")) << texts.front().toStdString();
    EXPECT_TRUE(texts.back().endsWith("dividit.|")) << texts.back().toStdString();
    // The lines follow each other without a gap.
    const QStringList lines = text.Dump({});
    // Positions are compared as text: for "[57,110)" the next line has to begin with "[57"
    // replaced by "[110", because the end is exclusive.
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].section('[', 1).section(',', 0, 0), lines[i - 1].section(',', 1).section(')', 0, 0));
}

TEST(LineDump, LaysOutAChosenPart)
{
    QTemporaryDir dir;
    TLayoutFixture note({StoredDocument(dir), [](TDateiFormat& f) -> TDCFile& { return *f.NotFile(1); }});
    const QStringList texts = note.LineTexts({});
    ASSERT_EQ(texts.size(), 1) << texts.join("#").toStdString();
    EXPECT_TRUE(texts[0].endsWith("the land of the Gauls|")) << texts[0].toStdString();
}
