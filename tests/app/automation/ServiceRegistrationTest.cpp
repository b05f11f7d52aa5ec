/*
 * Tests the service files by which the bus starts the program on demand. The first tests call the
 * library functions for text, folder, writing and removing; the later ones run the built program
 * with its switches and judge it by exit code, error output and the files it leaves. What gets
 * written goes into temporary folders, to which the program is led by XDG_DATA_HOME. The failure
 * cases make a folder or file name unusable and expect an error that is reported.
 */
#include "app/automation/ServiceRegistration.h"
#include "platform/Errors.h"
#include "support/TEnvironmentOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString ProgramPath()
{
    // The macro is joined to the literal when compiling, so the build must define it as a string
    // literal, and the program must be built before these tests run.
    return QStringLiteral(TEST_BINARY_DIR "/app/lectiora");
}

QString Read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, so the checks for contained text fail on a
    // missing file as well.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct TRun {
    int exitCode;
    QString err;
};

TRun RunProgram(const QStringList& args, const QString& dataHome)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is passed on; this one variable moves the program's per-user
    // folder into the test's own.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    program.setProcessEnvironment(environment);
    program.start(ProgramPath(), args);
    program.waitForFinished(60000);
    // A crash becomes -1, so it cannot pass for a successful run.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardError())};
}

}  // namespace

TEST(ServiceRegistration, FilesNameTheServiceAndStartTheProgramForAutomation)
{
    // A plain path stands unquoted. In the second case the blank makes quotes necessary, and the
    // quote inside the path closes the quoted part, follows as \', and opens a new one: it's
    // becomes it'\''s.
    EXPECT_EQ(ServiceFileText(QStringLiteral("QRX.Application"), QStringLiteral("/opt/lectiora/bin/lectiora")),
              QStringLiteral("[D-BUS Service]\nName=QRX.Application\nExec=/opt/lectiora/bin/lectiora -Automation\n"));
    // The bus splits Exec like a shell: blanks and quotes must stay in the path.
    EXPECT_EQ(ServiceFileText(QStringLiteral("QRX.TextWindow"), QStringLiteral("/home/a b/it's/lectiora")),
              QStringLiteral("[D-BUS Service]\nName=QRX.TextWindow\nExec='/home/a b/it'\\''s/lectiora' -Automation\n"));
}

TEST(ServiceRegistration, PerUserFolderFollowsXdgDataHome)
{
    {
        // Each setting has a block of its own, so the first has ended before the second begins.
        TEnvironmentOverride data("XDG_DATA_HOME", "/tmp/somewhere");
        EXPECT_EQ(ServiceFolder(true), QStringLiteral("/tmp/somewhere/dbus-1/services"));
    }
    {
        TEnvironmentOverride data("XDG_DATA_HOME", "relative/path");  // not absolute: ignored, as the bus does
        EXPECT_EQ(ServiceFolder(true), QDir::homePath() + QStringLiteral("/.local/share/dbus-1/services"));
    }
    EXPECT_EQ(ServiceFolder(false), QStringLiteral("/usr/local/share/dbus-1/services"));
}

TEST(ServiceRegistration, WritesAndRemovesBothFiles)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/dbus-1/services");
    // The folder does not exist yet; writing has to make it, with the dbus-1 above it.
    WriteServiceFiles(folder, QStringLiteral("/usr/bin/lectiora"));
    // entryList sorts by name, so the order is fixed, and comparing the whole list also shows that
    // no other visible file was left.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({QStringLiteral("QRX.Application.service"), QStringLiteral("QRX.TextWindow.service")}));
    EXPECT_TRUE(Read(folder + QStringLiteral("/QRX.TextWindow.service")).contains(QStringLiteral("Name=QRX.TextWindow\n")));
    RemoveServiceFiles(folder);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_NO_THROW(RemoveServiceFiles(folder));  // nothing left to remove is no failure
}

TEST(ServiceRegistration, AReadOnlyFolderFailsWithTheSystemsReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/services");
    QDir().mkpath(folder);
    // Written once while the folder still allows it, so that there are files which the failing
    // calls below could damage.
    WriteServiceFiles(folder, QStringLiteral("/usr/bin/lectiora"));
    // Reading and entering stay allowed, so the files can still be checked; making and removing
    // entries is what fails.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    try {
        // Uses try and not EXPECT_THROW because the error number matters as well: it must be the
        // system's own, EACCES.
        WriteServiceFiles(folder, QStringLiteral("/usr/bin/lectiora"));
        ADD_FAILURE() << "written into a read-only folder";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.ErrorNumber(), EACCES);
    }
    // Removing a file needs write permission on its folder, so this fails too, and the file must
    // still have its content.
    EXPECT_THROW(RemoveServiceFiles(folder), EFileError);
    EXPECT_TRUE(Read(folder + QStringLiteral("/QRX.Application.service")).contains(QStringLiteral("/usr/bin/lectiora")));
    // The folder must be writable again, or QTemporaryDir could not delete what is in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The program's own switches, in any letter case, end at once.
TEST(ServiceRegistration, ProgramSwitchesRegisterAndUnregister)
{
    QTemporaryDir temp;
    const QString services = temp.path() + QStringLiteral("/dbus-1/services");
    const TRun reg = RunProgram({QStringLiteral("-RegServerPerUser")}, temp.path());
    ASSERT_EQ(reg.exitCode, 0) << reg.err.toStdString();
    const QString text = Read(services + QStringLiteral("/QRX.Application.service"));
    // The program writes its path with symbolic links resolved, so the expected path is resolved
    // in the same way.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=") + QFileInfo(ProgramPath()).canonicalFilePath() +
                              QStringLiteral(" -Automation"))) << text.toStdString();
    // The same kind of switch with a slash and in lower case, to show that both spellings are
    // taken.
    EXPECT_EQ(RunProgram({QStringLiteral("/unregserverperuser")}, temp.path()).exitCode, 0);
    EXPECT_FALSE(QFile::exists(services + QStringLiteral("/QRX.Application.service")));
    EXPECT_FALSE(QFile::exists(services + QStringLiteral("/QRX.TextWindow.service")));
}

// A folder the program cannot write, or a file where a folder must go (the
// one that holds for root too): a message and a failed exit, nothing half done.
TEST(ServiceRegistration, ProgramReportsAFolderItCannotWrite)
{
    // Each case spoils a fresh data folder in its own way before the program runs. The second puts
    // a plain file named dbus-1 where the folder must go, which stops root as well.
    struct {
        const char* name;
        bool needsNonRoot;
        std::function<void(const QString& dataHome)> spoil;
    } cases[] = {
        {"read-only data folder", true,
         [](const QString& dataHome) { QFile::setPermissions(dataHome, QFile::ReadOwner | QFile::ExeOwner); }},
        {"a file where the bus folder goes", false,
         [](const QString& dataHome) {
             QFile file(dataHome + QStringLiteral("/dbus-1"));
             // An ASSERT returns without a value, so it can stand in this function, which returns
             // nothing; a failure ends the function but not the test.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;  // root writes into read-only folders
        QTemporaryDir temp;
        c.spoil(temp.path());
        const TRun run = RunProgram({QStringLiteral("-REGSERVERPERUSER")}, temp.path());
        // Done before the checks and in both cases, so that QTemporaryDir can clean up whatever
        // the result.
        QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(QStringLiteral("not registered"))) << run.err.toStdString();
    }
}

// Removal fails where the service file's name is taken by a folder with
// content: reported, not passed over.
TEST(ServiceRegistration, ProgramReportsAFileItCannotRemove)
{
    QTemporaryDir temp;
    // mkpath turns the service file's name into a folder with another folder in it. Neither
    // removing a file nor removing an empty folder works on that, not even for root, so no skip is
    // needed here.
    const QString blocker = temp.path() + QStringLiteral("/dbus-1/services/QRX.Application.service/inside");
    ASSERT_TRUE(QDir().mkpath(blocker));
    const TRun run = RunProgram({QStringLiteral("-UnRegServerPerUser")}, temp.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("not unregistered"))) << run.err.toStdString();
}
