/*
 * Checks how ScriptItemize cuts a text into items of one script and one embedding level, and how
 * VisualToLogicalOrder turns a list of levels into display order. The item cases are compared as
 * strings built by Dump, so one expected string covers starts, script tags, levels and text length
 * at once.
 */
#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/ScriptItemize.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString TagText(uint32_t tag)
{
    if (tag == 0)
        return "----";
    QString text;
    // The first letter of a tag sits in the lowest byte, so the shift grows with the position in
    // the text.
    for (int i = 0; i < 4; ++i)
        text += QChar(char16_t((tag >> (8 * i)) & 0xFF));
    return text;
}

// "start:tag:level" per item, the closing item as "|end".
QString Dump(const std::vector<TScriptItem>& items)
{
    QStringList parts;
    for (size_t i = 0; i + 1 < items.size(); ++i)
        parts << QString("%1:%2:%3").arg(items[i].iCharPos).arg(TagText(items[i].a.ScriptTag)).arg(items[i].a.Level);
    return parts.join(' ') + QString(" |%1").arg(items.back().iCharPos);
}

}  // namespace

TEST(ScriptItemize, ItemRules)
{
    // Positions count UTF-16 units: in the digits case four Hebrew letters and a space fill 0 to
    // 4, the digits take 5 to 7 at level 2, and the space at 8 opens the next Hebrew item.
    struct {
        const char* name;
        QStringView text;
        uint8_t baseLevel;
        TItemizeControl control;
        QString want;
    } cases[] = {
        {"empty text", u"", 0, {}, " |0"},
        {"Latin then Greek", u"Latin \u0395\u03BB\u03BB\u03B7\u03BD", 0, {}, "0:latn:0 6:grek:0 |11"},
        {"digits inside a right-to-left run", u"\u05E9\u05DC\u05D5\u05DD 123 \u05E2\u05D5\u05DC\u05DD", 1, {},
         "0:hebr:1 5:----:2 8:hebr:1 |13"},
        {"punctuation between right-to-left and left-to-right words", u"\u05E9\u05DC\u05D5\u05DD, world", 0, {},
         "0:hebr:1 4:latn:0 |11"},
        {"base letter with two combining marks", u"e\u0301\u0302x", 0, {}, "0:latn:0 |4"},
        {"marks after a Greek letter stay Greek", u"a\u03B1\u0313\u0301", 0, {}, "0:latn:0 1:grek:0 |4"},
        {"surrogate pair is one item of its script", u"ab\U00010330c", 0, {}, "0:latn:0 2:goth:0 4:latn:0 |5"},
        {"Arabic words with a space", u"\u0628\u0633\u0645 \u0627\u0644\u0644\u0647", 1, {}, "0:arab:1 |8"},
        {"neutral at the start of right-to-left text", u"!abc", 1, {}, "0:----:1 1:latn:2 |4"},
        {"inverted boundary before it", u"!abc", 1, {true, false}, "0:latn:2 |4"},
        {"only Common characters", u"12 + 3", 0, {}, "0:----:0 |6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(ScriptItemize(c.text, c.baseLevel, c.control)), c.want);
    }
}

TEST(ScriptItemize, DevanagariTakesHarfBuzzsFirstTag)
{
    const std::vector<TScriptItem> items = ScriptItemize(u"\u0915\u094D\u0937", 0, {});
    // One item plus the closing one: the virama must not split the text.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].a.ScriptTag, OpenTypeTag::FromChars("dev3"));
}

TEST(ScriptItemize, VisualOrderOfLevels)
{
    // In {0, 1, 1, 0} the two neighbours at level 1 swap places. In {1, 2, 1} the lone level 2 run
    // reverses onto itself, then all three turn round together.
    struct {
        const char* name;
        std::vector<uint8_t> levels;
        std::vector<int32_t> want;
    } cases[] = {
        {"left to right", {0, 0, 0}, {0, 1, 2}},
        {"right-to-left run inside", {0, 1, 1, 0}, {0, 2, 1, 3}},
        {"number inside right to left", {1, 2, 1}, {2, 1, 0}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VisualToLogicalOrder(c.levels), c.want);
    }
}
