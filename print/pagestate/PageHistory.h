#pragma once

#include <QByteArray>
#include <cstdint>

class TDocumentLayoutState;
class TPageHistory;

// The operations of a document layout on its page history. A record is
// the layout state at the end of a page (TDocumentLayoutState); History
// lists the records by page. A record that cannot be read back whole
// raises EPageHistoryError and changes nothing.

// Appends the state S as the record of the group's page GroupPage, which
// becomes S.nSeite. Throws EPageHistoryError when the write fails.
void WriteHistory(TPageHistory& History, TDocumentLayoutState& S, int32_t GroupPage, int64_t Mark = 0);

// Reads the record of page i + 1 into S. With Exec the laid-out text is
// cleared from the record's resume position and every page text cut back
// to its stored length; without, only the fields are read.
void ReadHistory(TPageHistory& History, int32_t i, TDocumentLayoutState& S, bool Exec);
// Reads Bytes, the record of page i + 1, into S (a scratch state) and
// nothing else. Throws EPageHistoryError when the bytes are not a whole
// record.
void ParseHistoryRecord(QByteArray Bytes, int32_t i, TDocumentLayoutState& S);
// Reads the record of page i + 1 into S (a scratch state), carried over
// the edits it still owes, and nothing else.
void ReadHistoryRecord(TPageHistory& History, int32_t i, TDocumentLayoutState& S);
// The record S holds: as read (WriteRecord AsRead) or as laid out, its
// maps written whole, for comparing.
QByteArray RecordBytes(const TDocumentLayoutState& S, bool AsRead);

// Restores the state at the end of page Nr: true at once for S's current
// page; false for Nr <= 0, without a history or beyond it. Witness lists
// are rebuilt from their parts, since records do not hold them.
bool GetPageFromHistory(TPageHistory* History, int32_t Nr, TDocumentLayoutState& S);

// Keeps n pages: restores page n with its texts cut back, truncates the
// file after it, forgets header references and page records from there.
// Every part of the document is then marked valid again.
void CutHistory(TPageHistory* History, int32_t n, TDocumentLayoutState& S, bool KeepAside = false);

// No part of the document that is laid out changed since the history was
// written.
bool HistoryAllValid(const TDocumentLayoutState& S);

// Whether the record of page i + 1 holds a page that no edit has reached;
// false for a page without a record. Probes in a scratch state.
bool HistoryPageValid(TPageHistory* History, int32_t i, const TDocumentLayoutState& S);

// The number of leading pages of the history that are still valid, found
// by binary search. Records are probed in a scratch state: S stays as it is.
int32_t ValidHistoryPages(TPageHistory* History, const TDocumentLayoutState& S);

// The page on which main-text position A lies: 1 before the end of page
// 1, -1 without records or when A is not before the end of the last page.
// Probes in a scratch state: S stays as it is.
int32_t PositionToPage(TPageHistory* History, int32_t A, const TDocumentLayoutState& S);
