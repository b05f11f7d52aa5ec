#include "print/headers/PageNumberPlacement.h"

TPageNumberPlacement PlacePageNumber(char Align, bool Mirrored, int32_t PageWidth, int32_t X, int32_t Offset)
{
    const int32_t at = (Mirrored ? PageWidth - X : X) + Offset;
    const TPageNumberPlacement left{'L', at};
    const TPageNumberPlacement right{'R', at - PageNumberBoxWidth};
    switch (Align) {
    case 'C':
        return {'C', at - PageNumberBoxWidth / 2};
    case 'R':
        return right;
    case 'O':  // outer: the right edge of a right-hand page, the left of a mirrored one
        return Mirrored ? left : right;
    case 'I':
        return Mirrored ? right : left;
    default:
        return left;
    }
}
