/*
 * Checks how temporary files are named, created, filled and cleared away. Each test works in the
 * folder of its own TTestContext, whose clock, file operations and instance marker can be
 * replaced, so ages, failures and vanished instances are set up without waiting or killing
 * anything. New names are QRX, a hexadecimal number and an extension, and both clean-ups decide by
 * that pattern what may go. One of them also wants files older than a day, the other wants an
 * instance number that nobody holds any more.
 */
#include "core/files/TempFiles.h"
#include "platform/Errors.h"
#include "platform/storage/TInstanceMarker.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Every name with another extension than .TMP is taken already.
class TExtensionsTakenFileOps : public TFileOps {
public:
    // Refuses exclusive creation of names without .TMP, setting errno as the system does for an
    // existing file. Other calls go through, so a .TMP file can still be made while every attempt
    // at the wanted extension fails.
    int Open(const QString& path, int flags, mode_t mode) override
    {
        if ((flags & O_EXCL) && !path.endsWith(u".TMP"_qs)) {
            errno = EEXIST;
            return -1;
        }
        return TFileOps::Open(path, flags, mode);
    }
};

// Folders are listed as well as files, sorted by name, so a test can compare the whole visible
// content of a folder.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets the modification time with the touch program, which reads the date as local time. The
// result is false too if the program cannot be started.
bool Touch(const QString& path, const QString& date)
{
    return QProcess::execute(u"touch"_qs, {u"-d"_qs, date, path}) == 0;
}

// Owns a descriptor and closes it at the end of the scope, also when a failed assertion leaves the
// test early. A negative value from a failed open is not closed.
class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() { if (FFd >= 0) ::close(FFd); }
    int Get() const { return FFd; }

private:
    int FFd;
};

}  // namespace

TEST(TempFiles, NewTempFileNameCreatesEmptyQrxFileInTempFolder)
{
    TTestContext test;
    const QString first = NewTempFileName();
    const QString second = NewTempFileName();
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        // The returned path has its symbolic links resolved, so it is compared with the canonical
        // form of the folder.
        EXPECT_EQ(info.absolutePath(), QDir(test.TempFolder()).canonicalPath());
        EXPECT_TRUE(QRegularExpression("^QRX[0-9A-F]+\\.TMP$").match(info.fileName()).hasMatch())
            << info.fileName().toStdString();
    }
}

TEST(TempFiles, NewTempFileNameExtGivesAnEmptyFileWithTheExtension)
{
    TTestContext test;
    const QString name = NewTempFileNameExt(u"pdf"_qs);
    const QFileInfo info(name);
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(QRegularExpression("^QRX[0-9A-F]+\\.pdf$").match(info.fileName()).hasMatch())
        << info.fileName().toStdString();
    EXPECT_EQ(FilesIn(test.TempFolder()), QStringList{info.fileName()});  // no .TMP left behind
}

TEST(TempFiles, NewTempFileNameExtNeverTakesOverAnExistingFile)
{
    TTestContext test;
    const QString first = NewTempFileNameExt(u"pdf"_qs);
    // Content makes a takeover visible: a later call that reused the name would truncate or
    // replace it.
    WriteAll(first, "keep me");
    for (int i = 0; i < 50; ++i)
        NewTempFileNameExt(u"pdf"_qs);
    EXPECT_EQ(ReadAll(first), QByteArray("keep me"));
}

// Regression: the retry ran "until a rename succeeds", forever when every
// name with the extension was taken.
TEST(TempFiles, NewTempFileNameExtGivesUpAfterBoundedAttempts)
{
    TTestContext test;
    test.UseFiles(std::make_unique<TExtensionsTakenFileOps>());
    EXPECT_THROW(NewTempFileNameExt(u"pdf"_qs), EFileError);
    // The failed call must also remove what it made on the way; .TMP files could still be created
    // here.
    EXPECT_TRUE(FilesIn(test.TempFolder()).isEmpty());
}

TEST(TempFiles, StartUpCleanUpDeletesOnlyOldQrxTmpFiles)
{
    TTestContext test;  // the fake clock says 2026-01-01 12:00
    const QDir folder(test.TempFolder());
    // With the clock at noon on 1 January, the limit is noon on 31 December. A file goes only if
    // it is older than that, is no folder and has a matching name, so the cases after the first
    // four are old enough and test the other two conditions.
    struct {
        const char* name;
        const char* modified;
        bool directory;
        bool wantDeleted;
    } cases[] = {
        {"QRX1A.TMP", "2025-12-30 12:00", false, true},
        {"QRX2B.TMP", "2025-12-31 11:00", false, true},   // 25 hours
        {"QRX3C.TMP", "2025-12-31 13:00", false, false},  // 23 hours
        {"QRX4D.TMP", "2026-01-01 11:00", false, false},
        {"QRX5E.pdf", "2025-12-01 12:00", false, false},
        {"qrx6F.tmp", "2025-12-01 12:00", false, false},
        {"ABC7.TMP", "2025-12-01 12:00", false, false},
        {"QRXDIR.TMP", "2025-12-01 12:00", true, false},
        // only the names the program gives: exact case, hex digits only
        {"QRX10000.TMP", "2025-12-01 12:00", false, true},
        {"QRX-user-file.TMP", "2025-12-01 12:00", false, false},
        {"QRX.TMP", "2025-12-01 12:00", false, false},
        {"QRX1a.TMP", "2025-12-01 12:00", false, false},
        {"QRX1A.tmp", "2025-12-01 12:00", false, false},
        {"QRXG1.TMP", "2025-12-01 12:00", false, false},
        {"QRX123456789.TMP", "2025-12-01 12:00", false, false},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        if (c.directory)
            ASSERT_TRUE(folder.mkdir(QString::fromLatin1(c.name)));
        else
            WriteAll(path, "x");
        // Must follow the writing, which would set the modification time to the present.
        ASSERT_TRUE(Touch(path, QString::fromLatin1(c.modified))) << "touch failed";
    }
    DeleteOldTempFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!QFileInfo::exists(folder.filePath(QString::fromLatin1(c.name))), c.wantDeleted);
    }
}

// Regression: a missing temp folder had an empty canonical path, so names
// landed in the root folder and the clean-up swept the current folder.
TEST(TempFiles, MissingTempFolderFailsInsteadOfUsingAnotherFolder)
{
    TTestContext test;
    const QString missing = test.TempFolder() + u"/missing"_qs;
    test.Context().SetTempFolder(missing);
    // The path is given back as it was set although the folder does not exist, so the calls below
    // fail on that path and do not slip to another one.
    EXPECT_EQ(GetTempFolder(), missing);
    EXPECT_THROW(NewTempFileName(), EFileError);
    // Clean-up treats a missing folder as nothing to do, while creating a file there is an error.
    EXPECT_NO_THROW(DeleteOldTempFiles());
}

TEST(TempFiles, AppendFileRangeCopiesTheRangeInBlocks)
{
    TTestContext test;
    QByteArray source;
    // The letters repeat every 26 bytes and a block of 2048 is no multiple of that, so a block
    // that is repeated or shifted changes the result.
    for (int i = 0; i < 5000; ++i)
        source.append(char('a' + i % 26));
    const QString src = test.TempFolder() + u"/src"_qs;
    const QString dest = test.TempFolder() + u"/dest"_qs;
    WriteAll(src, source);
    WriteAll(dest, "head:");
    {
        TFd in(ResetUntyped(src));
        // Opened at position 0 without O_APPEND; "head:" stays because the copy goes to the end of
        // the target.
        TFd out(::open(dest.toLocal8Bit().constData(), O_RDWR));
        // The end is exclusive: 4197 - 100 = 4097 bytes, which is 2 * 2048 + 1.
        AppendFileRange(out.Get(), in.Get(), 100, 4197);  // two whole blocks and a part
        AppendFileRange(out.Get(), in.Get(), 7, 7);       // empty range
        // Starts before the earlier range, so the source must be positioned anew in each call and
        // not read on from where it stood.
        AppendFileRange(out.Get(), in.Get(), 0, 3);
    }
    EXPECT_EQ(ReadAll(dest), "head:" + source.mid(100, 4097) + source.left(3));
}

TEST(TempFiles, AppendFileRangeFailures)
{
    TTestContext test;
    const QString src = test.TempFolder() + u"/src"_qs;
    const QString dest = test.TempFolder() + u"/dest"_qs;
    WriteAll(src, QByteArray(3000, 's'));
    TFd in(ResetUntyped(src));
    TFd out(RewriteUntyped(dest));
    // The source has 3000 bytes and the range ends one past them. A short source is an error, not
    // a shorter copy.
    EXPECT_THROW(AppendFileRange(out.Get(), in.Get(), 2000, 3001), EFileError);  // source too short

    test.UseFiles(std::make_unique<TFailingFileOps>(2, TFailingFileOps::kWrite));
    // 3000 bytes go out as 2048 and 952, which lets a write fail after an earlier one has
    // succeeded.
    EXPECT_THROW(AppendFileRange(out.Get(), in.Get(), 0, 3000), EFileError);
    EXPECT_THROW(ResetUntyped(test.TempFolder() + u"/missing"_qs), EFileError);
}

// Regression: what a killed instance left in the temporary folder and
// beside the targets of its exports stayed for good (only files a day old
// went, and only when no instance at all ran). The names of a running
// instance carry its number; the files of numbers nobody holds go at once,
// those of running instances and names without a number stay.
TEST(TempFiles, FilesOfInstancesThatHaveGoneAreDeleted)
{
    TTestContext test;
    const QString markers = test.TempFolder() + u"/state"_qs;
    ASSERT_TRUE(QDir().mkpath(markers));
    const QString folder = test.TempFolder() + u"/exports"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    // Three markers in one process stand for three running instances. Releasing one later plays
    // the instance that has gone.
    auto self = TInstanceMarker::Enter(markers, {});
    auto running = TInstanceMarker::Enter(markers, {});
    auto gone = TInstanceMarker::Enter(markers, {});
    ASSERT_NE(self, nullptr);
    ASSERT_NE(running, nullptr);
    ASSERT_NE(gone, nullptr);
    // Builds a name as an instance would: its number in the bits above the lower 16, a running
    // number below. Instance 3 with 0x2A gives 3002A, so QRX3002A.TMP.
    const auto nameOf = [](const TInstanceMarker& marker, uint32_t number) {
        return u"QRX%1.TMP"_qs.arg(QString::number((uint32_t(marker.Number()) << 16) | number, 16).toUpper());
    };
    // New names take their number from the marker set in the context, so this file belongs to the
    // instance that will vanish.
    test.Context().SetInstanceMarker(gone.get());
    const QString made = NewTempFileNameIn(folder);
    EXPECT_EQ(TempFileInstance(QFileInfo(made).fileName()), gone->Number());
    const QString goneName = nameOf(*gone, 0x2A);
    const QString goneLink = nameOf(*gone, 0x2B);
    const QString runningName = nameOf(*running, 0x2A);
    const QString ownName = nameOf(*self, 0x2A);
    for (const QString& name : {goneName, runningName, ownName, u"QRX1B2C.TMP"_qs, u"QRX10000.TMP"_qs,
                                u"QRX-notes.TMP"_qs, u"elsewhere.txt"_qs})
        WriteAll(folder + u'/' + name, "x");
    // A link with a matching name and a vanished number. It must stay, and so must the file it
    // points to.
    ASSERT_TRUE(QFile::link(folder + u"/elsewhere.txt"_qs, folder + u'/' + goneLink));
    // Kept now, because the marker is destroyed before the number is compared at the end.
    const uint16_t goneNumber = gone->Number();
    // The context holds a plain pointer, so it must be moved to another marker before this one is
    // destroyed.
    test.Context().SetInstanceMarker(self.get());
    gone.reset();

    DeleteLeftoverTempFiles(folder);
    // Missing from the list are the file made through NewTempFileNameIn and the one named by hand
    // for the same instance.
    QStringList want{goneLink, runningName, ownName, u"QRX-notes.TMP"_qs, u"QRX10000.TMP"_qs, u"QRX1B2C.TMP"_qs,
                     u"elsewhere.txt"_qs};
    want.sort();
    EXPECT_EQ(FilesIn(folder), want);
    // The upper bits of 0x10000 are 1, yet with zero in the lower 16 the name counts as having no
    // instance number. The start-up clean-up still accepts it by age.
    EXPECT_EQ(TempFileInstance(u"QRX10000.TMP"_qs), 0);
    EXPECT_EQ(TempFileInstance(goneName), goneNumber);
    // Locals are destroyed in reverse order, the markers before the context, which must not be
    // left pointing at one.
    test.Context().SetInstanceMarker(nullptr);
}
