#include "platform/shaping/LineBidi.h"

#include <unicode/ubidi.h>

#include <memory>

namespace {

struct TLineBidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

uint8_t EmbeddingLevel(bool paragraphRTL, bool rtl)
{
    if (paragraphRTL == rtl)
        return paragraphRTL ? 1 : 0;
    return paragraphRTL ? 2 : 1;
}

std::vector<uint8_t> LineBidiLevels(QStringView text, bool paragraphRTL, const std::vector<uint8_t>& explicitLevels)
{
    const int32_t length = int32_t(text.size());
    const UBiDiLevel paraLevel = paragraphRTL ? 1 : 0;
    std::vector<uint8_t> levels(size_t(length), paraLevel);
    if (length == 0)
        return levels;
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, TLineBidiCloser> bidi(ubidi_openSized(length, 0, &error));
    if (U_FAILURE(error))
        return levels;
    // ICU may change the explicit levels it is given: it gets a copy.
    std::vector<UBiDiLevel> embeddings;
    if (explicitLevels.size() == size_t(length))
        embeddings.assign(explicitLevels.begin(), explicitLevels.end());
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.utf16()), length, paraLevel,
                  embeddings.empty() ? nullptr : embeddings.data(), &error);
    if (U_FAILURE(error))
        return levels;
    const UBiDiLevel* resolved = ubidi_getLevels(bidi.get(), &error);
    if (U_FAILURE(error) || resolved == nullptr)
        return levels;
    levels.assign(resolved, resolved + length);
    return levels;
}
