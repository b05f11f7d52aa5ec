#pragma once

#include <cstdint>

class TFieldKind;

// The kinds of the reference and link fields: cross-document line (1),
// footnote (2) and index (3) references, hyperlinks (6), graphic links (8)
// and tables of contents (9).
namespace LinkFieldKinds {

// Null for any other type id.
const TFieldKind* Find(int32_t TypeID);
// The kind of one of the ids above.
const TFieldKind& Kind(int32_t TypeID);

}  // namespace LinkFieldKinds
