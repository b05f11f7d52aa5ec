#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The keyboard definition files: the shipped "Keyboard.ini" and the user's
// "Keyboar_.ini", which takes its place. The list sections ("Keyboards",
// "Fonts") come from the user's file alone when it exists, read with ini
// rules. A layout section is read line by line, untrimmed, as Windows-1252
// text, and taken from the shipped file when the user's file has no line
// for it.
class TKeyboardFile {
public:
    // userPath may name no file; shippedPath is the file shipped with the program.
    TKeyboardFile(QString userPath, QString shippedPath);

    // Name=value items of a list section, in file order; names unique
    // without letter case, the first spelling kept, blanks trimmed.
    std::vector<std::pair<QString, QString>> ListSection(const QString& section) const;
    // The lines of a layout section whose first "=" stands second or later.
    QStringList LayoutSection(const QString& section) const;

    // Reads the lines of section from one file; none when it cannot be read.
    static QStringList LayoutLines(const QString& path, const QString& section);

private:
    QString ListFile() const;

    QString FUserPath;
    QString FShippedPath;
};
