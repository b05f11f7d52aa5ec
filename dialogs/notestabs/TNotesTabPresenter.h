#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

class TAppNotFile;
class TDateiFormat;
class TFormatDlgModel;
class TNotesTab;

// What the "Notes" tab shows of the working copy and writes back on OK.
// The part counts act at once on the working copy: parts that go are
// asked for when the document holds text in them, parts that come back
// within the dialog regain the document's settings and the parents of the
// formats that were based on them. The order grid lists the parts in print
// order, then the others; OK stores that order.
class TNotesTabPresenter {
public:
    // "Di&gits in Ranges": the stored value of each item, in list order.
    static constexpr int32_t MinDigitsValues[] = {0, 1, -1, 2, -2, 3, 4};

    TNotesTabPresenter(TNotesTab& tab, TFormatDlgModel& dlg);

    // Run after a change of the parts: the template tab shows them again.
    std::function<void()> RefreshTemplateTab;

    void Fill();
    // Boxes that hold no number keep their lengths; the order of the grid
    // becomes NotesOrder.
    void Read();

    void NumNotChange(int32_t v);
    void NumAppChange(int32_t v);

    // The order grid ------------------------------------------------------
    void FillNotesGrid();
    const std::vector<TAppNotFile*>& Rows() const { return FRows; }
    int32_t CurrentRow() const;
    // A press in the print-as column makes its row current and pops the
    // print-as menu up below the cell.
    void SGNotesMouseDown(int32_t row, int32_t column);
    // Tag 1..5: the placement bit 1, 2, 4, 8, 16 for the current row.
    void PrintAsMenuClick(int32_t tag);
    // Moves the current row one place within the grid.
    void UpDownNotesClick(bool up);
    // A double click on a caption opens that part's settings dialog.
    void SGNotesDblClick(int32_t row, int32_t column);
    // The order of the rows as OK writes it, e.g. "N1A1N2".
    QByteArray RowsOrder() const;

    // The chapter separator shows in the main text's paragraph font.
    void ShowDocumentFonts();

private:
    void Connect();
    void CountChange(char kind, int32_t v);
    bool AllEmptyAbove(char kind, int32_t v) const;
    void ApplyCount(char kind, int32_t v, int32_t working, int32_t docCount);
    void RestoreParents(int32_t id);
    void ShowCount(char kind, int32_t count);
    void ShowPrintAs(int32_t row);
    TDateiFormat& Frm() const;

    TNotesTab& FTab;
    TFormatDlgModel& FDlg;
    std::vector<TAppNotFile*> FRows;  // not owned; parts of the working copy, rebuilt after count changes
};
