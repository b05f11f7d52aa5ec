/*
 * Tests the paper table and the default paper chosen from the locale. AskLocalePaper returns a
 * size in whole millimetres, or nothing when the locale cannot be used; the TPaperSizes
 * constructor turns that into a default and falls back to A4. Ids with no table row, 0 and -1
 * among them, are answered with that default size. Environment variables belong to the whole
 * process, so a test that changes one holds the change in an object that puts the old value back.
 */
#include "core/formatpart/TPaperSizes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <set>

namespace {

// Sets one environment variable for the scope of a test.
class TEnvironmentValue {
public:
    // The name pointer is kept, not copied, so the name must outlive the object, as a literal
    // does; the value is needed only while the constructor runs. The old value is read before
    // qputenv overwrites it.
    TEnvironmentValue(const char* name, const char* value) : FName(name)
    {
        FHad = qEnvironmentVariableIsSet(name);
        FOld = qgetenv(name);
        qputenv(name, value);
    }
    ~TEnvironmentValue()
    {
        // An unset variable and an empty one are different states, so a name that was missing is
        // removed again, not set to empty.
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    bool FHad = false;
    QByteArray FOld;
};

}  // namespace

TEST(TPaperSizes, TableHasUniqueIdsAndRealSizes)
{
    const auto table = TPaperSizes::Table();
    ASSERT_EQ(table.size(), 64u);
    std::set<int32_t> ids;
    for (const TPaperSize& row : table) {
        // insert gives false in second when the id is already in the set, so a duplicate row fails
        // with its id shown.
        EXPECT_TRUE(ids.insert(row.ID).second) << row.ID;
        EXPECT_GT(row.Width, 0) << row.Name;
        EXPECT_GT(row.Height, 0) << row.Name;
    }
    EXPECT_EQ(TPaperSizes::IndexOfID(1), 0);
    EXPECT_EQ(TPaperSizes::IndexOfID(26), 63);
    EXPECT_EQ(TPaperSizes::IndexOfID(0), -1);
    EXPECT_EQ(TPaperSizes::IndexOfID(-1), -1);
    EXPECT_EQ(TPaperSizes::IndexOfID(20), -1);
}

TEST(TPaperSizes, DefaultPaperFollowsTheLocale)
{
    // The table counts tenths of a millimetre and the locale whole ones, so 216 by 279 has to find
    // 2159 by 2794, which it matches after rounding. A size with no match, 100 by 100, gives A4
    // just as a missing locale does.
    struct { const char* name; std::optional<TLocalePaper> locale; int32_t width, height; } cases[] = {
        {"locale cannot be asked", std::nullopt, 2100, 2970},
        {"US Letter in whole millimetres", TLocalePaper{216, 279}, 2159, 2794},
        {"A4", TLocalePaper{210, 297}, 2100, 2970},
        {"A5", TLocalePaper{148, 210}, 1480, 2100},
        {"no paper of that size", TLocalePaper{100, 100}, 2100, 2970},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPaperSizes sizes(c.locale);
        EXPECT_EQ(sizes.DefWidth(), c.width);
        EXPECT_EQ(sizes.DefHeight(), c.height);
        EXPECT_EQ(sizes.GetWidth(0), c.width);
        EXPECT_EQ(sizes.GetHeight(0), c.height);
    }
}

TEST(TPaperSizes, SizesAndNamesById)
{
    const TPaperSizes sizes(TLocalePaper{216, 279});
    // Size and name part ways for ids outside the table: 0 and -1 have names of their own, 20 and
    // -7 have none, yet all four give the US Letter default size.
    struct { int32_t id; int32_t width, height; QString name; } cases[] = {
        {5, 2159, 3556, "US Legal"},
        {9, 2100, 2970, "A4"},
        {77, 2970, 2100, "A4 Rotated"},
        {26, 8636, 11176, "E size sheet"},
        {0, 2159, 2794, "- Default -"},
        {-1, 2159, 2794, "- User-defined -"},
        {20, 2159, 2794, ""},
        {-7, 2159, 2794, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(sizes.GetWidth(c.id), c.width);
        EXPECT_EQ(sizes.GetHeight(c.id), c.height);
        EXPECT_EQ(sizes.GetName(c.id), c.name);
    }
}

TEST(TPaperSizes, AskLocalePaperReadsTheEnvironment)
{
    // LC_ALL outranks LC_PAPER when it has a value; an empty one counts as not set, so the
    // LC_PAPER values below take effect.
    const TEnvironmentValue noAll("LC_ALL", "");
    {
        // A locale that is not installed must give no answer, so that the caller can tell it from
        // a real paper size.
        const TEnvironmentValue paper("LC_PAPER", "xx_NOWHERE.UTF-8");
        EXPECT_FALSE(TPaperSizes::AskLocalePaper().has_value());
    }
    const TEnvironmentValue paper("LC_PAPER", "C");
    const auto c = TPaperSizes::AskLocalePaper();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(TPaperSizes(c).DefWidth(), 2100);
    EXPECT_EQ(TPaperSizes(c).DefHeight(), 2970);
}

TEST(TPaperSizes, FillListPutsTheTwoChoicesBeforeTheTable)
{
    // FillList appends: the entry already there stays first, then come the 2 choices and the 64
    // table rows, 67 in all, so table row 63 lands at index 66.
    std::vector<TPaperListEntry> list{{"kept", 42}};
    TPaperSizes::FillList(list);
    ASSERT_EQ(list.size(), 67u);
    EXPECT_EQ(list[0], (TPaperListEntry{"kept", 42}));
    EXPECT_EQ(list[1], (TPaperListEntry{"- User-defined -", -1}));
    EXPECT_EQ(list[2], (TPaperListEntry{"- Default -", 0}));
    EXPECT_EQ(list[3], (TPaperListEntry{"US Letter", 1}));
    EXPECT_EQ(list[66], (TPaperListEntry{"E size sheet", 26}));
}

// A system whose locale paper is US Letter: the locale is made for the
// test with localedef, as Debian's "locales" makes it.
TEST(TPaperSizes, DefaultPaperOfAUsLetterLocale)
{
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/en_US")))
        GTEST_SKIP() << "localedef or the en_US locale source missing (package locales)";
    QTemporaryDir dir;
    QProcess make;
    // A target path with a slash makes localedef write a directory there instead of adding to the
    // system's locale archive, so the test needs no special rights.
    make.start(localedef, {"-i", "en_US", "-f", "UTF-8", dir.filePath(QStringLiteral("en_US.UTF-8"))});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const TEnvironmentValue noAll("LC_ALL", "");
    // LOCPATH sends the C library to the temporary folder for its locales. dir is declared
    // earlier, so the folder outlives this setting.
    const TEnvironmentValue path("LOCPATH", dir.path().toLocal8Bit().constData());
    const TEnvironmentValue paper("LC_PAPER", "en_US.UTF-8");
    const TPaperSizes sizes(TPaperSizes::AskLocalePaper());
    EXPECT_EQ(sizes.GetWidth(0), 2159);
    EXPECT_EQ(sizes.GetHeight(0), 2794);
    EXPECT_EQ(sizes.GetName(999), "");
}
