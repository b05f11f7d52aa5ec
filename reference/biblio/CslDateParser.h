#pragma once

#include "reference/biblio/TCSLDate.h"

#include <QString>

// Reads a free date text ("1999", "1985-1990", "ca. 1990", "May 3, 2001",
// "2001-05-03", "Spring 1970", "3.5.2001", "05/03/2001") into date parts,
// season and circa, so that quotes and quick citations never need the
// processor. The raw text is kept. A text without a year gives no parts.
TCSLDate ParseCslDate(const QString& raw);
