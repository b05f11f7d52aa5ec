/*
 * Finds the screen colour for text areas in two ways: AreaColor maps a single kind, while
 * AreaBackgroundColor gathers the colours of a whole area stack and folds them into one. Both take
 * their colours from the preferences and fall back on the caller's Default. In the second the
 * order of collecting matters, since blending starts from the first colour.
 */
#include "layout/fonts/AreaColors.h"

#include "core/numbers/Colors.h"
#include "layout/PrintLine.h"
#include "layout/TLayoutPreferences.h"

#include <vector>

// The view matters only for the margins here; chapter, command and apparatus kinds get their
// colour on devices too, unlike in AreaBackgroundColor.
TColorRef AreaColor(const TLayoutPreferences& prefs, int32_t AnsichtModus, uint8_t Kind, TColorRef Default)
{
    switch (Kind) {
    case TTextFlags::KindChapter:
    case TTextFlags::KindSiglum: return prefs.ChapterBk;
    case TTextFlags::KindInnerMargin: return AnsichtModus == Ansicht::Edit ? prefs.InnerMarginBk : Default;
    case TTextFlags::KindOuterMargin: return AnsichtModus == Ansicht::Edit ? prefs.OuterMarginBk : Default;
    case TTextFlags::KindCommand: return prefs.CommandBk;
    case TTextFlags::KindEntry:
    case TTextFlags::KindFootnote:
    case TTextFlags::KindField:
    case TTextFlags::KindReference: return prefs.ApparatusBk;
    default: return Default;
    }
}

// The inner margin colour only in the edit view; the outer one in every
// view, so that outer notes set in their own column keep their colour.
TColorRef AreaBackgroundColor(const TLayoutPreferences& prefs, int32_t AnsichtModus, const TTextFlags& Flg,
                              TColorRef Default)
{
    std::vector<TColorRef> collected;
    // At most one margin colour is taken: with both flags set, the inner one wins in the edit view
    // and the outer one elsewhere.
    if (AnsichtModus == Ansicht::Edit && Flg.HasFlag(TTextFlags::KindInnerMargin))
        collected.push_back(prefs.InnerMarginBk);
    else if (Flg.HasFlag(TTextFlags::KindOuterMargin))
        collected.push_back(prefs.OuterMarginBk);
    if (!Ansicht::IsDeviceOutput(AnsichtModus)) {
        if (Flg.HasFlag(TTextFlags::KindSet(TTextFlags::KindChapter, TTextFlags::KindSiglum)))
            collected.push_back(prefs.ChapterBk);
        if (Flg.HasFlag(TTextFlags::KindCommand))
            collected.push_back(prefs.CommandBk);
        // The four kinds share one colour, which is added once however many of them are set.
        if (Flg.HasFlag(TTextFlags::KindSet(TTextFlags::KindEntry, TTextFlags::KindFootnote, TTextFlags::KindField,
                                            TTextFlags::KindReference)))
            collected.push_back(prefs.ApparatusBk);
    }
    if (collected.empty())
        return Default;
    // Three colours A, B, C give the blend of (A with B) with C; a single one is returned
    // unchanged.
    TColor color = TColor(collected.front());
    for (size_t i = 1; i < collected.size(); ++i)
        color = BlendColors(color, TColor(collected[i]), 70);
    return TColorRef(color);
}
