#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// VRNA projects written from readable descriptions: texts are given as
// Unicode and stored in code page 437, where « and » are the code bytes.
struct TVrnaTestLine {
    int32_t Number = 0;
    QString Text;
    QString Apparatus;
};

struct TVrnaTestProject {
    QByteArray Config = "FILEKENNUNG=TXT\r\nFORMAT=Zeile @@@@@\r\n";
    int32_t TextNumber = 1;
    QList<TVrnaTestLine> Lines;
    QStringList Sigla;        // the lines of the sigla file
    bool WithSigla = true;
    int32_t Digits = 5;       // of the line numbers
};

QByteArray Cp437(const QString& text);

// The text file's bytes: "Z", the line number, a blank and the text; then
// the apparatus line.
QByteArray VrnaTextFileBytes(const TVrnaTestProject& project);

// Writes VRNA.CFG, TXT<n>.EDT and TXT<n>.SIG into folder; the path of the
// configuration file.
QString WriteVrnaProject(const QString& folder, const TVrnaTestProject& project);
