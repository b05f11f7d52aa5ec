#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

// Points fontconfig at the project's font set (tests/data/fonts/fonts.conf)
// for every resolver made afterwards and for the tools the tests call.
void UseTestFonts();

// A python3 that can import fontTools, or an empty string.
QString PythonWithFontTools();

// What fontTools reads from a font file (tests/data/fonts/font_facts.py),
// with advances and boxes of the given code points.
QJsonObject FontFacts(const QString& python, const QString& file, const std::vector<char32_t>& codes);

// Output of a program, trimmed; empty when it cannot run or fails.
QString RunTool(const QString& program, const QStringList& arguments);
