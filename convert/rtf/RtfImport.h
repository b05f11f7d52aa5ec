#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class TDatei;
class TDCFile;

// Reads RTF into part F of D behind position Pos: with FromFile the file
// FileName as a whole document (page settings and default formats too),
// else the clipboard text Data. False when the input is no RTF, was
// aborted or is damaged, and when a file yields no text; failure then says
// why. Text inserted before a failure stays. Input that ends inside a
// group is read as far as it goes, and failure says so: a file is still
// read (true), pasted data is not (false).
bool ImportRTF(const QString& FileName, const QByteArray& Data, TDatei& D, int32_t Pos, bool FromFile, TDCFile& F,
               QString& failure);
