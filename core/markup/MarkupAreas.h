#pragma once

#include <QByteArray>
#include <cstdint>

// Removing area markers, or whole areas, of given kinds from marked-up text.
// An area is "{" + letter + parameters + "\" ... "\" + letter + "}". The
// kinds are the letters kinds[0] .. kinds[last - 1] (last is the 1-based
// index of the last kind handled, clipped to the string). The buffer forms
// work in place on a NUL-terminated buffer; the text only shrinks.

// For each kind in turn, every begin marker (up to and including the first
// "\" after it) is removed, then every end marker; the content stays. A
// begin marker with no "\" after it stays as it is.
void RemoveAreaMarkersW(char* buffer, const QByteArray& kinds, int32_t last);
void RemoveAreaMarkers(QByteArray& s, const QByteArray& kinds, int32_t last);

// For each kind in turn, every area is deleted with its content, from its
// begin marker to the first end marker of its letter after it (to the end of
// the text when there is none): areas of one kind are not counted as nested.
// Then the markers left over are removed as above.
void DeleteAreasW(char* buffer, const QByteArray& kinds, int32_t last);
void DeleteAreas(QByteArray& s, const QByteArray& kinds, int32_t last);
