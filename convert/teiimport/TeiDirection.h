#pragma once

#include <QStringView>

#include <libxml/tree.h>

// Whether a TEI paragraph (p, l, head) reads right to left: its language
// (its own xml:lang or its nearest ancestor's) is written right to left, or
// its first letter with a strong direction is a right-to-left one. Notes
// inside it do not count.
bool TeiParagraphIsRightToLeft(xmlNodePtr paragraph);

// Whether a BCP 47 language tag names a right-to-left writing: by its
// script subtag when it has one, else by its language.
bool LanguageIsRightToLeft(QStringView tag);
