#pragma once

#include <QByteArrayView>
#include <cstdint>

class TDCFile;
class TDateiFormatBasic;

// Reads a part's settings string of a file of version Vers into the part:
// its settings are made undefined, its view mode set to mode and paragraph
// marks switched off, every item goes to ParamToSettings, and the settings
// are applied. Texts before version 80800 are separated by their own first
// character, later ones by "|".
void ReadSettingsString(TDCFile& part, TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView text, uint8_t mode);

// The letter at i of a settings item in upper case; NUL past its end.
char SettingKeyAt(QByteArrayView p, qsizetype i);
