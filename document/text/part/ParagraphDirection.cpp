#include "document/text/part/ParagraphDirection.h"

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/tables/WritingDirection.h"
#include "document/text/part/TDCFile.h"

namespace {

// What a paragraph of format current changes to read right to left.
TAbsatz RightToLeftChange(const TAbsatz& current)
{
    TAbsatz change;
    change.Undefine();
    change.A[0].Schrift.SetFontStyle(TSchrift::fsRTL, true);
    const char align = RightToLeftAlign(current.A[0].Align);
    if (align != current.A[0].Align)
        change.A[0].Align = align;
    return change;
}

}  // namespace

// Only what changes is written: the paragraph keeps the rest of the
// part's format.
QByteArray RightToLeftParagraphArea(TDCFile& F)
{
    TAbsatz change = RightToLeftChange(F.Ab);
    QByteArray content;
    change.ToString(F.DateiFormat(), nullptr, 0, content, false, false);
    while (content.endsWith('|') && !content.endsWith("||"))
        content.chop(1);
    return content.isEmpty() ? QByteArray() : "{P\\" + content + "\\P}";
}

void MakeParagraphRightToLeft(TDCFile& F, int32_t A)
{
    TAbsatz current;
    F.Pos2AbsatzFormat(A, current);
    if (current.A[0].Schrift.SchriftIsRTL())
        return;
    F.ChangeAbsatzFormat(A, RightToLeftChange(current), -1);
}
