/*
 * Holds the state common to the font machines: the run's format, the paragraph direction, the line
 * flags and the justification amounts that derived classes measure and draw with. The free
 * functions at the end sort justification classes into blanks and kashida points.
 */
#include "layout/shaping/TFontMachine.h"

void TFontMachine::SetSchrift(TSchrift& schr, bool absRTL, int32_t aFlags, bool doFreeAll)
{
    FSchrift = &schr;
    AbsatzRTL = absRTL;
    Flags = aFlags;
}

void TFontMachine::ForgetRun()
{
    FSchrift = nullptr;
    SpaceJust = SpaceArabJust = SpaceChars = 0;
    AbsatzRTL = false;
    Flags = 0;
    FInvertDirection = false;
}

int32_t TFontMachine::GetnJust(const TOpenTypeString& s)
{
    // Only U+0020 counts; a no-break space, for example, adds no blank.
    return int32_t(s.S().count(QChar(u' ')));
}

void TFontMachine::SetJust(double j, double a, double c)
{
    SpaceJust = j;
    SpaceArabJust = a;
    SpaceChars = c;
}

bool TFontMachine::IsRTL()
{
    return FSchrift && FSchrift->GetFontStyle(TSchrift::fsRTL) == 1;
}

bool IsBlankJustify(uint8_t justifyClass)
{
    return justifyClass == 1 || justifyClass == 4;
}

bool IsKashidaPoint(uint8_t justifyClass)
{
    // Class 9 lies between the two ranges but is no kashida point.
    return justifyClass == 7 || justifyClass == 8 || (justifyClass >= 10 && justifyClass <= 14);
}

bool IsJustifyPoint(uint8_t justifyClass)
{
    return IsBlankJustify(justifyClass) || IsKashidaPoint(justifyClass);
}
