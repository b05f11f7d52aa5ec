/*
 * Checks how a format finds the other documents it refers to. A reference is an ID into
 * DocRefFiles; DocRefFileFromID turns it into a path, and a file that has moved is looked for
 * through the pairs of old and new paths in the shared TFileSubstitutions list. GetFileSubst may
 * also ask the user and then adds the answer to that list. FileListFromString and FileListToString
 * convert whole lists, with relative paths counted from the folder of the document, here "ed".
 */
#include "FormatTestSupport.h"

#include "document/DocumentTestSupport.h"
#include "document/format/TFileSubstitutions.h"
#include "platform/TUserInteraction.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A document "ed/Doc.qrx" in a temporary folder, with files to find.
class TRefsFixture {
public:
    TRefsFixture() : owner(false, Path("ed/Doc.qrx")) {}
    QString Path(const QString& relative) const { return context.TempFolder() + u'/' + relative; }
    // Makes the folders first, since a file cannot be written into a folder that does not exist,
    // and returns the absolute path for use in expected values.
    QString Make(const QString& relative) const
    {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).path());
        WriteAll(path, "x");
        return path;
    }
    TDateiFormat& F() { return *owner.Format; }
    TFileSubstitutions& Subst() { return TFileSubstitutions::Current(); }

    // Must stay declared before owner. Members are made in this order, and the path given to owner
    // is built from the context's temporary folder.
    TTestContext context;
    TFormatOwner owner;
};

}  // namespace

// ID 0 is the document itself, given by an empty path or its own. The list counts from 1: a.qrx is
// 1, b.qrx is added as 2 and found there the second time, and B.qrx becomes 3. ID 4 is then one
// past the end and, like a negative one, gives an empty path.
TEST(TDateiFormatDocRefs, IdsOfReferencedDocuments)
{
    TRefsFixture t;
    TDateiFormat& f = t.F();
    f.DocRefFiles = {t.Path("a.qrx")};
    EXPECT_EQ(f.DocRefFileToID(QString()), 0);
    EXPECT_EQ(f.DocRefFileToID(t.Path("ed/Doc.qrx")), 0);
    EXPECT_EQ(f.DocRefFileToID(t.Path("b.qrx")), 2);
    EXPECT_EQ(f.DocRefFileToID(t.Path("b.qrx")), 2);
    EXPECT_EQ(f.DocRefFileToID(t.Path("B.qrx")), 3);  // letter case counts
    EXPECT_EQ(f.DocRefFiles.size(), 3);

    EXPECT_EQ(f.DocRefFileFromID(0, false), t.Path("ed/Doc.qrx"));
    EXPECT_EQ(f.DocRefFileFromID(4, false), QString());
    EXPECT_EQ(f.DocRefFileFromID(-1, false), QString());
}

// The folder of a moved document was substituted before: its other
// documents are looked for in the new folder, and the list remembers.
TEST(TDateiFormatDocRefs, MovedDocumentFoundThroughItsFoldersPair)
{
    TRefsFixture t;
    TDateiFormat& f = t.F();
    const QString moved = t.Make("new/B.qrx");
    // No pair names B.qrx. Its folder "old" is replaced by "new" from the pair of A.qrx, and the
    // result counts because new/B.qrx exists.
    t.Subst().FileSubstList << t.Path("old/A.qrx") << t.Make("new/A.qrx");
    f.DocRefFiles = {t.Path("old/B.qrx")};
    EXPECT_EQ(f.DocRefFileFromID(1, false), moved);
    EXPECT_EQ(f.DocRefFiles, QStringList({moved}));
}

// A file that exists keeps its name, then the pairs are tried, and only when they fail is the user
// asked. A relative name is counted from "ed", so "../here.qrx" is found in the temporary folder,
// and the answer is made relative again.
TEST(TDateiFormatDocRefs, FileSubstitution)
{
    enum TAnswer { NotAsked, Yes, No, TimedOut };
    struct {
        const char* name;
        QString fn;
        bool relative;
        TAnswer answer;
        QString want;
        bool pairAdded;
    } cases[] = {
        {"existing file unchanged", "../here.qrx", true, NotAsked, "../here.qrx", false},
        {"exact pair", "/nowhere/exact.qrx", false, NotAsked, "@/there/exact-new.qrx", false},
        {"folder pair", "/nowhere/other.qrx", false, NotAsked, "@/there/other.qrx", false},
        {"located by the user", "/lost/a.qrx", false, Yes, "@/picked.qrx", true},
        {"located, relative in and out", "../lost/b.qrx", true, Yes, "../picked.qrx", true},
        {"declined", "/lost/c.qrx", false, No, "/lost/c.qrx", false},
        {"question timed out", "/lost/d.qrx", false, TimedOut, "/lost/d.qrx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRefsFixture t;
        TRecordingDateiShell& shell = UseShell();
        t.Make("here.qrx");
        t.Make("there/other.qrx");
        t.Make("there/exact-new.qrx");
        shell.FOpenAnswer = t.Make("picked.qrx");
        // The list is flat, with old and new paths in turn. Neither x.qrx exists, so the second
        // pair serves only through its two folders.
        t.Subst().FileSubstList << "/nowhere/exact.qrx" << t.Path("there/exact-new.qrx") << "/nowhere/x.qrx"
                                << t.Path("there/x.qrx");
        const qsizetype pairs = t.Subst().FileSubstList.size();
        // IdCancel stands for a question that ran out of time. Rows that must not ask leave the
        // answers empty.
        if (c.answer != NotAsked)
            t.context.UI().FAnswers = {c.answer == Yes ? MsgBox::IdYes : c.answer == No ? MsgBox::IdNo : MsgBox::IdCancel};

        QString want = c.want;
        // The temporary folder is known only at run time, so the table writes @ for it.
        want.replace(u'@', t.context.TempFolder());
        EXPECT_EQ(t.F().GetFileSubst(c.fn, c.relative, true), want);
        EXPECT_EQ(t.context.UI().FBoxes.size(), c.answer == NotAsked ? 0u : 1u);
        // A located file is remembered as one pair, which makes two more entries.
        EXPECT_EQ(t.Subst().FileSubstList.size(), pairs + (c.pairAdded ? 2 : 0));
        if (c.answer == Yes) {
            ASSERT_EQ(shell.FOpenRequests.size(), 1u);
            EXPECT_EQ(shell.FOpenRequests[0].Filter, "QRX Files|*.qrx");
            EXPECT_EQ(shell.FOpenRequests[0].DefaultExt, "qrx");
            EXPECT_TRUE(shell.FOpenRequests[0].Title.contains(QFileInfo(c.fn).fileName()));
        }
        if (c.answer == No || c.answer == TimedOut) {
            // Never asked again during the run.
            EXPECT_EQ(t.F().GetFileSubst(c.fn, c.relative, true), want);
            EXPECT_EQ(t.context.UI().FBoxes.size(), 1u);
        }
        EXPECT_EQ(t.F().GetFileSubst("/elsewhere/quiet.qrx", false, false), "/elsewhere/quiet.qrx");  // without Ask
    }
}

// A FIFO found where a referenced document should be counts as missing.
TEST(TDateiFormatDocRefs, FifoIsNoDocument)
{
    TRefsFixture t;
    const QString fifo = t.Path("pipe.qrx");
    // The name exists but is no regular file; opening a FIFO to read would wait until something
    // opens it to write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    t.context.UI().FAnswers = {MsgBox::IdNo};
    EXPECT_EQ(t.F().GetFileSubst(fifo, false, true), fifo);
    EXPECT_EQ(t.context.UI().FBoxes.size(), 1u);
}

TEST(TDateiFormatDocRefs, FileListsRoundTrip)
{
    TRefsFixture t;
    TDateiFormat& f = t.F();
    const QString base = t.context.TempFolder();
    struct {
        const char* name;
        // A \x escape takes in every hex digit that follows, so byte 01 must stand before another
        // character, such as the s of "sub" or a slash.
        QByteArray stored;  // items joined by byte 01
        bool relative;
        QStringList read;
        QByteArray written;
    } cases[] = {
        {"relative", "../a/b.qrx\x01sub/c.qrx", true, {base + "/a/b.qrx", base + "/ed/sub/c.qrx"},
         "../a/b.qrx\x01sub/c.qrx"},
        {"relative, made on Windows", "..\\a\\b.qrx", true, {base + "/a/b.qrx"}, "../a/b.qrx"},
        {"absolute", "/x/y.qrx\x01/x/z.qrx", false, {"/x/y.qrx", "/x/z.qrx"}, "/x/y.qrx\x01/x/z.qrx"},
        {"empty", "", false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList list;
        f.FileListFromString(c.stored, list, false, c.relative);
        EXPECT_EQ(list, c.read);
        EXPECT_EQ(f.FileListToString(list, c.relative), c.written);
    }

    QStringList unique = {"/x/y.qrx"};
    // With true, a path already in the list is skipped, whether it was there before or came from
    // the same text. The list is added to, not replaced.
    f.FileListFromString("/x/y.qrx\x01/x/z.qrx\x01/x/z.qrx", unique, true, false);
    EXPECT_EQ(unique, QStringList({"/x/y.qrx", "/x/z.qrx"}));
    QStringList all;
    f.FileListFromString("/x/z.qrx\x01/x/z.qrx", all, false, false);
    EXPECT_EQ(all.size(), 2);
}
