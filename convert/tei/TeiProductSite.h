#pragma once

// The address the TEI export's header names as the file's maker; the import
// knows the program's own files by it.
inline constexpr char TeiProductSite[] = "https://lectiora.org/";
