/*
 * Gathers numbers, names and charsets as the font table is read, then reduces the names to
 * families. Add must come first, because SetCharset and AppendName work on the last entry, and
 * Clean belongs after the last name.
 */
#include "convert/rtf/TRtfFontTable.h"

#include "convert/rtf/RtfControlWords.h"
#include "convert/rtf/RtfLimits.h"
#include "platform/fonts/FontFamilyLookup.h"

void TRtfFontTable::Add(int32_t number)
{
    // Once the bound is reached, the flag keeps a dropped font's charset and name from landing on
    // the last kept entry.
    FLastKept = int32_t(FEntries.size()) < RtfLimits::MaxFontTableEntries;
    if (FLastKept)
        FEntries.push_back({number, QByteArray(), DefaultCharset});
}

void TRtfFontTable::SetCharset(int32_t charset)
{
    if (FLastKept)
        FEntries.back().Charset = charset;
}

// A name is complete at its ';'; what follows until the next entry is not
// part of it.
void TRtfFontTable::AppendName(QByteArrayView text)
{
    if (!FLastKept)
        return;
    QByteArray& name = FEntries.back().Name;
    if (name.contains(';'))
        return;
    // The name is cut to the bound, so the difference cannot turn negative: with 30 bytes held, at
    // most 3 more are taken.
    name += text.first(std::min<qsizetype>(text.size(), MaxNameLength - name.size()));
}

void TRtfFontTable::Clean()
{
    for (TEntry& entry : FEntries) {
        const qsizetype end = entry.Name.indexOf(';');
        if (end >= 0)
            entry.Name.truncate(end);
        entry.Name = entry.Name.trimmed();
        if (entry.Name.contains(' '))
            entry.Name = FamilyOf(QString::fromUtf8(entry.Name)).toUtf8();
    }
}

const TRtfFontTable::TEntry* TRtfFontTable::Find(int32_t number) const
{
    // Among duplicate numbers the entry read first wins.
    for (const TEntry& entry : FEntries)
        if (entry.Number == number)
            return &entry;
    return nullptr;
}

QString TRtfFontTable::FamilyOf(const QString& name)
{
    QString fullName;
    if (FindFontFamilyExact(name, fullName) && !fullName.isEmpty() && fullName.size() < name.size())
        return fullName;
    for (int32_t i = 0; i < RtfFontSuffixCount; ++i) {
        const QString suffix = QString::fromLatin1(RtfFontSuffix(i));
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            // The cut is at the last space, whatever the suffix's length: "Arial CE" gives
            // "Arial".
            const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
            return space > 0 ? name.left(space) : name;
        }
    }
    return name;
}
