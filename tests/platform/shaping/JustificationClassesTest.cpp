/*
 * Feeds short texts to ClusterJustifyClass, each with the index of the character to classify and a
 * flag for Arabic text, and compares the class number that comes back. A failing case does not
 * stop the ones after it, and the trace names it.
 */
#include "platform/shaping/JustificationClasses.h"

#include <gtest/gtest.h>

// The justification class of each cluster-starting character, as the
// table beside the classifier lists them.
TEST(JustificationClasses, ClassTable)
{
    // The index k counts UTF-16 units, and the class depends on the neighbours as well as on the
    // character: lam directly before meem gives 7, still 7 with a fatha between them, but the meem
    // that ends the same word gives 2.
    struct {
        const char* name;
        QStringView text;
        int32_t k;
        bool arabic;
        uint8_t want;
    } cases[] = {
        {"Latin letter", u"ab", 0, false, 2},
        {"space", u"a b", 1, false, 4},
        {"no-break space", u"a\u00A0b", 1, false, 4},
        {"space in Arabic", u"\u0628 \u0628", 1, true, 1},
        {"combining mark", u"a\u0301", 1, false, 0},
        {"tatweel", u"\u0628\u0640\u0628", 1, true, 8},
        {"beh before reh", u"\u0628\u0631", 0, true, 13},
        {"beh before yeh", u"\u0628\u064A", 0, true, 13},
        {"beh before meem", u"\u0628\u0645", 0, true, 12},
        {"seen initial", u"\u0633\u0645", 0, true, 14},
        {"seen medial", u"\u0628\u0633\u0645", 1, true, 15},
        {"meem before alef", u"\u0645\u0627", 0, true, 9},
        {"lam before heh", u"\u0644\u0647", 0, true, 10},
        {"meem before teh marbuta", u"\u0645\u0629", 0, true, 10},
        {"meem before reh", u"\u0645\u0631", 0, true, 11},
        {"lam before meem", u"\u0644\u0645", 0, true, 7},
        {"joining skips marks", u"\u0644\u064E\u0645", 0, true, 7},
        {"letter at the end of the word", u"\u0644\u0645", 1, true, 2},
        {"alef does not join the next letter", u"\u0627\u0644", 0, true, 2},
        {"letter before a space", u"\u0645 \u0645", 0, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClusterJustifyClass(c.text, c.k, c.arabic), c.want);
    }
}
