#pragma once

class TFieldKind;

// The kind of the index field (type id 7) that the program puts into the
// field registry in place of the minimal one.
const TFieldKind& IndexFieldKind();
