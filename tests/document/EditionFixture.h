#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

class TDatei;
class TDCFile;

// How the main text of an edition is divided: sections, each closed by a
// section tag and given its header/footer section, and chapters, each
// tag "{C\\k\\C}" starting a paragraph, numbered through the text.
struct TEditionShape {
    int32_t Sections = 1;
    int32_t ChaptersPerSection = 0;
};

// A small edition whose notes and apparatus entries are tied to unique
// marker words of the main text ("m0007"); each entry's reference text is
// its marker's name, so an entry finds its word by text. Markers stand
// between filler words ("fab"), over several paragraphs, spread evenly
// over the sections and chapters of the shape.
struct TEditionFixture {
    explicit TEditionFixture(int32_t markers, uint32_t seed = 1, TEditionShape shape = {});

    // The document's parts for a text container (Format, Fonts, Sigla,
    // Text, HeaderFooter, Notes1, Apparatus1).
    QList<std::pair<QByteArray, QByteArray>> Parts() const;
    // The edition read as a document in memory; the open-document list
    // owns it.
    TDatei* Open() const;

    QByteArray Text;          // main-text content
    QByteArray HeaderFooter;  // one header/footer section per main-text section
    QByteArray Notes;         // entries of the even markers
    QByteArray Apparatus;     // entries of the odd markers
    int32_t Markers;
    TEditionShape Shape;
};

QByteArray MarkerName(int32_t k);

// One entry as read from a part: its words, flag and marker.
struct TEntryWords {
    int32_t A;
    int32_t W1;
    int32_t W2;
    uint16_t Flag;
    QByteArray Marker;
};
std::vector<TEntryWords> ReadEntries(TDCFile& part);

// The current word number of a marker, found by its text; -1 when gone.
int32_t MarkerWord(TDCFile& text, const QByteArray& marker);

// A random edit of the main text that never changes a marker's word
// number by touching the marker itself, except kind "touch", which appends
// a letter to a marker (the marker's name stays its prefix). Returns the
// touched marker, or an empty text.
QByteArray RandomMainTextEdit(TDCFile& text, std::mt19937& rng);
