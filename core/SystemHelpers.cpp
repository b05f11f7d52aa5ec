#include "core/SystemHelpers.h"

#include "platform/TAppContext.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <pwd.h>
#include <unistd.h>

namespace {

QString ReadSupplyValue(const QDir& supply, const char* name)
{
    QFile file(supply.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(64)).trimmed();
}

void Beep()
{
    if (TAppContext::Exists())
        TAppContext::Current().UI().Beep();
}

}  // namespace

bool ShellOpen(const QString& target)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

bool HasAdminRights()
{
    return geteuid() == 0;
}

// A mains adapter that reports itself decides; without one (desktops, some
// laptops) only a discharging battery means battery power.
bool IsOnMainsPower(const QString& powerSupplyFolder)
{
    const QDir folder(powerSupplyFolder);
    bool hasMains = false;
    bool discharging = false;
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir supply(folder.filePath(entry));
        const QString type = ReadSupplyValue(supply, "type");
        if (type == u"Mains") {
            if (ReadSupplyValue(supply, "online") == u"1")
                return true;
            hasMains = true;
        } else if (type == u"Battery" && ReadSupplyValue(supply, "status") == u"Discharging") {
            discharging = true;
        }
    }
    return !hasMains && !discharging;
}

QString GetUserDisplayName()
{
    const passwd* user = getpwuid(geteuid());
    if (user == nullptr)
        return qEnvironmentVariable("USER");
    const QString fullName = QString::fromLocal8Bit(user->pw_gecos).section(u',', 0, 0).trimmed();
    return fullName.isEmpty() ? QString::fromLocal8Bit(user->pw_name) : fullName;
}

void BeepWarning()
{
    Beep();
}

void BeepInfo()
{
    Beep();
}
