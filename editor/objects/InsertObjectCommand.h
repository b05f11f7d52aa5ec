#pragma once

#include <cstdint>

class TDChild;

// The Insert > Object commands of a document window: a picture file chosen
// by the user goes in at the caret, linked or embedded. True when the text
// changed. A file that cannot be read as a picture is reported in the
// self-closing box; OLE objects cannot be made here, which is said too.
bool InsertPictureCommand(TDChild& W, bool Embed);
void InsertOLEObjectCommand();
