#pragma once

#include "document/text/entries/TVariantManager.h"

// The makers of the witness-text rebuilder's sinks, as the program installs
// them with TVariantManager::Install: strings (TVMString), marked-up text
// (TVMQRX), and documents, UTF-16 and 8-bit text files (TVMQRXFile,
// TVMUnicodeTextFile, TVMAnsiTextFile).
TVariantManager::TMakers RebuilderMakers();
