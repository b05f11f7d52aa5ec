#pragma once

#include <cstdint>

class TDChild;

// Copying references to a range of a window's part to the clipboard, to be
// pasted where the reference is to stand. Each plays the click on success
// and beeps when the reference could not be made or put on the clipboard.
namespace ReferenceCopies {

bool CopyCrossReference(TDChild& W, int32_t N, int32_t M);
bool CopyPageReference(TDChild& W, int32_t N, int32_t M);
bool CopyIndexReference(TDChild& W, int32_t N, int32_t M);
// A cross-document reference of type Typ; without the click.
bool CopyCrossDocReference(TDChild& W, int32_t A, int32_t B, int32_t Typ);

}  // namespace ReferenceCopies
