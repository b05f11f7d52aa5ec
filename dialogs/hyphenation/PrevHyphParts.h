#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <vector>

// The check list of the preview's hyphenation dialog: which parts of the
// previewed documents are walked (each document's main text, then its
// notes and apparatus parts drawn on the page). The ticks are kept in the
// first document's format as one "1" or "0" per item.
namespace PrevHyphParts {

// Item i is ticked when Store holds "1" at i; items beyond it are ticked.
std::vector<bool> ChecksFromStore(QByteArrayView Store, size_t Count);
QByteArray StoreOf(const std::vector<bool>& Checks);
// After item i changed: when no item is ticked any more, i is ticked again.
void KeepOneTicked(std::vector<bool>& Checks, size_t i);
// With several documents the document's caption comes first.
QString ItemCaption(const QString& Document, const QString& Part, bool SeveralDocuments);

}  // namespace PrevHyphParts
