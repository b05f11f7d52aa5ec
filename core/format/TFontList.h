#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The program-wide list of font names behind the font ids of the format
// records. A font's id is its index; entries are never removed, so ids stay
// valid for the run. Entry 0 is "Times New Roman". Names hold at most 32
// characters and compare with letter case.
class TFontList {
public:
    static constexpr qsizetype MaxNameLength = 32;

    TFontList();
    int32_t GetID(const QString& name);  // -1 for an empty name; adds a new one
    QString GetName(int32_t id) const;   // empty for an id not handed out
    int32_t Count() const { return int32_t(F.size()); }

private:
    QStringList F;
};

// The instance of the current application context.
TFontList& FontList();
