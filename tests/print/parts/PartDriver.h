#pragma once

#include "print/pages/TDateiPrint.h"
#include "print/pages/TPageLayoutSteps.h"
#include "print/lines/TFakeMainLineMeasure.h"
#include "print/pages/PageDriver.h"
#include "print/pagestate/TSpBlockInfo.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TAppNotFile;
class TDatei;

// Copies the entries of T up to word W into its page text as a line
// within the chapter in force would.
void CopyEntries(TDateiPrint& P, TTeil& T, int32_t W);

// An entry on word W of the part text: tag, then Text, then a paragraph
// end. Flag is the tag's flag without its always-set 0x80. Its reference
// text is empty, so that a page prints Text alone.
QByteArray Entry(int32_t W, const QByteArray& Text, uint16_t Flag = 0);

// A document of main text Text with one notes and one apparatus part of
// the given texts.
TDatei* OpenEdition(const QByteArray& Text, const QByteArray& Notes, const QByteArray& Apparatus);

// One document laid out alone with the parts' own steps; lines of at most
// Width characters, each TPageDriver::LineHeight high.
class TPartDriver {
public:
    TPartDriver(TDatei* D, int32_t Width);
    void LayOutPage();
    int32_t LayOutAll(int32_t Limit = 50);
    void SetPageLines(int32_t Lines);
    TTeil& Notes() const;
    TTeil& App() const;

    TFakePageGroup Group;
    TPageLayoutSteps Steps;
    std::unique_ptr<TFakeMainLineMeasure> Measure;
    std::unique_ptr<TDateiPrint> P;
    // The notes part's block per page, page 1 first: its lines' texts
    // joined by "|".
    std::vector<QByteArray> NotesBlocks;
    std::vector<QString> NotesDumps;  // TeilDump at each page's end
    std::vector<QString> TextDumps;   // RunningTextDump at each page's end
    std::vector<QByteArray> AppBlocks;
    // The apparatus's running witness list at each page's start.
    std::vector<QByteArray> AppWitnesses;

private:
    TDatei* FD;
};

// The running witness list of T: its witnesses in order.
QByteArray WitnessList(const TTeil& T);
// Text without the markup of its entry tags: their reference texts stay,
// as a page prints them.
QByteArray WithoutEntryTags(const QByteArray& Text);
// The content of a page text, without its framing, its entry tags reduced
// to their reference texts.
QByteArray PageText(const TTeil& T);
// The texts of the lines of T's block, joined by "|".
QByteArray BlockText(const TTeil& T);
// Per line of the block: start, flags, top, space before and after.
QByteArray BlockLines(const TSpBlockInfo& Block);
