#include "layout/TLayoutPreferences.h"

#include "core/files/TQRXIniFile.h"

bool TLayoutPreferences::ShowsCommandClass(char letter) const
{
    switch (letter) {
    case 'h': return ShowHtml;
    case 'i': return ShowIndex;
    case 'r': return ShowReference;
    case 's': return ShowSync;
    case 't': return ShowXml;
    default: return !ShowNone;
    }
}

void TLayoutPreferences::Read(TQRXIniFile& ini)
{
    const QString section = QStringLiteral("Preferences");
    TabStops = ini.ReadInteger(section, QStringLiteral("Tab-stops"), TabStops);
    UnderlineCapitals = ini.ReadBool(section, QStringLiteral("UnderlineCapitals"), UnderlineCapitals);
    DrawObjects = ini.ReadBool(section, QStringLiteral("DrawObjects"), DrawObjects);
}
