#pragma once

#include "app/automation/TAutoObject.h"
#include "core/files/ClipboardBlocks.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDCFile;
class TDChild;
class TFind;
class TFindReplData;
class TFont;
class TParagraph;
class TPartPositions;
class TWindow;
struct TAbsatz;
struct TSchrift;

// A stretch of one document window's part as an automation client sees it
// (IRange): two positions in the part's marked-up text, N and M (M
// exclusive; negative: an insertion point at N). Nearly every member runs
// the editing operation of the matching menu command with the range's
// positions in place of the window's caret and mark.
//
// One range per window, its Selection, is the window's live selection: it
// loads caret and mark at each refresh and shows its new positions in the
// window after a moving member. Every other range registers its positions
// with the part (TPartPositions), which moves them with every edit; the
// part owns the registration and lets it go with its window, so a range
// never reaches a part that went, and the part never moves positions of a
// range that went. The range holds its window object for its whole life;
// once the window is gone every member succeeds and does nothing.
class TRange : public TAutoObject {
public:
    TRange(TWindow& window, int32_t n, int32_t m, bool selection);
    ~TRange() override;

    bool IsSelection() const { return FIsSelection; }
    int32_t N() const { return FN; }
    int32_t M() const { return FM; }

    // Loads the positions (the window's caret and mark for the Selection,
    // the registered ones else) and orders them; whether the window exists.
    bool Refresh();
    // The Selection's positions become the window's caret and mark.
    void ApplyToWindow();

    // The range's find data: the program's one for the Selection, its own
    // for any other range.
    TFindReplData& FindRepl();

    // For the Font and Paragraph objects. The readers use the positions of
    // the last refresh (for other ranges, as their registration moved
    // them since) and give an undefined format with the window gone;
    // the writers refresh first and change nothing with the window gone.
    // A change is one undo step ("Font format", "Paragraph format").
    void GetSchrift(TSchrift& result);
    void SetSchrift(const TSchrift& format);
    void GetAbsatz(TAbsatz& result);
    QString GetTemplate();
    // The defined fields of format, then the template of that name (none:
    // nothing), to every paragraph of a range that is not collapsed.
    void SetAbsatz(const TAbsatz& format, const QString& templateName);
    // The find data's search from the range's end (its start when
    // collapsed): the match becomes the range; -1 with the window gone.
    // The text, formats, templates and direction come from the range's
    // data, the matching options and the area from the program's.
    int32_t FindText();

    // Pos1 and Pos2 as a client reads them, after a refresh; none with
    // the window gone.
    bool Positions(int32_t& pos1, int32_t& pos2);

protected:
    void ChildGone(TAutoObject* child) override;

private:
    TDChild* Wnd() const;
    TDCFile& Part() const;
    TWindow& WindowObject() const;
    // The range's positions back into their registration after a member
    // set them; edits move the registration themselves.
    void Keep();
    void Load();
    // Positions for a reader that does not refresh; whether the window exists.
    bool Follow();
    // A member that refreshes, does its work while the window exists and
    // keeps the positions it set.
    void Run(const std::function<void()>& work);
    // The same, showing the Selection's new positions afterwards.
    void RunAndApply(const std::function<void()>& work);
    // Runs an edit with the range's end following it.
    void WithEndFollowing(const std::function<void()>& edit);
    void FontOfRange(TSchrift& result);
    TAutoObject* NewRange(TWindow& window, int32_t n, int32_t m);
    // Runs a change and closes its undo step when it recorded anything.
    void AsUndoStep(int32_t step, const std::function<void()>& change);
    // Runs a format change; the range then covers the same visible
    // characters as before.
    void KeepingVisibleStretch(const std::function<void()>& change);

    // Members (TRange.cpp).
    void ServeCore();
    QString Text();
    void SetText(const QString& text);
    void Move(int32_t count, bool select);
    void Collapse(int32_t where);
    void ExpandToParagraph();
    TAutoObject* CreateRange();
    // Members of the markup, reference and sigla commands (TRangeMembers.cpp).
    void ServeClipboard();
    void ServeMarkup();
    void ServeReferences();
    void ServeFormats();
    void ServeTransforms();
    // The Font, Find, Paragraph and FormatText members (TRangeFormats.cpp).
    void ServeFormatObjects();
    TAutoObject* FontObject();
    TAutoObject* FindObject();
    TAutoObject* ParagraphObject();
    TAutoObject* FormatText();
    void SetFormatText(TAutoObject* object);
    // A FormatText over a reference block of the part's maker.
    TAutoObject* Reference(const std::function<TClipboardHandle(TDCFile&)>& make);
    void InsertCommand(const QString& text);
    void NewCrossReference(TAutoObject* target);
    TAutoObject* CrossReferenceTarget();
    void SetBookmark(int32_t number);
    void SynchronizeDocument();

    int32_t FN;
    int32_t FM;
    bool FIsSelection;
    std::weak_ptr<TPartPositions> FPositions;      // other ranges: owned by the part
    std::unique_ptr<TFindReplData> FOwnFindRepl;   // other ranges: their own find data
    TFont* FFont = nullptr;                        // not owned: children, cleared when they go
    TParagraph* FParagraph = nullptr;
    TFind* FFind = nullptr;
    int32_t FEmptyFoundAt = -1;  // where the last find found an empty match; the next passes it
};
