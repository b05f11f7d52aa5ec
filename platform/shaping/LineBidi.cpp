/*
 * Finds the bidi levels of one line through ICU, and offers a cheap scan that shows when the
 * levels cannot differ from the paragraph's. The scan works on direction classes alone and stops
 * at the first character that could leave the paragraph level. EmbeddingLevel gives values in the
 * form LineBidiLevels takes as explicit levels. The ICU object is shared by successive calls on a
 * thread, so its results are copied out before returning.
 */
#include "platform/shaping/LineBidi.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <memory>

namespace {

struct TLineBidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

bool NeedsBidi(QStringView text, bool paragraphRTL)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[++i]);
        switch (u_charDirection(UChar32(c))) {
        case U_LEFT_TO_RIGHT:
        // European digits matter only in a right-to-left paragraph, where they rise to level 2; in
        // a left-to-right one they stay at 0.
        case U_EUROPEAN_NUMBER:
            if (paragraphRTL)
                return true;
            break;
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
            if (!paragraphRTL)
                return true;
            break;
        case U_WHITE_SPACE_NEUTRAL:
        case U_OTHER_NEUTRAL:
        case U_SEGMENT_SEPARATOR:
        case U_BLOCK_SEPARATOR:
        case U_DIR_NON_SPACING_MARK:
        case U_BOUNDARY_NEUTRAL:
        case U_COMMON_NUMBER_SEPARATOR:
        case U_EUROPEAN_NUMBER_SEPARATOR:
        case U_EUROPEAN_NUMBER_TERMINATOR: break;
        default: return true;  // Arabic numbers, explicit embeddings and isolates
        }
    }
    return false;
}

uint8_t EmbeddingLevel(bool paragraphRTL, bool rtl)
{
    if (paragraphRTL == rtl)
        return paragraphRTL ? 1 : 0;
    // The lowest level above the paragraph's with the wanted parity: left-to-right inside level 1
    // gives 2, right-to-left inside level 0 gives 1.
    return paragraphRTL ? 2 : 1;
}

std::vector<uint8_t> LineBidiLevels(QStringView text, bool paragraphRTL, const std::vector<uint8_t>& explicitLevels)
{
    const int32_t length = int32_t(text.size());
    const UBiDiLevel paraLevel = paragraphRTL ? 1 : 0;
    // Filled with the paragraph level beforehand, so that each early return below already holds
    // the fallback answer.
    std::vector<uint8_t> levels(size_t(length), paraLevel);
    if (length == 0)
        return levels;
    UErrorCode error = U_ZERO_ERROR;
    // Lines are laid out again and again while they are read: one object
    // per thread serves them all.
    thread_local std::unique_ptr<UBiDi, TLineBidiCloser> bidi(ubidi_open());
    if (!bidi)
        return levels;
    // ICU may change the explicit levels it is given: it gets a copy.
    std::vector<UBiDiLevel> embeddings;
    // ICU reads one level per code unit, so a vector of another length is left out.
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
