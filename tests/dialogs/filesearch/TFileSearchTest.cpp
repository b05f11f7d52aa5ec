// The file search over a folder tree: listing and searching, the parts
// searched, documents that cannot be opened, folders never entered, an
// open document, Esc, and the window's search, Enter keys and stored folder.
#include "dialogs/DialogTestSupport.h"
#include "tests/document/UndoTestSupport.h"

#include "core/files/PathText.h"
#include "core/files/TQRXIniFile.h"
#include "core/search/FindReplData.h"
#include "dialogs/filesearch/TFileSearch.h"
#include "dialogs/filesearch/TFileSearchDlg.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "editor/TQRXUnicodeEdit.h"
#include "platform/TEscapeCheck.h"
#include "platform/storage/TFileLock.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// A document whose parts hold the texts given (one notes and one
// apparatus part).
QByteArray FileSearchDocument(const QByteArray& text, const QByteArray& header, const QByteArray& apparatus)
{
    // The three arguments fill the main text, the header and the apparatus. The notes are fixed,
    // so a search for the test word in notes alone finds nothing. The string literals are split
    // after \x80 because a hex escape takes in every hex digit that follows, and the 0 or 1 behind
    // it would become part of the number.
    return TextContainer({
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Text", text + " est omnis divisa.{S\\\\S}\r\n"},
        {"HeaderFooter", header + "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "{W\xC2\x80" "0-0\\Gallia\\W} the land of the Gauls\r\n"},
        {"Apparatus1", "{W\xC2\x80" "1-1\\est\\W} " + apparatus + "\r\n"},
    });
}

// tree/                text.qrx (the word in its main text), header.qrx
//                      (only in its header), plain.qrx (nowhere),
//                      broken.qrx (no document), readme.txt (the word)
// tree/.hidden/        hidden.qrx (the word in its main text)
// tree/sub/            deep.qrx (the word in its apparatus), loop: a link
//                      back to tree
class TFileSearchTree {
public:
    TFileSearchTree()
    {
        EnsureApplication();
        // The find data is shared by the whole program, so a pattern or flag left by an earlier
        // test would change the searches here. Tests that set flags of their own must do so after
        // the tree is built.
        FindReplData().Undefine();
        Root = FTest.Docs() + QStringLiteral("/tree");
        // The empty name creates the root itself. WriteAll comes after this, when the folders for
        // its files exist.
        for (const char* folder : {"", "/.hidden", "/sub"})
            QDir().mkpath(Root + QLatin1String(folder));
        Write("text.qrx", FileSearchDocument("needle", "Caesar", "A"));
        Write("header.qrx", FileSearchDocument("Gallia", "needle", "A"));
        Write("plain.qrx", FileSearchDocument("Gallia", "Caesar", "A"));
        Write("broken.qrx", QByteArray("this is not a document needle\r\n"));
        Write("readme.txt", QByteArray("needle\r\n"));
        Write(".hidden/hidden.qrx", FileSearchDocument("needle", "Caesar", "A"));
        Write("sub/deep.qrx", FileSearchDocument("Gallia", "Caesar", "needle"));
        // Made last, pointing from inside sub to the root above it. A search that followed it
        // would meet the same files again under ever longer paths.
        QFile::link(Root, Root + QStringLiteral("/sub/loop"));
    }
    // The list of open documents and the find data outlive the tree, so both are cleared for the
    // next test, even when a test has stopped early. FTest is destroyed after this body, so the
    // documents are closed before it goes.
    ~TFileSearchTree()
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        FindReplData().Undefine();
    }

    void Write(const char* name, const QByteArray& bytes) { WriteAll(Root + u'/' + QLatin1String(name), bytes); }
    // The found paths below Root, as "text.qrx", "sub/deep.qrx".
    QStringList Relative(const QStringList& found) const
    {
        // Keeps the order of the search, so the comparisons in the tests check the order of the
        // results too.
        QStringList out;
        for (const QString& path : found)
            out << QDir(Root).relativeFilePath(path);
        return out;
    }
    TFileSearch Run(const QString& pattern, const TFileSearchParts& parts = {}, bool subDirs = true)
    {
        // Replaces just the pattern. Flags the test has set before the call stay in force.
        FindReplData().Find->Str = pattern;
        TFileSearch search(FindReplData());
        search.Search(Root, subDirs, parts);
        return search;
    }

    TDocumentTest FTest;
    QString Root;
};

// Esc is pressed once the progress line shows the armed text.
class TFileSearchEscape : public TEscapeCheck {
public:
    bool PeekEscape(int32_t) override { return Pressed; }
    bool Pressed = false;
};

}  // namespace

TEST(TFileSearch, WithoutAPatternEveryDocumentIsListedAndNoneOpened)
{
    TFileSearchTree tree;
    const TFileSearch search = tree.Run(QString());
    // The files of a folder come in name order before those of its subfolders, hence sub/deep.qrx
    // at the end. broken.qrx is listed because nothing looks inside it without a pattern, while
    // readme.txt fails on its extension and hidden.qrx on its folder.
    EXPECT_EQ(tree.Relative(search.Found()),
              QStringList({QStringLiteral("broken.qrx"), QStringLiteral("header.qrx"), QStringLiteral("plain.qrx"),
                           QStringLiteral("text.qrx"), QStringLiteral("sub/deep.qrx")}));
    EXPECT_EQ(search.Searched(), 5);
    EXPECT_FALSE(search.Aborted());
    EXPECT_EQ(search.ResultLine(), QStringLiteral("5 file(s) found (5 searched)."));
    EXPECT_EQ(Dateien().Count(), 0);
    // A lock left on a file would show that it had been opened after all, or not released.
    for (const QString& path : search.Found())
        EXPECT_FALSE(FileIsLocked(path)) << path.toStdString();
}

// The link back to the tree is never followed, ".hidden" never entered,
// and the file that is no document counts as searched without a word.
TEST(TFileSearch, PartsSearchedDecideWhichDocumentsMatch)
{
    TFileSearchTree tree;
    // The four flags stand for main text, header and footer, apparatus and notes, in that order;
    // empty braces search them all. The count of searched files does not depend on the parts: it
    // is 5 with subfolders and 4 without, because only deep.qrx lies below the root. broken.qrx is
    // among them and contains the word, yet is not reported as found.
    struct {
        const char* name;
        TFileSearchParts parts;
        bool subDirs;
        QStringList want;
        int32_t searched;
    } cases[] = {
        {"all parts", {}, true, {"header.qrx", "text.qrx", "sub/deep.qrx"}, 5},
        {"without header and footer", {true, false, true, true}, true, {"text.qrx", "sub/deep.qrx"}, 5},
        {"header and footer only", {false, true, false, false}, true, {"header.qrx"}, 5},
        {"apparatus only", {false, false, true, false}, true, {"sub/deep.qrx"}, 5},
        {"notes only", {false, false, false, true}, true, {}, 5},
        {"without subfolders", {}, false, {"header.qrx", "text.qrx"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TFileSearch search = tree.Run(QStringLiteral("needle"), c.parts, c.subDirs);
        EXPECT_EQ(tree.Relative(search.Found()), c.want);
        EXPECT_EQ(search.Searched(), c.searched);
        EXPECT_EQ(Dateien().Count(), 0);
        // The shared flag must follow each run, also back to false: the case with notes only comes
        // after runs that did find something.
        EXPECT_EQ(FindReplData().Found, !c.want.isEmpty());
    }
    EXPECT_TRUE(tree.FTest.UI().FBoxes.empty());
}

// The find window's backwards arrow would have searched each part from its
// start backwards, finding nothing at all.
TEST(TFileSearch, TheBackwardsFlagDoesNotHideMatches)
{
    TFileSearchTree tree;
    // Set after the tree, whose constructor resets the find data. Run leaves the flags alone, so
    // the search starts with both of them.
    FindReplData().Find->Flags = TFindData::Backwards | TFindData::MatchCase;
    const TFileSearch search = tree.Run(QStringLiteral("needle"));
    EXPECT_EQ(search.Found().size(), 3);
    // Whatever the search does about the direction for its own use, the user's flags must be the
    // same afterwards, since the find window works with the same data.
    EXPECT_EQ(FindReplData().Find->Flags, TFindData::Backwards | TFindData::MatchCase);
}

TEST(TFileSearch, ADocumentInUseByAnotherIsSkippedButCounted)
{
    TFileSearchTree tree;
    // Takes the lock as another user of the file would and holds it to the end of the test.
    // text.qrx contains the word, so its absence from the results comes from the lock alone.
    const std::unique_ptr<TFileLock> held = TFileLock::Acquire(tree.Root + QStringLiteral("/text.qrx"));
    ASSERT_NE(held, nullptr);
    const TFileSearch search = tree.Run(QStringLiteral("needle"));
    EXPECT_EQ(tree.Relative(search.Found()), QStringList({"header.qrx", "sub/deep.qrx"}));
    EXPECT_EQ(search.Searched(), 5);
    EXPECT_TRUE(tree.FTest.UI().FBoxes.empty());
}

// Folder order: broken, header (found), plain; Esc is pressed while plain
// is shown, before its parts are searched.
TEST(TFileSearch, EscKeepsWhatWasFoundAndSaysSo)
{
    TFileSearchTree tree;
    auto escape = std::make_unique<TFileSearchEscape>();
    // Taken before the pointer is moved away, as the test still has to press Esc through it. The
    // object stays in place when its unique_ptr is moved.
    TFileSearchEscape& esc = *escape;
    SetCurrentEscapeCheck(std::move(escape));
    FindReplData().Find->Str = QStringLiteral("needle");
    TFileSearch search(FindReplData());
    QStringList shown;
    search.OnProgress = [&](const QString& text) {
        shown << text;
        // The progress text names the document in quotes and without its extension. Setting the
        // flag here fixes the moment of the interruption exactly, with no timing involved.
        if (text.contains(QLatin1String("\"plain\"")))
            esc.Pressed = true;
    };
    search.Search(tree.Root, true, {});
    // Puts a pumping check in place for the tests that follow; esc must not be used after this.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    EXPECT_TRUE(search.Aborted());
    EXPECT_EQ(tree.Relative(search.Found()), QStringList({"header.qrx"}));
    // Three were searched: broken, header and plain. The document at which Esc was pressed is
    // counted, although its parts were not looked at.
    EXPECT_EQ(shown.last(), QStringLiteral("1 file(s) found (3 searched). Search interrupted."));
    EXPECT_EQ(shown[1], QStringLiteral("Searching in \"%1\". Press <Esc> to abort...").arg(tree.Root));
    EXPECT_EQ(Dateien().Count(), 0);
}

// The open copy is searched, with its unsaved edit, and stays as it was.
TEST(TFileSearch, AnOpenDocumentIsSearchedWithoutASecondCopy)
{
    EnsureApplication();
    TUndoScene scene;
    FindReplData().Undefine();
    // The word exists just in memory, not in the file on disk, so it can be found only if the
    // search uses the open copy.
    scene.Change(im_Insert, 0, 1, "needle ");
    TDatei& D = scene.Doc();
    FindReplData().Find->Str = QStringLiteral("needle");
    TFileSearch search(FindReplData());
    search.Search(scene.Test().Docs(), true, {});
    EXPECT_EQ(search.Found(), QStringList({D.PathName()}));
    EXPECT_EQ(Dateien().Count(), 1);
    // The same object must still be registered, not a fresh one opened from the same path. The
    // undo check below shows that the edit has not been saved away or reverted.
    EXPECT_EQ(Dateien().DateiFromPath(D.PathName()), &D);
    EXPECT_TRUE(D.IsAuf());
    EXPECT_TRUE(D.CanUndo());
    D.CloseWithoutSaving();
    FindReplData().Undefine();
}

TEST(TFileSearch, FolderAndNameAreJoinedWithOneSlash)
{
    // The root folder is the special case: it already ends in its slash, and simply adding another
    // would give //a.qrx.
    struct {
        const char* name;
        QString folder;
        QString want;
    } cases[] = {
        {"root", QStringLiteral("/"), QStringLiteral("/a.qrx")},
        {"folder", QStringLiteral("/home/ed"), QStringLiteral("/home/ed/a.qrx")},
        {"folder with its slash", QStringLiteral("/home/ed/"), QStringLiteral("/home/ed/a.qrx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TFileSearch::SubPath(c.folder, QStringLiteral("a.qrx")), c.want);
    }
}

TEST(TFileSearchDlg, SearchFillsTheSortedListAndTheResultLine)
{
    TFileSearchTree tree;
    TFileSearchDlg dlg(nullptr);
    EXPECT_GE(dlg.minimumWidth(), TFileSearchDlg::MinWidth);
    EXPECT_TRUE(dlg.BFindNext->isEnabled());  // listing needs no pattern
    dlg.SetFolder(tree.Root);
    EXPECT_EQ(dlg.Folder(), tree.Root);
    QTest::keyClicks(dlg.EFindWhat, QStringLiteral("needle"));
    // Leaves out header.qrx, whose word stands in the header alone. That brings the three matches
    // down to two, while all five documents still count as searched.
    dlg.BHeader->setChecked(false);
    dlg.BFindNext->click();
    // The list box sorts by full path, so /sub/deep.qrx comes before /text.qrx. The search itself
    // delivers them the other way round.
    EXPECT_EQ(Captions(*dlg.LBFound),
              QStringList({tree.Root + QStringLiteral("/sub/deep.qrx"), tree.Root + QStringLiteral("/text.qrx")}));
    EXPECT_EQ(dlg.LResult->text(), QStringLiteral("2 file(s) found (5 searched)."));
    dlg.close();
}

TEST(TFileSearchDlg, EnterOpensInTheListAndDoesNotSearchInTheTree)
{
    TFileSearchTree tree;
    TFileSearchDlg dlg(nullptr);
    QStringList opened;
    // Records the paths in place of opening documents, so the test sees what Enter would open.
    dlg.OpenDocument = [&opened](const QString& path) { opened << path; };
    dlg.SetFolder(tree.Root);
    // Enter in the folder tree must not reach the search button: the list stays empty and the
    // result line blank. The click that follows shows that a search would have filled the list
    // with five entries.
    QTest::keyClick(dlg.ShellTreeView, Qt::Key_Return);
    EXPECT_EQ(dlg.LBFound->count(), 0);
    EXPECT_EQ(dlg.LResult->text(), QString());
    dlg.BFindNext->click();
    ASSERT_EQ(dlg.LBFound->count(), 5);
    // Rows 1 and 3 are selected with a gap between them, so opening just the current row, or the
    // whole range, would be noticed. The paths must arrive in list order.
    dlg.LBFound->item(1)->setSelected(true);
    dlg.LBFound->item(3)->setSelected(true);
    QTest::keyClick(dlg.LBFound, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({dlg.LBFound->item(1)->text(), dlg.LBFound->item(3)->text()}));
    dlg.close();
}

TEST(TFileSearchDlg, TheFolderIsKeptForTheNextWindow)
{
    TFileSearchTree tree;
    const QString folder = tree.Root + QStringLiteral("/sub");
    {
        // Lives in a block of its own, so it is closed and destroyed before the setting is read.
        TFileSearchDlg first(nullptr);
        first.SetFolder(folder);
        first.close();
    }
    EXPECT_EQ(Settings().ReadString(QStringLiteral("FileSearch"), QStringLiteral("Path"), QString()), folder);
    // Gets no SetFolder call, so the folder it shows can come only from what the first window
    // stored.
    TFileSearchDlg second(nullptr);
    EXPECT_EQ(second.Folder(), folder);
    second.close();
}
