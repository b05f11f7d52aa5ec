#pragma once

#include <QString>

class TDatei;

// What "--check" prints of an open document: its path, version, part
// counts and, per part, its length with its paragraphs and entries.
QString DocumentSummary(TDatei& D);
