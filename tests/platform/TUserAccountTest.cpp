#include "platform/TUserAccount.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Output of an outside tool, or a null string when it cannot run.
QString OutputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

}  // namespace

// getent reads the same password database: field 5 is the comment whose
// first part is the full name, field 1 the login name.
TEST(TUserAccount, DisplayNameAgreesWithGetent)
{
    const QString uid = OutputOf(u"id"_qs, {u"-u"_qs});
    const QString entry = OutputOf(u"getent"_qs, {u"passwd"_qs, uid});
    if (uid.isEmpty() || entry.isEmpty())
        GTEST_SKIP() << "id or getent not available";
    const QStringList fields = entry.split(u':');
    ASSERT_GE(fields.size(), 5);
    const QString fullName = fields[4].section(u',', 0, 0).trimmed();
    EXPECT_EQ(UserDisplayName().toStdString(), (fullName.isEmpty() ? fields[0] : fullName).toStdString());
}

TEST(TUserAccount, AdministratorMeansEffectiveUidZero)
{
    const QString euid = OutputOf(u"id"_qs, {u"-u"_qs});
    if (euid.isEmpty())
        GTEST_SKIP() << "id not available";
    EXPECT_EQ(IsUserAdministrator(), euid == u"0"_qs);
}
