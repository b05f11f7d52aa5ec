/*
 * Checks the lemma table, the temporary database and the way a part's settings decide what becomes
 * of a word. A list is written to the documents folder and loaded into a table whose database lies
 * in the temporary folder. Words are then looked up directly or through Lemmatize. The tests also
 * follow the life of the database file, which must exist while its owner does and vanish with it,
 * and must not be left behind when loading fails.
 */
#include "reference/index/TLemmaTable.h"

#include "reference/index/TIndexBuildFields.h"
#include "reference/index/TTempDatabase.h"
#include "tests/reference/index/IndexTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The name is fixed, so a second list in the same test would replace the first.
QString LemmaFileWith(TIndexTest& t, const QString& lines)
{
    return t.Write(QStringLiteral("lemmata.txt"), "\xEF\xBB\xBF" + lines.toUtf8());
}

}  // namespace

TEST(TLemmaTable, FormsStemsAndCleaning)
{
    TIndexTest t;
    const QString form80 = QString(40, QChar(0x3B1));  // 40 alphas: 80 UTF-8 bytes
    // A form ending in * is a stem, and a tab separates form and lemma. The list mixes in
    // direction marks, blanks, an empty lemma, a line without a form and a form outside ASCII.
    const QString file = LemmaFileWith(
        t, QStringLiteral("ab*\tX\n \x200E" "canis\x200F \t canis lemma \n") + QStringLiteral("lupus\t\n")
               + QStringLiteral("\tnothing\n") + form80 + QStringLiteral("\tlong\nabcd*\tY\n"));
    std::unique_ptr<TLemmaTable> table = TLemmaTable::Load(file);
    ASSERT_TRUE(table);
    // The shortest stem is "ab", which has two characters.
    EXPECT_EQ(table->MinLemmaLen(), 2);
    // "abcde" begins with both "ab" and "abcd", and the longer one gives Y. With a minimum of 3
    // the stem "ab" is not tried for "abc", so nothing is found. Thirty alphas are 60 bytes, a
    // mere beginning of the long form, and must not match it.
    struct {
        const char* name;
        QString word;
        int32_t minLen;
        std::optional<QString> want;
    } cases[] = {
        {"a stem lemmatises a longer word", QStringLiteral("abc"), 2, QStringLiteral("X")},
        {"the longest stem wins", QStringLiteral("abcde"), 2, QStringLiteral("Y")},
        {"a word shorter than the shortest stem", QStringLiteral("a"), 2, std::nullopt},
        {"marks and blanks trimmed on both sides", QStringLiteral("canis"), 2, QStringLiteral("canis lemma")},
        {"an empty lemma is the form", QStringLiteral("lupus"), 2, QStringLiteral("lupus")},
        {"a form of 80 UTF-8 bytes is found whole", form80, 2, QStringLiteral("long")},
        {"its first 60 bytes are no form", form80.left(30), 2, std::nullopt},
        {"not listed", QStringLiteral("zz"), 2, std::nullopt},
        {"stems shorter than MinLen are not tried", QStringLiteral("abc"), 3, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table->Lookup(c.word, c.minLen), c.want);
    }
    // The name is fetched while the table still exists, as it is needed after the reset.
    const QString database = table->DatabaseFile();
    EXPECT_TRUE(QFile::exists(database));
    table.reset();
    EXPECT_FALSE(QFile::exists(database));
    EXPECT_TRUE(t.TempFiles().isEmpty());
}

TEST(TLemmaTable, NoListNoTable)
{
    TIndexTest t;
    // An empty path and a missing file both give no table, and no database file is begun for them.
    EXPECT_FALSE(TLemmaTable::Load(QString()));
    EXPECT_FALSE(TLemmaTable::Load(t.TempFolder() + QStringLiteral("/missing.txt")));
    EXPECT_TRUE(t.TempFiles().isEmpty());
}

// A temporary folder that takes no file: no table, and nothing left behind.
TEST(TLemmaTable, TemporaryFolderWithoutRoomLeavesNoStrayFile)
{
    TIndexTest t;
    const QString file = LemmaFileWith(t, QStringLiteral("ab*\tX\n"));
    const QString folder = t.TempFolder();
    // Root writes into read-only folders; a folder under a file takes no
    // file from anyone.
    const bool root = geteuid() == 0;
    if (root)
        t.Test().Context().SetTempFolder(file + QStringLiteral("/temp"));
    else
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0500), 0);
    std::unique_ptr<TLemmaTable> table = TLemmaTable::Load(file);
    // Write permission is given back before the checks, so that the folder can be cleared away
    // even if one of them fails.
    chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_FALSE(table);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST(TTempDatabase, ReadsInIndexOrderAndFindsKeys)
{
    TIndexTest t;
    std::unique_ptr<TTempDatabase> db = TTempDatabase::Create();
    // The number field is filled in by the database, which is why each Append below passes only
    // the key and the page.
    db->CreateTable(QStringLiteral("e"),
                    {{QStringLiteral("n"), TTempDatabase::TFieldType::AutoInc},
                     {QStringLiteral("key"), TTempDatabase::TFieldType::Text},
                     {QStringLiteral("page"), TTempDatabase::TFieldType::Integer}},
                    {QStringLiteral("key")});
    for (const char* key : {"delta", "alpha", "charlie", "alpha"})
        db->Append(QStringLiteral("e"), {QByteArray(key), 7});
    EXPECT_EQ(db->RecordCount(QStringLiteral("e")), 4);
    std::unique_ptr<TTempDatabase::TCursor> cursor = db->ReadInOrder(QStringLiteral("e"), QStringLiteral("key"));
    QStringList order;
    for (cursor->First(); !cursor->Eof(); cursor->Next())
        order << QString::number(cursor->RecNo()) + u':' + cursor->Field(1).toString() + u'#'
                     + cursor->Field(0).toString();
    // Each item is position:key#number. The position counts from 1 in index order, while the
    // number tells when the row was added: "delta" came first and is read last. The two rows with
    // "alpha" keep the order in which they were added, 2 before 4.
    EXPECT_EQ(order.join(u' '), QStringLiteral("1:alpha#2 2:alpha#4 3:charlie#3 4:delta#1"));
    std::optional<QVariantList> found = db->FindKey(QStringLiteral("e"), QStringLiteral("key"), QByteArray("charlie"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->at(0).toInt(), 3);
    EXPECT_FALSE(db->FindKey(QStringLiteral("e"), QStringLiteral("key"), QByteArray("bravo")));
    const QString file = db->FileName();
    db.reset();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(TIndexBuildFields, LemmatizeFollowsThePartSettings)
{
    TIndexTest t;
    TIndexBuildFields b;
    b.LemmaFileAbs = LemmaFileWith(t, QStringLiteral("ab*\tX\ncanis\tcanis\xFC\n"));
    b.PrepareLists();
    ASSERT_NE(b.Lemmas(), nullptr);
    EXPECT_EQ(b.MinLemmaLen, 2);
    // With FromFile a word missing from the list is no entry, while in the full text it stays one.
    // Without either setting the list is not consulted: "abc" stays although the stem "ab" would
    // fit.
    struct {
        const char* name;
        uint8_t complete, fromFile, lemmatize;
        const char* word;
        bool entry;
        const char* result;
    } cases[] = {
        {"from file: a listed word is its lemma", 0, 1, 0, "abc", true, "X"},
        {"from file: an unlisted word is no entry", 0, 1, 0, "zz", false, "zz"},
        {"full text: an unlisted word stays", 1, 0, 1, "zz", true, "zz"},
        {"full text lemmatised", 1, 0, 1, "canis", true, "canis\xC3\xBC"},
        {"neither: every word as it is", 1, 0, 0, "abc", true, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIndexTeil part;
        part.Complete = c.complete;
        part.FromFile = c.fromFile;
        part.Lemmatize = c.lemmatize;
        QString word = QString::fromUtf8(c.word);
        QByteArray ansi;
        // The return value tells whether the word is an entry; the lemma itself replaces the word
        // passed in.
        EXPECT_EQ(b.Lemmatize(word, ansi, part), c.entry);
        EXPECT_EQ(word, QString::fromUtf8(c.result));
    }
    QString word = QStringLiteral("canis");
    QByteArray ansi;
    TIndexTeil part;
    part.FromFile = 1;
    b.Lemmatize(word, ansi, part);
    // The same lemma comes back in two encodings: the u with diaeresis is the single byte FC here,
    // but C3 BC when the word is written as UTF-8.
    EXPECT_EQ(ansi, QByteArray("canis\xFC"));  // the legacy code page
    // The lists own the database file, so they must be released before the folder is checked.
    b.DoneLists();
    EXPECT_TRUE(t.TempFiles().isEmpty());
}
