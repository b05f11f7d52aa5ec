#include "dialogs/documentformat/FormatInputChecks.h"

#include "dialogs/notestabs/TNotesTab.h"
#include "dialogs/documentformat/TPageTab.h"
#include "dialogs/inputs/NumberEdits.h"

#include <QLineEdit>
#include <vector>

namespace {

struct TRange {
    QLineEdit* Box;
    double Min;  // cm
    double Max;  // cm
};

bool Passes(QWidget* owner, const std::vector<TRange>& rows)
{
    for (const TRange& row : rows) {
        double value = 0;
        if (!CheckFloatEdit(owner, row.Box, value, row.Min, row.Max, 0))
            return false;
    }
    return true;
}

}  // namespace

// The bottom margin's upper bound mixes centimetres with tenths of a
// millimetre; it is kept exactly so (199.975 cm for a top of 2.5 cm),
// which in practice means "below 200 cm".
bool CheckFormatInputs(QWidget* owner, const TPageTab& page, const TNotesTab& notes, bool userPaper)
{
    if (!Passes(owner, {{page.EHeader, 0, 200}}))
        return false;
    double top = 0;
    if (!CheckFloatEdit(owner, page.EPageTop, top, 0, 200, 0))
        return false;
    std::vector<TRange> rows{{page.EPageBottom, top + 1, (20000 - top) / 100}, {page.EFooter, 0, 200}};
    if (userPaper) {
        rows.push_back({page.EPaperWidth, 5, 200});
        rows.push_back({page.EPaperHeight, 5, 200});
    }
    for (QLineEdit* spacing : {notes.ESpacing0, notes.ESpacing1, notes.ESpacing2, notes.EMaxSpace})
        rows.push_back({spacing, 0, 100});
    for (QLineEdit* position : {page.EPageX, page.EPageOffset, page.EPageY})
        rows.push_back({position, -100, 200});
    return Passes(owner, rows);
}
