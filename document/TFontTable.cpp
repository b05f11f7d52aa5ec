#include "document/TFontTable.h"

#include "document/TQRXMainFile.h"

namespace {

constexpr char16_t SpaceInName = u'\x02';
constexpr char16_t Bar = u'|';

// Last versions that wrote blanks of font names as dots, and as blanks.
constexpr uint32_t LastVersionWithDots = 60400;
constexpr uint32_t LastVersionWithBlanks = 30001;

QString StoredName(const QString& name)
{
    QString stored = name;
    stored.replace(u' ', SpaceInName);
    return stored;
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number that ends just before the bar at barPos, read back to the bar
// before it; 0 when that text is no number.
int32_t NumberBefore(const QString& table, qsizetype barPos)
{
    const qsizetype start = table.lastIndexOf(Bar, barPos - 1) + 1;
    if (barPos <= 0 || start == 0 || start >= barPos)
        return 0;
    bool ok = false;
    const int32_t number = table.mid(start, barPos - start).toInt(&ok);
    return ok && number > 0 ? number : 0;
}

QString IdKey(int32_t id)
{
    return Bar + QString::number(id) + Bar;
}

}  // namespace

int32_t TFontTable::FontToID(const QString& fontName)
{
    if (Fonts.isEmpty())
        Fonts = Bar;
    if (fontName.isEmpty() || fontName.contains(Bar))
        return -1;
    const QString key = Bar + StoredName(fontName) + Bar;
    // A match counts only behind a number: a damaged table may hold the
    // name where an ID belongs.
    for (qsizetype at = Fonts.indexOf(key); at >= 0; at = Fonts.indexOf(key, at + 1)) {
        if (const int32_t id = NumberBefore(Fonts, at); id > 0)
            return id;
    }
    int32_t id = 1;
    while (Fonts.contains(IdKey(id)))
        ++id;
    // A damaged last entry without its closing bar would swallow the new
    // entry's number.
    if (!Fonts.endsWith(Bar))
        Fonts += Bar;
    Fonts += QString::number(id) + Bar + StoredName(fontName) + Bar;
    return id;
}

int32_t TFontTable::IDToFont(int32_t id, QString& f) const
{
    f.clear();
    if (id < 0)
        return 0;
    const QString key = IdKey(id);
    const qsizetype at = Fonts.indexOf(key);
    if (at < 0)
        return 0;
    const qsizetype start = at + key.size();
    const qsizetype end = Fonts.indexOf(Bar, start);
    f = Fonts.mid(start, end < 0 ? -1 : end - start);
    f.replace(SpaceInName, u' ');
    return int32_t(f.size());
}

QString TFontTable::IDToFontStr(int32_t id) const
{
    QString name;
    IDToFont(id, name);
    return name;
}

void TFontTable::ReadFonts(TQRXMainFile& f, uint32_t version)
{
    Fonts = QString::fromUtf8(f.ReadPart("Fonts"));
    RepairLegacyFonts(version);
    while (Fonts.size() >= 2 && !(Fonts[0] == Bar && IsAsciiDigit(Fonts[1]))) {
        const qsizetype bar = Fonts.indexOf(Bar, 1);
        if (bar < 0)
            break;
        Fonts.remove(0, bar);
    }
    if (Fonts.isEmpty())
        Fonts = Bar;
}

void TFontTable::WriteFonts(TQRXMainFile& f) const
{
    f.WritePart("Fonts", Fonts.toUtf8());
}

void TFontTable::RepairLegacyFonts(uint32_t version)
{
    if (version <= LastVersionWithDots)
        Fonts.replace(u'.', SpaceInName);
    if (version <= LastVersionWithBlanks)
        Fonts.replace(u' ', SpaceInName);
}
