// The sigla list on the clipboard: a memory container with the Fonts and
// Sigla parts, so that a paste into another document brings the sigla with
// their fonts, and a Text part listing each siglum with its witnesses.
#include "document/format/TDateiFormat.h"
#include "document/format/TDateiFormatOwner.h"

#include "core/files/ClipboardBlocks.h"
#include "core/markup/MarkupConversion.h"
#include "core/witnesses/WitnessLists.h"
#include "document/container/TQRXMainFileText.h"
#include "document/text/entries/TAppFile.h"

#include <QStringList>
#include <cstring>

namespace {

QByteArray RealmsText(const TSiglum& sig)
{
    if (sig.Realms.empty())
        return QByteArray();
    QByteArrayList numbers;
    for (int32_t realm : sig.Realms)
        numbers << QByteArray::number(realm);
    return "  [" + numbers.join(", ") + ']';
}

}  // namespace

bool TDateiFormat::SiglaListToClipboard()
{
    TAppFile* app = AppFile(1);
    if (app == nullptr)
        return false;
    std::unique_ptr<TQRXMainFileText> container = TQRXMainFileText::CreateVirtual();
    WordOffset = 0;
    WriteFonts(*container);
    WriteSigla(*container);
    QByteArray text;
    for (const TSiglum& sig : Sigla) {
        text += app->Siglum2String(sig, 0, {}, 0, TDCFile::ucNo, -1) + RealmsText(sig) + '\t';
        text += MsArrayToText(sig.Mss).toUtf8() + '\t';
        if (sig.nMss() > 1)
            for (const TMs& witness : sig.Mss) {
                std::vector<TBlockMs> single{MsToBlockMs(witness)};
                text += MssBlockToString(single, 2, false, 0, *app, 0, nullptr, nullptr) + ' ';
            }
        text += '\t' + StrToMarkup(sig.Comments, false) + "\r\n";
    }
    container->WritePart("Text", text);
    const QByteArray block = TQRXMainFileText::TurnIntoHandle(std::move(container));
    const double id = D != nullptr ? D->DateiID() : 0.0;
    uint32_t halves[2] = {0, 0};
    static_assert(sizeof(halves) == sizeof(id));
    std::memcpy(halves, &id, sizeof(id));
    return PutClipboardBlock(std::make_shared<const QByteArray>(block), false, true, false, halves[0], halves[1],
                             true);
}
