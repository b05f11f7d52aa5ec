#include "platform/TPowerStatus.h"

#include <QDir>
#include <QFile>

namespace {

// The first line of a small attribute file; empty when it cannot be read.
QString ReadAttribute(const QDir& supply, const char* name)
{
    QFile file(supply.filePath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(256)).section(u'\n', 0, 0).trimmed();
}

// Batteries of mice, keyboards and the like report the scope "Device" and
// say nothing about the machine's own power.
bool IsSystemBattery(const QDir& supply)
{
    return ReadAttribute(supply, "type") == QLatin1String("Battery") &&
           ReadAttribute(supply, "scope") != QLatin1String("Device") &&
           ReadAttribute(supply, "present") != QLatin1String("0");
}

bool IsOnlineSupply(const QDir& supply)
{
    return ReadAttribute(supply, "type") != QLatin1String("Battery") &&
           ReadAttribute(supply, "online") == QLatin1String("1");
}

}  // namespace

TACLineStatus ACLineStatus(const QString& root)
{
    const QDir folder(root);
    if (!folder.exists())
        return TACLineStatus::Unknown;
    bool hasSystemBattery = false;
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        const QDir supply(folder.filePath(name));
        if (IsOnlineSupply(supply))
            return TACLineStatus::Online;
        hasSystemBattery = hasSystemBattery || IsSystemBattery(supply);
    }
    return hasSystemBattery ? TACLineStatus::Offline : TACLineStatus::Online;
}
