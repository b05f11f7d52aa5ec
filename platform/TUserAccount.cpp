/*
 * Looks up the real user's password entry for a display name, and tests the effective user for
 * root.
 */
#include "platform/TUserAccount.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// The account's full name: the comment field up to its first ",".
QString FullNameOf(const passwd& entry)
{
    // "Full Name,Room 5" yields "Full Name".
    if (!entry.pw_gecos)
        return QString();
    return QString::fromLocal8Bit(entry.pw_gecos).section(u',', 0, 0).trimmed();
}

}  // namespace

QString UserDisplayName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit. The strings in entry point into this buffer,
    // so it must outlive their use.
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // A missing entry also returns 0, with found left null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        const QString fullName = FullNameOf(entry);
        if (!fullName.isEmpty())
            return fullName;
        if (entry.pw_name && *entry.pw_name)
            return QString::fromLocal8Bit(entry.pw_name);
    }
    return qEnvironmentVariable("USER");
}

bool IsUserAdministrator()
{
    return geteuid() == 0;
}
