#pragma once

#include <libxml/tree.h>

// Whether a TEI paragraph (p, l, head), note or entry reads right to left
// by the program's direction rule: its language (its own xml:lang or its
// nearest ancestor's), else its first letter with a strong direction.
// Notes inside it do not count.
bool TeiParagraphIsRightToLeft(xmlNodePtr paragraph);

// Whether a note or an apparatus entry reads right to left. Its text is
// often not in the language of the text it annotates: a language it states
// itself counts as a paragraph's, else its first strong letter decides, and
// only a note without letters takes the language of its ancestors.
bool TeiNoteIsRightToLeft(xmlNodePtr note);

