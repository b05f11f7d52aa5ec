#pragma once

#include <QByteArray>
#include <cstdint>

class TDateiFormat;
class TTxtFile;
class TUmbruch;

// The entries of a table of contents: one paragraph per heading of level
// 0..Levels in the laid-out text L, with its page number and the level's
// table-of-contents template. A is the field's place in L, whose paragraph
// format is the fallback of levels without a template. Esc stops the walk;
// the entries found so far are kept.
QByteArray BuildTocEntries(TTxtFile& L, TUmbruch& U, TDateiFormat& Format, int32_t A, int32_t Levels);
