#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TFontVorl.h"
#include "core/format/TSchrift.h"
#include "core/markup/TTextStatus.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

class TDCFile;
class TDateiFormat;
class TDateiToTEI;
class TTxtFile;
class TXMLFile;

// One walk of the TEI export over a range of a part's marked-up text:
// paragraphs, character formats, margin notes, marks, references,
// commands and fields as TEI; in the main pass also the word anchors and
// the apparatus entries and notes merged in at their words.
class TTEIPartWriter {
public:
    // B is the last position written.
    TTEIPartWriter(TDateiToTEI& exporter, TDCFile& part, int32_t A, uint32_t Mode, bool MainPass, int32_t last);
    void Run();

private:
    // Area kinds as the walk keeps them.
    enum : uint8_t { akText = 1, akChapter = 2, akInner = 3, akOuter = 4, akCommand = 5 };

    void Start();
    void StartMilestones();
    void Milestones();
    void ChapterLineMilestones();
    void PageMilestones();
    void WriteMilestone(const QByteArray& tag);
    bool UncountedLine(int32_t lineStart, bool chapterLine);
    bool AbortRequested();
    void Step();
    void AreaEnd(char letter);
    void AreaStart(char letter);
    void FootnoteMark();
    void Chapter();
    void Field();
    void Margin(char letter);
    void EmbeddedObject();
    void CrossReference();
    void SiglumReference();
    void EntryTag();
    void Command();
    void NamedRange(const QByteArray& name);
    void IndexEntry(const QByteArray& name, const QByteArray& args);
    void PlainByte(uint8_t c);
    void Caret();

    // Every piece of character data passes here.
    void Out(const QByteArray& xmlText);
    void WordStartWork();
    void WordEnd();
    // Entries begin at the word after the current position.
    bool EntriesFollow() const;
    void ParagraphStart();
    void ParagraphEnd();
    void HiCheck();
    void CloseHi();
    void ReadCharFormat();
    void ReadArea();
    bool MarginHoldsParagraphEnd(int32_t from) const;
    void OpenMarginParagraph();
    QString LanguageOf(const TSchrift& S) const;

    int32_t ParamsEnd(int32_t brace) const;  // the position after the "\" ending the parameters
    int32_t AreaAfter(int32_t brace) const;  // the position after the area's closing
    bool Suppressed() const { return Counter >= 1; }
    bool InsideReading() const;

    TDateiToTEI& X;
    TXMLFile& Fl;
    TDCFile& F;
    TDateiFormat& Frm;
    TTxtFile& Txt;
    int32_t Pos;
    int32_t B;
    bool Reading;
    bool Main;
    uint8_t AppMode;

    TSchrift Sch;
    TFontVorl FV;
    bool FormatChanged = true;
    TAbsatz Abs;
    uint8_t Area = akText;
    int32_t Counter = 0;
    int32_t Release = -1;
    bool ParaMode = false;
    QByteArray PendingPara;
    QByteArray LastHi;
    QString LastHiLang;
    bool HiOpen = false;
    int32_t DivDepth = 0;
    bool WordStarts = true;      // the next character begins a word
    int32_t CurrentWord = -1;    // the main-text word being written
    int32_t PendingWord = -1;
    bool EndMarked = false;      // the last word end wrote an anchor or entries
    bool SegPending = false;
    bool SegOpen = false;
    bool SiglumRefOpen = false;
    bool MarginParaOpen = false;
    std::vector<bool> EntryCounted;   // per open entry tag: it raised the counter
    std::vector<bool> EntryMentioned; // per open entry tag: a "mentioned" is open
    std::vector<QByteArray> FieldTags;
    std::vector<QByteArray> OpenRanges;
    std::map<QByteArray, int32_t> RangeCounts;
    bool RangesCounted = false;
    int32_t StartPos;
    int32_t Steps = 0;
    // Milestones of the main pass.
    bool ChapterLines = false;
    TTextStatus LineStatus;
    bool Pages = false;
    bool PageLines = false;
    bool AskFirst = false;       // the pagination is incomplete: the first step asks to cancel
    int32_t PageIndex = 1;       // the page the walk is on, from 1
    int32_t LineIndex = -1;      // its last line passed
    bool MilestoneInStep = false;
};
