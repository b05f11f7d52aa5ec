#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

// The repairs of a part's content (its bytes between the framing) that need
// nothing but the bytes: each takes the content as it is and returns it
// repaired, never reading outside it. The clean-up of a part runs them in
// its order and writes the changed middle back through the part.
namespace MarkupRepair {

// The letters whose empty areas stay: footnote mark, L, N, R, S, T, W.
bool KeepsEmptyArea(char letter);

// "{X...\\X}" goes (unless X keeps its empty area), "{X...\\Y}" becomes
// "\Y}{X...\"; a "\\Y}" that ends no opening's parameters loses one "\".
// Passes repeat while one changed an area that does not stay.
QByteArray RemoveEmptyAreas(QByteArray content);
// A "\" that neither begins a closing nor ends the parameters of an opening
// met since the last kept "\" goes.
QByteArray RemoveStrayBackslashes(const QByteArray& content);
// Every opening gets its closing in order: stray braces go, a second span
// opening closes the first, openings left open at the end go (their
// content stays), a backslash that ends nothing goes. Afterwards every "{" begins an opening with its "\" and
// every "}" ends a closing that matches the innermost open area.
QByteArray BalanceAreas(const QByteArray& content);
QByteArray RemoveLoneLineFeeds(const QByteArray& content);
// Bytes 01 among the last seven bytes of the content go.
QByteArray RemoveStrayFraming(const QByteArray& content);
// The content ends with CR LF.
QByteArray EnsureFinalParagraphEnd(QByteArray content);
// Every byte sequence that is not well-formed UTF-8 goes: truncated and
// over-long forms, 5- and 6-byte forms, lead bytes C0, C1 and F5-FF,
// surrogates, stray continuation bytes.
QByteArray RepairUtf8(const QByteArray& content);
// Template items "P" + id of P areas and F spans whose template the
// document does not have any more go ("|" included in a span).
QByteArray RemoveMissingTemplates(const QByteArray& content, const std::function<bool(int32_t)>& paraExists,
                                  const std::function<bool(int32_t)>& fontExists);

}  // namespace MarkupRepair
