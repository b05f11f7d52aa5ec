/*
 * Tests a list of regular expressions and replacements that is loaded from a text file and applied
 * to a text pair by pair. Most tests write a small list into the folder of a TTestContext, hand
 * its path to a TRegExNormalisation and check what Normalise returns. RegExList() exposes the
 * loaded pairs as one flat list, pattern and replacement in turn, so its size is twice the number
 * of pairs. Loading depends on the file's name and date.
 */
#include "core/search/RegExNormalisation.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A list file in the test's own folder.
QString WriteList(const TTestContext& context, const QString& name, const QByteArray& lines)
{
    const QString path = QDir(context.TempFolder()).filePath(name);
    WriteAll(path, lines);
    return path;
}

// Opening with ReadWrite keeps the content, and setFileTime needs an open file. ASSERT requires a
// void function and leaves only this helper, so the calling test goes on after a failure.
void SetModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

TEST(RegExNormalisation, ListFileTurnsSpellingsIntoPairs)
{
    TTestContext context;
    TRegExNormalisation normalisation(TestData("regex/spellings.txt"));
    const QStringList& list = normalisation.RegExList();
    ASSERT_EQ(list.size(), 8) << "the line with an empty pattern is skipped";
    EXPECT_EQ(list[0], u"colour"_qs);
    EXPECT_EQ(list[1], u"color"_qs);
    EXPECT_EQ(list[6], u"noreplacement"_qs);
    // An empty replacement deletes what the pattern matches, which is why "noreplacement" vanishes
    // from the text below.
    EXPECT_EQ(list[7], QString()) << "a line without a TAB";
    EXPECT_EQ(normalisation.Normalise(u"The colour of honour: organise it, noreplacement."_qs, {}, {}),
        u"The color of honor: organize it, ."_qs);
}

TEST(RegExNormalisation, ListFileEncodings)
{
    TTestContext context;
    for (const char* name : {"spellings-utf16le.txt", "spellings-utf8bom.txt", "spellings-ansi.txt"}) {
        SCOPED_TRACE(name);
        TRegExNormalisation normalisation(TestData(u"regex/"_qs + QLatin1StringView(name)));
        EXPECT_EQ(normalisation.Normalise(u"\u00E6 colour"_qs, {}, {}), u"ae color"_qs);
    }
}

TEST(RegExNormalisation, ReloadsOnlyWhenTheDateChanges)
{
    TTestContext context;
    const QString path = WriteList(context, u"list.txt"_qs, "colour\tcolor\r\n");
    // A date in the past cannot coincide with the one the file system gives a freshly written
    // file.
    const QDateTime date = QDateTime::currentDateTime().addSecs(-3600);
    SetModified(path, date);
    TRegExNormalisation normalisation(path);
    ASSERT_EQ(normalisation.RegExList().size(), 2);

    WriteAll(path, "colour\tcolor\r\ngrey\tgray\r\n");
    // The content has changed but the old date is restored, so only the date can tell SetListFile
    // whether to read again.
    SetModified(path, date);
    normalisation.SetListFile(path);
    EXPECT_EQ(normalisation.RegExList().size(), 2) << "same name and date: not read again";

    SetModified(path, date.addSecs(10));
    normalisation.SetListFile(path);
    EXPECT_EQ(normalisation.RegExList().size(), 4) << "touched: read again";

    // A file that cannot be found is no error: the old pairs are dropped and the text passes
    // through unchanged.
    normalisation.SetListFile(path + u".missing"_qs);
    EXPECT_TRUE(normalisation.RegExList().isEmpty());
    EXPECT_EQ(normalisation.Normalise(u"colour"_qs, {}, {}), u"colour"_qs);
    normalisation.SetListFile({});
    EXPECT_TRUE(normalisation.RegExList().isEmpty());
}

TEST(RegExNormalisation, ContextIsSeenButNeverChanged)
{
    TTestContext context;
    TRegExNormalisation normalisation(WriteList(context, u"list.txt"_qs, "ab\tX\r\n"));
    // The pattern is searched in bef + s + aft, but a match counts only if it lies wholly within
    // s. In the last case the joined text is "abab": the first "ab" begins in the context and is
    // passed over, the second is replaced, which gives "bX".
    struct {
        const char* name;
        QString s, bef, aft, want;
    } cases[] = {
        {"match across the start", u"b"_qs, u"a"_qs, {}, u"b"_qs},
        {"match right after the context", u"ab"_qs, u"a"_qs, {}, u"X"_qs},
        {"match across the end", u"a"_qs, {}, u"b"_qs, u"a"_qs},
        {"match inside the context", u"x"_qs, u"ab"_qs, u"ab"_qs, u"x"_qs},
        {"matches on both sides", u"bab"_qs, u"a"_qs, {}, u"bX"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalisation.Normalise(c.s, c.bef, c.aft), c.want);
    }
}

TEST(RegExNormalisation, PairsApplyInTurn)
{
    TTestContext context;
    // The pairs work on each other's results: "aab 1-2" becomes "AAb 1-2", since ^ matches again
    // after each replacement, then "AAb 2-1", and at last "Ac$1 2-1". The final pair finds "Ab"
    // only because the third one made it.
    const QByteArray lines = "x*\tY\r\n"        // matches empty at once: the pair does nothing
                             "(\tnever\r\n"     // does not compile: skipped
                             "^a\tA\r\n"        // each search sees the rest as a new text
                             "(\\d)-(\\d)\t$2-$1\r\n"
                             "Ab\tc$1\r\n";     // no group 1: the reference stays
    TRegExNormalisation normalisation(WriteList(context, u"list.txt"_qs, lines));
    // The pattern that does not compile still counts among the five pairs; it is passed over when
    // the list is applied.
    EXPECT_EQ(normalisation.RegExList().size(), 10);
    EXPECT_EQ(normalisation.Normalise(u"aab 1-2"_qs, {}, {}), u"Ac$1 2-1"_qs);
}

TEST(RegExNormalisation, ReplacementReferencesGroupsOnce)
{
    TTestContext context;
    // Group 1 captures the characters "$2" and group 2 the "x". If the inserted text were expanded
    // a second time, the result would be "[x]" and not "[$2]".
    TRegExNormalisation normalisation(WriteList(context, u"list.txt"_qs, "(\\$\\d)(x)\t[$1]\r\n"));
    EXPECT_EQ(normalisation.Normalise(u"a $2x b"_qs, {}, {}), u"a [$2] b"_qs)
        << "a group's text is never read as a reference";
}

TEST(RegExNormalisation, RunawayPatternIsReported)
{
    TTestContext context;
    TRegExNormalisation normalisation(WriteList(context, u"list.txt"_qs, "(a+)+$\tx\r\n"));
    // The nested repeats can split 40 letters in an exponential number of ways, and the "!" makes
    // each of them fail at the end. The search has to give up with an exception, not report that
    // nothing matched.
    EXPECT_THROW(normalisation.Normalise(QString(40, u'a') + u'!', {}, {}), ERegExTooComplex);
}

TEST(RegExNormalisation, GlobalInstanceStartsWithoutList)
{
    TTestContext context;
    TRegExNormalisation& global = GetRegExNormalisation();
    EXPECT_EQ(&global, &GetRegExNormalisation());
    // The instance is shared by the whole process, so a test that gave it a list would have to
    // remove it again for this check to hold.
    EXPECT_TRUE(global.RegExList().isEmpty());
    EXPECT_EQ(global.GetOptions(), DefaultRegExOptions);
}
