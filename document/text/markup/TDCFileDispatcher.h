#pragma once

#include "core/format/TSchrift.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDCFile;
class TEscapePoller;

using TCharEvent = std::function<void(char32_t C, int32_t A, int32_t B)>;
using TExtCharEvent = std::function<void(char32_t C, int32_t A, int32_t B)>;
using TCommandEvent = std::function<bool(char C, int32_t A, int32_t B)>;
using TCommandEndEvent = std::function<void(char C, int32_t A, int32_t B)>;
using TParagraphEvent = std::function<void(int32_t A, int32_t B)>;
using TNonWhiteSpaceEvent = std::function<void(int32_t A, int32_t B)>;

// Walks a range of a part's marked-up text from left to right and reports
// what it meets: characters, escapes, area openings and closings, paragraph
// ends and the first character that is not white space. A and B of an event
// are the first and last byte of what is reported (for an opening, its "{"
// and the "\" ending its parameters). Subclasses override the Do
// operations; users of the base set the events.
//
// While walking it knows whether it is inside margin text or a command and,
// with TrackFont, the character format in force. Malformed markup never
// makes it loop or read past the part's end: an area to be skipped whose
// closing is missing, or an opening without "\", ends the walk at the
// part's end framing.
class TDCFileDispatcher {
public:
    explicit TDCFileDispatcher(TDCFile& AF);
    virtual ~TDCFileDispatcher();
    TDCFileDispatcher(const TDCFileDispatcher&) = delete;
    TDCFileDispatcher& operator=(const TDCFileDispatcher&) = delete;

    TDCFile& F() const { return FF; }
    int32_t A() const { return FA; }
    // Re-reads the margin and command state (and with TrackFont the format).
    void SetA(int32_t value);
    bool TrackFont() const { return FTrackFont; }
    void SetTrackFont(bool value);
    const TSchrift& Schrift() const { return Schr; }
    // Not null: Esc ends the walk (the window whose input is checked).
    void SetCanAbort(const void* window);
    bool Aborted() const { return FAborted; }
    bool InnerMrg() const { return FInnerMrg; }
    bool OuterMrg() const { return FOuterMrg; }
    bool Margin() const { return FInnerMrg || FOuterMrg; }
    bool Command() const { return FCommand; }
    bool WhiteSpace() const { return FWhiteSpace; }
    void SetWhiteSpace(bool value) { FWhiteSpace = value; }

    // Walks from A to B; B < 1 means to the end, B >= 1 below A does nothing.
    void RunUntil(int32_t B);
    void Run() { RunUntil(-1); }
    void Stop() { FStop = true; }

    TCharEvent OnChar;
    TExtCharEvent OnExtChar;
    TCommandEvent OnCommand;
    TCommandEndEvent OnCommandEnd;
    TParagraphEvent OnParagraph;
    TNonWhiteSpaceEvent OnNonWhiteSpace;

protected:
    virtual void DoChar(char32_t C, int32_t A, int32_t B);
    virtual void DoExtChar(char32_t C, int32_t A, int32_t B);
    // False: the area is skipped whole (a font span is entered anyway).
    virtual bool DoCommand(char C, int32_t A, int32_t B);
    virtual void DoCommandEnd(char C, int32_t A, int32_t B);
    virtual void DoParagraph(int32_t A, int32_t B);
    virtual void DoNonWhiteSpace(int32_t A, int32_t B);

    bool InHiddenText() const;
    // A subclass may take a stretch of plain characters from A on at once,
    // each as DoChar would have had it, none starting at End or later; it
    // gives the position after them (A: it took none). Plain are the bytes
    // a step reads as one character: no line end, closing, escape or opening.
    virtual int32_t TakePlainRun(int32_t A, int32_t End) { return A; }
    // For a subclass whose reports do not depend on the margin, command and
    // format state: entering or skipping an area then moves on without
    // reading that state again (a look-up in the part's flag cache each).
    void SetWithoutState(bool value) { FWithoutState = value; }
    int32_t AUntil = 0;  // end of the current walk

private:
    void Step();
    void StepParagraphOrBreak();
    void StepClosing();
    void StepOpening();
    void StepCharacter();
    void EndWalk();
    void MoveTo(int32_t value);
    uint8_t At(int32_t p) const;

    TDCFile& FF;
    int32_t FA = 1;
    bool FStop = false;
    const void* FCanAbort = nullptr;  // not owned
    std::unique_ptr<TEscapePoller> FPoller;
    bool FAborted = false;
    bool FInnerMrg = false;
    bool FOuterMrg = false;
    bool FCommand = false;
    bool FWhiteSpace = true;
    bool FTrackFont = false;
    bool FWithoutState = false;
    TSchrift Schr;
};
