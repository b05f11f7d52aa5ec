#pragma once

#include <QString>
#include <utility>
#include <vector>

// An ini file of the old kind, read as the old platform's profile
// functions read it: sections and "ident=value" lines, names compared
// without case, the first spelling of an ident winning, quotes around a
// value dropped. Files with a UTF-16 or UTF-8 mark are read as such, others
// in the legacy code page.
struct TIniSection {
    QString name;
    std::vector<std::pair<QString, QString>> items;  // first spelling of each ident wins
};

std::vector<TIniSection> ParseIni(const QString& text);
// Nothing for a file that cannot be read or is far too large to be one.
std::vector<TIniSection> ReadIniFile(const QString& path);
TIniSection* FindIniSection(std::vector<TIniSection>& sections, const QString& name);
