/*
 * Creates a header/footer part on physical storage and drops its cached section when a change
 * reaches it.
 */
#include "print/TCatHdlFile.h"

std::unique_ptr<TCatHdlFile> TCatHdlFile::CreatePhysical(TDateiBasic* ADatei, const QString& AName)
{
    std::unique_ptr<TCatHdlFile> part(new TCatHdlFile(TPhysicalStore{}, AName, false));
    part->InitPhysical(ADatei);
    part->InsMode = uiNever;
    return part;
}

void TCatHdlFile::NotifyBeforeInsert(int32_t N, int32_t, int32_t, const char*)
{
    // With N = 5 a cached nAbschnittA of 4 stays, 5 is reset.
    if (nAbschnittA >= N) {
        nAbschnittA = 0;
        nAbschnittN = 1;
    }
}
