/*
 * Answers every InsertFile call with a std::logic_error, changing neither document.
 */
#include "document/TDatei.h"

#include <stdexcept>

void TDatei::InsertFile(TDatei& DI, TDCFile& FT, bool WithNotes, bool Cut, double InsertID, int32_t NN)
{
    throw std::logic_error("inserting a document is not built yet");
}
