#pragma once

#include <cstdint>

class TFieldKind;

// The kinds of the citation (type id 10) and bibliography-list (11) fields,
// in the field registry in place of the minimal ones.
namespace BiblioFieldKinds {

// Null for any other type id.
const TFieldKind* Find(int32_t TypeID);
// The kind of one of the two ids.
const TFieldKind& Kind(int32_t TypeID);

}  // namespace BiblioFieldKinds
