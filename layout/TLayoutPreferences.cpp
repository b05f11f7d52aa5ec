#include "layout/TLayoutPreferences.h"

#include "core/files/TQRXIniFile.h"
#include "platform/UniscribeLevel.h"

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
    UnderlineSpacing = ini.ReadBool(section, QStringLiteral("UnderlineSpacing"), UnderlineSpacing);
    DrawObjects = ini.ReadBool(section, QStringLiteral("DrawObjects"), DrawObjects);
    MadeUpPageNumbers = ini.ReadBool(section, QStringLiteral("MadeUpPageNumbers"), MadeUpPageNumbers);
    UniscribeLevel::Start(ini.ReadInteger(section, QStringLiteral("ShapingLevel"), UniscribeLevel::Full));
    const QString colors = QStringLiteral("Colors");
    const auto color = [&](const char* name, TColorRef& value) {
        value = TColorRef(ini.ReadInteger(colors, QString::fromLatin1(name), int32_t(value))) & 0xFFFFFF;
    };
    color("HiddenText", HiddenText);
    color("InnerMarginBk", InnerMarginBk);
    color("OuterMarginBk", OuterMarginBk);
    color("ChapterBk", ChapterBk);
    color("ApparatusBk", ApparatusBk);
    color("CommandBk", CommandBk);
}
