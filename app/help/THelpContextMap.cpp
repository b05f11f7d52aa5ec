/*
 * Reads the help context map from text into an ordered map and looks topics up in it. Load checks
 * the file and passes its UTF-8 text to FromText, which keeps the lines that match the entry
 * pattern.
 */
#include "app/help/THelpContextMap.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The map is a small file shipped with the program; anything larger is not it.
constexpr qint64 MaxMapBytes = 1 << 20;

}  // namespace

THelpContextMap THelpContextMap::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxMapBytes)
        return {};
    return FromText(QString::fromUtf8(file.readAll()));
}

THelpContextMap THelpContextMap::FromText(const QString& text)
{
    // Nine digits at most keep the number within int32_t (999999999 is below 2147483647). The
    // trailing blanks also take up the "\r" of a CRLF line end.
    static const QRegularExpression Entry(QStringLiteral("^\\s*(\\d{1,9})\\s+(\\S+)\\s*$"));
    THelpContextMap map;
    for (const QString& line : text.split(u'\n')) {
        const QRegularExpressionMatch match = Entry.match(line);
        // When a context occurs twice, the later line wins.
        if (match.hasMatch())
            map.FEntries[match.captured(1).toInt()] = match.captured(2);
    }
    return map;
}

QString THelpContextMap::Topic(int32_t context) const
{
    const auto it = FEntries.find(context);
    return it != FEntries.end() ? it->second : QString();
}
