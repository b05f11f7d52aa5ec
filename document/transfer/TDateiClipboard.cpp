/*
 * Copies one range of a part into a virtual main file, then gives that container up for its bytes.
 */
#include "document/TDatei.h"
#include "document/container/TQRXMainFileText.h"

QByteArray TDatei::RangeToQRXText(TDCFile& part, int32_t A, int32_t B, int32_t Options)
{
    std::unique_ptr<TQRXMainFileText> container = TQRXMainFileText::CreateVirtual();
    container->Rewrite();
    WriteRangeToMainFile(part, A, B, Options, *container);
    return TQRXMainFileText::TurnIntoHandle(std::move(container));
}
