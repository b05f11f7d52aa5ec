#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The XML output preference: 0 writes UTF-8, any other value a code page
// (the legacy one). Set by the preferences; one per application context.
int32_t& XmlOutputPreference();

// s made a valid XML name: a first character that is no letter, ":" or "_",
// and a later one that is no letter, digit, "-", ".", ":", "_" or U+00B7,
// becomes "_". Under UTF-8 output the name is UTF-8; otherwise every
// character outside ASCII becomes "_" as well, as a code page would not
// hold it in a name.
QByteArray MakeXMLName(const QString& s);
