/*
 * Finds the sigla interface by a dynamic cast of the document's format, so a format that does not
 * implement it gives nullptr too.
 */
#include "document/text/TSiglaFormatBasic.h"

#include "core/TDateiFormatBasic.h"
#include "document/text/TDCFile.h"
#include "document/text/TDateiBasic.h"

TSiglaFormatBasic* SiglaFormatOf(TDCFile& part)
{
    return part.Datei() != nullptr ? SiglaFormatOf(*part.Datei()) : nullptr;
}

TSiglaFormatBasic* SiglaFormatOf(TDateiBasic& document)
{
    return dynamic_cast<TSiglaFormatBasic*>(document.DateiFormat());
}
