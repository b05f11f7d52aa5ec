/*
 * Reads an ini file into a list of sections that keeps the order of the text. ReadIniFile decodes
 * the bytes by their mark and passes the text to ParseIni, which collects items under the latest
 * header through FindIniSection and AddItem. Pointers from FindIniSection point into the vector,
 * so adding a section can invalidate them.
 */
#include "core/files/LegacyIniFile.h"

#include "core/text/LegacyCodePage.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Real legacy ini files are a few kilobytes; anything far larger is not one.
constexpr qint64 MaxLegacyIniBytes = 1 << 20;

QString DecodeIniText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return FromLegacyCodePage(bytes);
}

QString Unquoted(const QString& value)
{
    // The size test keeps a lone quote character as it is, since it would otherwise match itself
    // as both ends.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

void AddItem(TIniSection& section, const QString& ident, const QString& value)
{
    for (const auto& item : section.items)
        if (item.first.compare(ident, Qt::CaseInsensitive) == 0)
            return;
    section.items.emplace_back(ident, value);
}

}  // namespace

TIniSection* FindIniSection(std::vector<TIniSection>& sections, const QString& name)
{
    for (TIniSection& section : sections)
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    return nullptr;
}

std::vector<TIniSection> ParseIni(const QString& text)
{
    std::vector<TIniSection> sections;
    TIniSection* current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // For "[Main]" the bracket is at 5, giving 4 characters; without a "]" the length -1
            // takes the rest of the line.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // A repeated header continues the earlier section, so its first idents still win.
            current = FindIniSection(sections, name);
            if (!current)
                current = &sections.emplace_back(TIniSection{name, {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines before the first header, without "=" or with nothing before it.
        if (!current || equals <= 0)
            continue;
        const QString ident = line.left(equals).trimmed();
        if (!ident.isEmpty())
            AddItem(*current, ident, Unquoted(line.mid(equals + 1).trimmed()));
    }
    return sections;
}

std::vector<TIniSection> ReadIniFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxLegacyIniBytes)
        return {};
    return ParseIni(DecodeIniText(file.readAll()));
}

