#pragma once

#include <QByteArray>
#include <cstdint>

// Marked-up text with its text characters lower-cased (mode 'l') or
// upper-cased (mode 'u') by the rules of language lang (Windows language id);
// area brackets with their parameters and caret codes stay as they are. Any
// other mode leaves the text unchanged.
QByteArray ChangeCaseMarkup(const QByteArray& s, char mode, int32_t lang);
