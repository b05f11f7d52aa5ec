#include "document/format/templates/TFontTable.h"

#include "document/container/TQRXMainFile.h"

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

// A whole entry that is a number of 1 or more, as the name after it takes
// it; else 0.
int32_t PositiveNumber(QStringView entry)
{
    bool ok = false;
    const int32_t number = entry.toInt(&ok);
    return ok && number > 0 ? number : 0;
}

// An entry that a number's own text "|" + number + "|" matches.
bool IsNumberText(QStringView entry, int32_t& number)
{
    bool ok = false;
    number = entry.toInt(&ok);
    return ok && QString::number(number) == entry;
}

}  // namespace

// A name counts only behind a number: a damaged table may hold the name
// where a number belongs.
void TFontTable::TIndex::Scan()
{
    qsizetype at = Scanned;
    if (at == 0) {
        const qsizetype first = Table.indexOf(Bar);
        if (first < 0)
            return;
        at = Scanned = first + 1;
    }
    for (qsizetype end = Table.indexOf(Bar, at); end >= 0; at = end + 1, end = Table.indexOf(Bar, at)) {
        const QString entry = Table.sliced(at, end - at);
        if (PreviousNumber > 0 && !Ids.contains(entry))
            Ids.insert(entry, PreviousNumber);
        if (int32_t number = 0; IsNumberText(entry, number) && !Names.contains(number))
            Names.insert(number, end + 1);
        PreviousNumber = PositiveNumber(entry);
        Scanned = end + 1;
    }
}

// Any change of the shared text detaches it from the index's copy.
TFontTable::TIndex& TFontTable::Index() const
{
    if (!Fonts.isSharedWith(FIndex.Table) || Fonts.constData() != FIndex.Table.constData() ||
        Fonts.size() != FIndex.Table.size()) {
        FIndex = TIndex{};
        FIndex.Table = Fonts;
    }
    FIndex.Scan();
    return FIndex;
}

int32_t TFontTable::FontToID(const QString& fontName)
{
    if (Fonts.isEmpty())
        Fonts = Bar;
    if (fontName.isEmpty() || fontName.contains(Bar))
        return -1;
    const QString stored = StoredName(fontName);
    TIndex& index = Index();
    if (const auto found = index.Ids.constFind(stored); found != index.Ids.constEnd())
        return *found;
    while (index.Names.contains(index.NextFree))
        ++index.NextFree;
    const int32_t id = index.NextFree;
    // The index lets go of the text while it grows, which it then does in
    // place; the index reads on where it stopped.
    index.Table = QString();
    // A damaged last entry without its closing bar would swallow the new
    // entry's number.
    if (!Fonts.endsWith(Bar))
        Fonts += Bar;
    Fonts += QString::number(id) + Bar + stored + Bar;
    index.Table = Fonts;
    index.Scan();
    return id;
}

int32_t TFontTable::IDToFont(int32_t id, QString& f) const
{
    f.clear();
    if (id < 0)
        return 0;
    const TIndex& index = Index();
    const auto found = index.Names.constFind(id);
    if (found == index.Names.constEnd())
        return 0;
    const qsizetype start = *found;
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
