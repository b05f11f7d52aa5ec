#pragma once

#include "core/witnesses/TSiglum.h"

#include <QByteArray>
#include <vector>

class TDateiFormatBasic;
class TQRXMainFile;

// The part "Sigla" of a document file: the sigla one after another, each a
// run of "|"-separated items (a letter and its value) opened by the item
// "N". Fonts travel as names and become the format's font numbers on
// reading; texts are escaped so that they hold no "|".

// The part text; empty when there are no sigla.
QByteArray SiglaToString(const std::vector<TSiglum>& Sigla, TDateiFormatBasic& format);
// Appends the sigla of Str to the list; isUTF8 tells whether the container
// holds UTF-8 texts. An item that cannot be read is skipped and the rest
// still read; the answer is false when anything was skipped.
bool SiglaFromString(std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, const QByteArray& Str, bool IsUTF8);

void WriteSigla(const std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, TQRXMainFile& F);
// Reads the part "Sigla" into the list; an empty part clears
// SiglaVorhanden. The answer as for SiglaFromString.
bool ReadSigla(std::vector<TSiglum>& Sigla, TDateiFormatBasic& format, TQRXMainFile& F, bool& SiglaVorhanden);
