#pragma once

#include "convert/css/TSgmlPrefs.h"

#include <QByteArray>
#include <QString>

struct TAbsatzTeil;
struct TMargin;

// Paragraph and margin formats as CSS, and back; the character format of the
// paragraph is appended by the character-format writer. Indents are
// paddings, the spaces before and after are margins, so that the box
// position ("left", "width", written with "XMLAbsoluteBox") and the margin
// distance of margin notes ("margin-left", "margin-right") keep their own
// properties.

// ref: the format the paragraph's right indent may be measured from when
// the paragraph itself has no width (nullptr: none).
QByteArray AbsatzTeilToCss(const TAbsatzTeil& A, bool openType, const TAbsatzTeil* ref, const TSgmlPrefs& prefs);

// withFonts: the character format is read from the same text first. Ends
// with TAbsatzTeil::Sanitize.
void CssToAbsatzTeil(const QString& css, TAbsatzTeil& A, bool withFonts);

QByteArray MarginToCss(const TMargin& M, bool openType, const TSgmlPrefs& prefs);
void CssToMargin(const QString& css, TMargin& M);
