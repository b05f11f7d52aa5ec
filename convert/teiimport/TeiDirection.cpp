/*
 * Two clues settle the direction of a TEI paragraph or note: the nearest xml:lang up the tree and
 * the first strong letter below the node. For a paragraph both go to ParagraphIsRightToLeft. A
 * note without its own xml:lang lets its letters outrank the inherited language.
 */
#include "convert/teiimport/TeiDirection.h"

#include "convert/xml/TXmlDom.h"
#include "core/tables/WritingDirection.h"

#include <QString>

#include <optional>

namespace {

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
    // Skips only notes below node, never node itself, so a note can be passed in as the root.
    for (xmlNodePtr child = XmlDom::FirstChild(node); child; child = XmlDom::NextSibling(child)) {
        if (XmlDom::NodeType(child) == 3) {
            if (const std::optional<bool> found = FirstStrongIsRightToLeft(XmlDom::CharacterData(child)))
                return found;
        } else if (XmlDom::NodeType(child) == 1 && XmlDom::Name(child) != u"note") {
            // Tests the optional, not its value: a left-to-right letter yields false and still
            // ends the search.
            if (const std::optional<bool> found = TeiFirstStrongIsRightToLeft(child))
                return found;
        }
    }
    return std::nullopt;
}

}  // namespace

bool TeiParagraphIsRightToLeft(xmlNodePtr paragraph)
{
    return ParagraphIsRightToLeft(LanguageTagIsRightToLeft(TeiInheritedLanguageTag(paragraph)),
                                  TeiFirstStrongIsRightToLeft(paragraph));
}

bool TeiNoteIsRightToLeft(xmlNodePtr note)
{
    const std::optional<bool> firstStrong = TeiFirstStrongIsRightToLeft(note);
    if (XmlDom::HasAttribute(note, "xml:lang"))
        return ParagraphIsRightToLeft(LanguageTagIsRightToLeft(XmlDom::Attribute(note, "xml:lang")), firstStrong);
    if (firstStrong)
        return *firstStrong;
    // Reached only when no strong letter was found.
    return LanguageTagIsRightToLeft(TeiInheritedLanguageTag(note));
}

