/*
 * Checks the handling of paths as text, the lock test and deletion of files, and the recognition
 * of command line switches. Path functions get Windows and POSIX forms side by side, since they go
 * by the delimiters in the text and not by the platform. Relative paths are checked in both
 * directions: what MakeRelativePath shortens, ExpandRelativePath must restore. The lock test needs
 * a real file and a second process, and the switch test needs a process in which no
 * QCoreApplication exists yet.
 */
#include "core/files/PathText.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(PathText, FileNames)
{
    // Only a dot after the last delimiter begins an extension, so "/a.b/doc" gains ".qrx" and its
    // folder name stays whole. A drive colon ends the folder part too, which makes "x" the base
    // name of "C:x.txt".
    struct { const char* name; QString got, want; } cases[] = {
        {"extension with dot", WithFileExt("doc.txt", ".bak"), "doc.bak"},
        {"extension without dot", WithFileExt("doc.txt", "bak"), "doc.bak"},
        {"no extension before", WithFileExt("doc", "bak"), "doc.bak"},
        {"removing the extension", WithFileExt("doc.txt", ""), "doc"},
        {"dot in a folder name", WithFileExt("/a.b/doc", "qrx"), "/a.b/doc.qrx"},
        {"dot in a Windows folder", WithFileExt("C:\\a.b\\doc", "qrx"), "C:\\a.b\\doc.qrx"},
        {"last extension only", WithFileExt("a.tar.gz", "zip"), "a.tar.zip"},
        {"base name POSIX", ExtractFileBaseName("/home/u/edition.qrx"), "edition"},
        {"base name Windows", ExtractFileBaseName("C:\\docs\\edition.v2.qrx"), "edition.v2"},
        {"base name drive", ExtractFileBaseName("C:x.txt"), "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(PathDelimOf("C:\\a\\b"), u'\\');
    EXPECT_EQ(PathDelimOf("/a/b"), u'/');
    EXPECT_TRUE(IsPathDelim(u'\\'));
    // The colon is no delimiter here, although the base name is cut after it.
    EXPECT_FALSE(IsPathDelim(u':'));
}

TEST(PathText, RelativePaths)
{
    // The base names a file, so its last part does not count. From C:\a\b\doc to C:\a\c\pic the
    // common folder is C:\a; one step up leaves b, which gives ..\c\pic. Whole folder names are
    // compared, so ab and ac have nothing in common.
    struct { const char* name; QString base, target, relative; } cases[] = {
        {"sibling folder", "C:\\a\\b\\doc", "C:\\a\\c\\pic", "..\\c\\pic"},
        {"same folder", "C:\\a\\b\\doc", "C:\\a\\b\\pic", "pic"},
        {"subfolder", "C:\\a\\b\\doc", "C:\\a\\b\\img\\pic", "img\\pic"},
        {"other drive", "C:\\a\\b\\doc", "D:\\a\\c\\pic", "D:\\a\\c\\pic"},
        {"common name prefix is not a folder", "C:\\ab\\doc", "C:\\ac\\pic", "..\\ac\\pic"},
        {"POSIX sibling", "/home/u/docs/a.qrx", "/home/u/pics/p.png", "../pics/p.png"},
        {"POSIX far away", "/home/u/docs/a.qrx", "/etc/x", "../../../etc/x"},
        {"POSIX same folder", "/home/u/a.qrx", "/home/u/p.png", "p.png"},
        {"short base", "C:", "C:\\x\\y", "C:\\x\\y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeRelativePath(c.base, c.target), c.relative);
        // A target that came back unchanged, as on another drive, has no relative form to expand.
        if (c.relative != c.target) {
            EXPECT_EQ(ExpandRelativePath(c.base, c.relative), c.target);
        }
    }
}

TEST(PathText, ExpandingPaths)
{
    // Each ".." removes one folder of the base while there is one. From C:\a\doc the first removes
    // a, the second finds only the drive and stays in the result, which gives C:\..\x. The base
    // "doc" has no folder at all, so both steps remain.
    struct { const char* name; QString base, relative, want; } cases[] = {
        {"up one", "C:\\a\\b\\doc", "..\\c\\pic", "C:\\a\\c\\pic"},
        {"up beyond the root stops", "C:\\a\\doc", "..\\..\\x", "C:\\..\\x"},
        {"absolute with drive", "C:\\a\\doc", "D:\\x", "D:\\x"},
        {"UNC path", "C:\\a\\doc", "\\\\server\\x", "\\\\server\\x"},
        {"POSIX absolute", "/home/u/a.qrx", "/etc/x", "/etc/x"},
        {"POSIX up two", "/home/u/docs/a.qrx", "../../v/x", "/home/v/x"},
        {"relative base keeps leading ups", "doc", "../../x", "../../x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandRelativePath(c.base, c.relative), c.want);
    }
}

TEST(PathText, FileIsLockedAndDeleting)
{
    TTestContext test;
    const QString path = QDir(test.TempFolder()).filePath("locked.qrx");
    // A file that does not exist counts as locked, so a true result does not prove that someone
    // holds it.
    EXPECT_TRUE(FileIsLocked(path));  // missing
    WriteAll(path, "x");
    EXPECT_FALSE(FileIsLocked(path));

    // Another process holds an advisory lock on the file.
    int ready[2];
    // The child reports through this pipe that it has the lock. Without that signal the parent
    // could test the file too early.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        flock(fd, LOCK_EX);
        (void)!write(ready[1], "1", 1);
        // Keeps the child alive, and with it the lock, until the parent kills it.
        pause();
        // Leaves without running destructors or exit handlers, which in the child are copies of
        // those of the test program.
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(FileIsLocked(path));
    kill(child, SIGKILL);
    // The lock goes when the child's descriptor is closed at its end. Waiting for that end makes
    // sure the next check finds the file free, and leaves no zombie behind.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_FALSE(FileIsLocked(path));

    auto stream = std::make_unique<QFile>(path);
    ASSERT_TRUE(stream->open(QIODevice::ReadWrite));
    FreeAndDeleteFile(stream);
    // The pointer is passed by reference and is null afterwards, which makes the second call below
    // possible.
    EXPECT_EQ(stream, nullptr);
    EXPECT_FALSE(QFile::exists(path));
    FreeAndDeleteFile(stream);  // nothing held: nothing happens
}

TEST(PathText, SwitchParameters)
{
    EXPECT_FALSE(IsSwitchParam(1));  // no application yet
    // Writable arrays, because argv takes pointers to non-const char. They and argc must outlive
    // the application object, which keeps referring to them.
    char program[] = "lectiora", dashO[] = "-O", slashP[] = "/P", dash[] = "-", file[] = "a.qrx";
    char* argv[] = {program, dashO, slashP, dash, file, nullptr};
    int argc = 5;
    QCoreApplication app(argc, argv);
    // Index 0 is the program, so the parameters run from 1 to 4. The lone dash at 3 and the file
    // name at 4 are no switches, and 5 and -1 lie outside the list and must give false.
    EXPECT_TRUE(IsSwitchParam(1));
    EXPECT_TRUE(IsSwitchParam(2));
    EXPECT_FALSE(IsSwitchParam(3));
    EXPECT_FALSE(IsSwitchParam(4));
    EXPECT_FALSE(IsSwitchParam(5));
    EXPECT_FALSE(IsSwitchParam(-1));
}

TEST(PathText, SlashStartsASwitchOnlyWhenItCannotBeAPath)
{
    // A dash followed by text is enough for a switch. After a slash only a single letter or a
    // known keyword counts, and the keyword must be the whole text: "/P" is a switch, while "/ab"
    // and "/EMBEDDING/x" are taken as paths.
    struct { const char* name; const char* param; bool isSwitch; } cases[] = {
        {"dash letter",           "-P",              true},
        {"dash word",             "-print",          true},
        {"slash letter",          "/P",              true},
        {"automation keyword",    "/Automation",     true},
        {"registration keyword",  "/unregserver",    true},
        {"absolute path",         "/home/a.qrx",     false},
        {"short absolute path",   "/ab",             false},
        {"keyword as a folder",   "/EMBEDDING/x",    false},
        {"lone dash",             "-",               false},
        {"plain name",            "a.qrx",           false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSwitchText(QString::fromUtf8(c.param)), c.isSwitch);
    }
}
