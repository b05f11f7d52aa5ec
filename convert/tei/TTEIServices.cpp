/*
 * Keeps one replaceable set of TEI services in the application context and builds the witness ids
 * and attribute texts used with it. Install puts a new set in the slot and hands back the old one,
 * so a caller can restore it after its run. Current reads whatever the slot holds at that moment.
 */
#include "convert/tei/TTEIServices.h"

#include "platform/TAppContext.h"

#include <array>

namespace {

struct TInstalledTEIServices {
    std::unique_ptr<TTEIServices> FService = std::make_unique<TTEIServices>();
};

bool IsXmlCharacter(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

}  // namespace

QByteArray TTEIServices::MsToWit(const TMs& Ms)
{
    return TeiWitnessId(Ms);
}

TTEIServices& TTEIServices::Current()
{
    return *TAppContext::Current().Global<TInstalledTEIServices>().FService;
}

std::unique_ptr<TTEIServices> TTEIServices::Install(std::unique_ptr<TTEIServices> services)
{
    std::unique_ptr<TTEIServices>& slot = TAppContext::Current().Global<TInstalledTEIServices>().FService;
    std::unique_ptr<TTEIServices> previous = std::move(slot);
    // A null argument brings in a default set, so Current can dereference the slot without a
    // check.
    slot = services ? std::move(services) : std::make_unique<TTEIServices>();
    return previous;
}

QByteArray TeiWitnessId(const TMs& Ms)
{
    static const std::array<const char*, 6> qualifiers{"vl.", "ac.", "pc.", "ic.", "sl.", "mg."};
    QByteArray id = "M" + QByteArray::number(Ms.Ms);
    if ((Ms.Attr & ~1u) == 0)
        return id;
    // Bit n takes qualifier n - 1: witness 5 with Attr 10 (bits 1 and 3) becomes "M5vl.pc.".
    for (size_t bit = 1; bit <= qualifiers.size(); ++bit)
        if (Ms.Attr & (1u << bit))
            id += qualifiers[bit - 1];
    return id;
}

QByteArray TeiAttributeText(const QString& S)
{
    QString kept;
    kept.reserve(S.size());
    for (const char32_t c : S.toUcs4())
        if (IsXmlCharacter(c))
            kept += QString::fromUcs4(&c, 1);
    return kept.toUtf8();
}
