/*
 * Reports user activity in a document window to the installed part environment.
 */
#include "document/text/part/TDChildBas.h"

void TDChildBas::WndProc(TMessageKind kind)
{
    if (kind != TMessageKind::Other)
        TPartEnvironment::Current().NotIdle();
}
