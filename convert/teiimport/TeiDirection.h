#pragma once

#include <libxml/tree.h>

// Whether a TEI paragraph (p, l, head), note or entry reads right to left
// by the program's direction rule: its language (its own xml:lang or its
// nearest ancestor's), else its first letter with a strong direction.
// Notes inside it do not count.
bool TeiParagraphIsRightToLeft(xmlNodePtr paragraph);
