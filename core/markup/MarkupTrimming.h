#pragma once

#include <QByteArray>

// Trimming and tidying marked-up text without disturbing its brackets: the
// blanks to cut may lie inside format spans, and adjacent spans of one format
// are one span.

// Removes space, CR, TAB, byte 29 and LF at both ends, looking through area
// brackets (a trailing blank inside a closing format span goes, the span
// stays); then merges format areas.
QByteArray TrimMarkup(const QByteArray& s);

// Joins a format span closed and at once reopened with the same parameters
// ("{Fv+\a\F}{Fv+\b\F}" is "{Fv+\ab\F}"), then removes every format span with
// no content, also one that became empty because an inner one went.
void MergeFormatAreasBuf(QByteArray& buf);
QByteArray MergeFormatAreas(const QByteArray& s);
