#pragma once

#include "convert/css/TSgmlPrefs.h"

#include <QByteArray>
#include <QString>

struct TSchrift;

// A character format as the CSS subset the TEI and HTML converters exchange,
// and back. Only fields that are set are written; off states the CSS cannot
// tell from "not set" ("normal", "none", "ltr" ...) read back as not set.

// block: the style belongs to a block element, so a shown hidden-attribute
// is "display:block" rather than "display:inline". openType: the OpenType
// features are written as well.
QByteArray SchriftToCss(const TSchrift& S, bool openType, bool block, const TSgmlPrefs& prefs);

// Reads the declarations it knows into S; others, and values it cannot read,
// leave S as it was. Ends with TSchrift::Sanitize.
void CssToSchrift(const QString& css, TSchrift& S);
