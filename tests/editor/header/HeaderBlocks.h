#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

class THdlFile;

// The paragraphs of header block k (its three texts and its section tag
// paragraph), without their CR LF; empty when there is no such block.
QList<QByteArray> HeaderBlock(THdlFile& H, int32_t k);
// Block k's three texts become Texts, written to the part directly.
void SetHeaderBlock(THdlFile& H, int32_t k, const QList<QByteArray>& Texts);
