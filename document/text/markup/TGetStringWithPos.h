#pragma once

#include "document/text/markup/TDCFileDispatcher.h"
#include "document/text/store/TTextBlocks.h"

#include <QString>
#include <memory>
#include <vector>

// The visible text of a range in the codes of find and replace (escapes as
// "^" + letter, atomic areas as one control character each, paragraph ends
// as line feeds), with the part position each character came from. With
// GetTextTypes the openings and closings of chapter marks, margins, fields
// and commands appear as "^" codes too.
class TGetStringWithPos : public TDCFileDispatcher {
public:
    TGetStringWithPos(TDCFile& AF, bool AGetTextTypes);

    // Walks from AN until AStr holds ANPos characters or the text ends;
    // APos[i] is the part position of AStr[i] (one entry more than AStr
    // has: the position where the walk stopped). AN receives that position.
    void Search(int32_t& AN, int32_t ANPos, QString& AStr, std::vector<int32_t>& APos);

    // Off, every character goes through a step of its own: only for
    // comparing the two ways.
    static void SetTakingPlainRuns(bool on);

    // Moves a window that Search filled on, so that it starts at its unit
    // drop and again holds ANPos units: the units from drop on are kept and
    // the walk goes on from where it stopped (AN receives the new stop).
    // That gives what a new Search from APos[drop] gives, as what a step
    // appends depends only on the bytes from where the step starts. False,
    // with nothing changed, when drop is not where a step's units begin.
    bool Slide(int32_t drop, int32_t& AN, int32_t ANPos, QString& AStr, std::vector<int32_t>& APos);
    // Off, Slide always declines and a walker made then reads the margin
    // and command state at every area, as the base does: only for
    // comparing the two ways.
    static void SetSliding(bool on);

    // For a caller that changes no text between its walks: the blocks read
    // stay for the next walk (a part in a file was read again for each
    // window). Off while plain runs are not taken.
    void KeepBlocks();

protected:
    void DoChar(char32_t C, int32_t A, int32_t B) override;
    void DoExtChar(char32_t C, int32_t A, int32_t B) override;
    bool DoCommand(char C, int32_t A, int32_t B) override;
    void DoCommandEnd(char C, int32_t A, int32_t B) override;
    void DoParagraph(int32_t A, int32_t B) override;
    int32_t TakePlainRun(int32_t A, int32_t End) override;

private:
    void WalkOn(int32_t& AN, int32_t ANPos, QString& AStr, std::vector<int32_t>& APos, size_t filled);
    void Append(const QString& piece, int32_t A);
    // The same for one character, without making a string of it.
    void AppendChar(char32_t C, int32_t A);
    void FillGaps(size_t upTo);
    int32_t AppendAsciiRun(const uint8_t* bytes, int64_t limit, int32_t A);

    bool GetTextTypes;
    int32_t NPos = 0;
    QString* S = nullptr;               // the caller's, during Search
    std::vector<int32_t>* Pos = nullptr;
    size_t FFilled = 1;                 // the entries of Pos below it hold their values
    TTextBlocks* FBlocks = nullptr;     // during Search, when plain runs are taken
    std::unique_ptr<TTextBlocks> FKeptBlocks;
};
