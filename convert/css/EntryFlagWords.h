#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The flags of apparatus and notes entries and of cross references as the
// words of an XML attribute value, and back.

// The words of the set bits, separated by blanks; "hidden" (entry) or
// "chapter" (reference) when no bit has a word.
QByteArray EntryFlagsToXml(uint16_t flags, bool reference);

// 128 plus every bit whose word occurs in value (a case-sensitive substring
// test, as older files wrote the words in any order and spacing).
uint16_t XmlToEntryFlags(const QString& value, bool reference);
