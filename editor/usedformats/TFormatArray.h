#pragma once

#include "editor/usedformats/TFormatType.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDatei;
class TDCFile;
class TDChild;
class TUsedFormats;
class TUndo;

// One list of the used-formats window: every format of one kind used in
// the document, each with its places. Entries are sorted by template name
// and, within one name, by the length of their description, so that a
// template's own format comes first. Filled lazily (Initialised); text
// changes shift the stored places and read only the changed stretch again.
class TFormatArray {
public:
    TFormatArray(TDatei& ADatei, TUsedFormats& AOwner);
    virtual ~TFormatArray();
    TFormatArray(const TFormatArray&) = delete;
    TFormatArray& operator=(const TFormatArray&) = delete;

    virtual void AdjustRange(int32_t part, int32_t& N, int32_t& M, int32_t Diff) {}
    virtual std::unique_ptr<TFormatType> FormatTypeClass() const = 0;
    // Where the caret goes at the end of a place.
    virtual int32_t AdjustPos(int32_t pos) const { return pos; }
    virtual void AddText(int32_t part, int32_t N, int32_t M) = 0;
    // Rewrites every place of the selected format (tags of the context menu).
    virtual void ChangeTemplate(int32_t Tag) = 0;
    virtual QString TemplateName(int32_t i) const = 0;

    void Empty();
    // Fills the list when it is not yet filled.
    void Read();
    QString Hint(int32_t i) const;
    // The next (or, back, the previous) place of the selected format from
    // the caret of W.
    void Move(bool back, TDChild* W);
    void ShowInstance(int32_t i, int32_t j);
    void CaretMove(int32_t part, int32_t N);
    void FileChange(int32_t part, int32_t N, int32_t M, int32_t Diff);
    void DblClick();

    int32_t Count() const { return int32_t(Frm.size()); }
    const TFormatType& Format(int32_t i) const { return *Frm[size_t(i)]; }
    bool Initialised() const { return FInitialised; }

    int32_t ItemIndex = -1;  // the list box's selection
    int32_t CurIndex = -1;   // the format being worked on
    // The list box refills itself from the entries; selects ItemIndex.
    std::function<void()> OnListChanged;
    std::function<void()> OnSelect;

protected:
    // Where a place of fmt is recorded: an equal entry, else a new one.
    int32_t FindOrInsert(std::unique_ptr<TFormatType> fmt,
                         const std::function<bool(const TFormatType&)>& equal);
    // Adds the place to entry i and takes it out of every other entry.
    void AddOccurrence(int32_t i, int32_t part, int32_t first, int32_t last);
    void RemoveEmpty();
    void ListChanged();
    // The selected format becomes the one worked on; null without one.
    TFormatType* Selected();
    // Rewrites every place of the format worked on, last to first, with
    // the window locked when there are more than 20; then reads the lists
    // again and closes the undo step (with Undo, when one was made).
    void RewriteAll(const std::function<void(TDCFile&, const TOccurrence&)>& rewrite, int32_t step,
                    std::unique_ptr<TUndo> Undo);
    // The document is told of its new format; the window does not re-read.
    void TellFormatChange();
    // Change run on the document's format inside one format undo record,
    // the document told of it; the record, or null when Change did nothing.
    std::unique_ptr<TUndo> RecordedFormatChange(const std::function<bool()>& change);
    TDCFile* Part(int32_t part) const;
    int32_t PartCount() const;

    TDatei& D;
    TUsedFormats& Owner;
    std::vector<std::unique_ptr<TFormatType>> Frm;

private:
    void InsertAt(int32_t i, std::unique_ptr<TFormatType> fmt);
    void RemoveAt(int32_t i);

    bool FInitialised = false;
};
