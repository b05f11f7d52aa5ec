#include "convert/teiimport/TeiDirection.h"

#include "convert/xml/TXmlDom.h"

#include <QList>
#include <QString>
#include <unicode/uchar.h>

#include <optional>

namespace {

// Languages written right to left in their usual script.
constexpr const char16_t* TeiRightToLeftLanguages[] = {
    u"ar", u"arc", u"ckb", u"dv", u"fa", u"he", u"ks", u"ps", u"sd", u"syc", u"syr",
    u"ug", u"ur", u"yi", u"jrb", u"jpr", u"lad", u"sam", u"ota", u"prs", u"pes", u"arb", u"hbo",
};
constexpr const char16_t* TeiRightToLeftScripts[] = {
    u"arab", u"hebr", u"syrc", u"thaa", u"samr", u"mand", u"nkoo", u"adlm", u"rohg", u"yezi",
};

QString TeiInheritedLanguageTag(xmlNodePtr node)
{
    for (; node != nullptr; node = XmlDom::Parent(node))
        if (XmlDom::HasAttribute(node, "xml:lang"))
            return XmlDom::Attribute(node, "xml:lang").trimmed();
    return {};
}

// The direction of the first strong letter below node, notes left out.
std::optional<bool> TeiFirstStrongIsRightToLeft(xmlNodePtr node)
{
    for (xmlNodePtr child = XmlDom::FirstChild(node); child; child = XmlDom::NextSibling(child)) {
        if (XmlDom::NodeType(child) == 3) {
            const QString text = XmlDom::CharacterData(child);
            for (const char32_t c : text.toUcs4()) {
                const UCharDirection direction = u_charDirection(UChar32(c));
                if (direction == U_LEFT_TO_RIGHT)
                    return false;
                if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC)
                    return true;
            }
        } else if (XmlDom::NodeType(child) == 1 && XmlDom::Name(child) != u"note") {
            if (const std::optional<bool> found = TeiFirstStrongIsRightToLeft(child))
                return found;
        }
    }
    return std::nullopt;
}

}  // namespace

bool LanguageIsRightToLeft(QStringView tag)
{
    const QString lower = tag.toString().toLower().replace(u'_', u'-');
    const QList<QStringView> subtags = QStringView(lower).split(u'-');
    for (qsizetype i = 1; i < subtags.size(); ++i)
        if (subtags[i].size() == 4) {
            for (const char16_t* script : TeiRightToLeftScripts)
                if (subtags[i] == QStringView(script))
                    return true;
            return false;
        }
    for (const char16_t* language : TeiRightToLeftLanguages)
        if (subtags.value(0) == QStringView(language))
            return true;
    return false;
}

bool TeiParagraphIsRightToLeft(xmlNodePtr paragraph)
{
    if (LanguageIsRightToLeft(TeiInheritedLanguageTag(paragraph)))
        return true;
    return TeiFirstStrongIsRightToLeft(paragraph).value_or(false);
}
