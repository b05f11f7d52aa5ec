/*
 * Adjusts green to the red and blue draws, then lifts the levels together until the colour is
 * light.
 */
#include "app/starfield/StarColour.h"

#include <algorithm>
#include <cmath>

TStarColour StarColourOf(int32_t a, double u, int32_t c, bool favourBlue)
{
    int32_t b = int32_t(std::nearbyint(std::sqrt(u) * 7));
    if (favourBlue && c < a)
        c = a;
    if (c == 0)
        a = 7;
    if (c < b && (c > 1 || a < 2))
        b = c;
    if (a < b && (a > 1 || c < 2))
        b = a;
    b = c > a ? std::max(b, a) : std::max(b, c);
    for (int32_t* level : {&a, &b, &c})
        *level = std::max(*level, 1);
    // For example 7, 1, 1 goes through 7, 2, 2 and 7, 3, 3 (sum 13) to 7, 4, 4.
    while (a + b + c <= 13)
        for (int32_t* level : {&a, &b, &c})
            if (*level < 7)
                ++*level;
    return {a, b, c};
}
