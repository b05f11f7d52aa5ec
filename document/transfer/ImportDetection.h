#pragma once

#include <QString>
#include <cstdint>

// What kind of file an import is, by its first bytes and its extension:
// the filter index of the import road.
namespace ImportKind {
constexpr int32_t Unreadable = -2;  // cannot be opened: refused as unknown
constexpr int32_t Document = -1;    // a document of this program: opened, not imported
constexpr int32_t PlainText = 0;
constexpr int32_t Vrna = 1;
constexpr int32_t Rtf = 2;
constexpr int32_t Word = 3;
constexpr int32_t Tei = 4;
constexpr int32_t Mets = 5;
}  // namespace ImportKind

int32_t DetectImportKind(const QString& FN);

// Whether a file of this kind takes the opening road: a document, or a file
// that cannot be read, whose opening names the fault.
inline bool OpensAsDocument(int32_t kind)
{
    return kind == ImportKind::Document || kind == ImportKind::Unreadable;
}
