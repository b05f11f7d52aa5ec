/*
 * Turns what the dialog stored into a print range, a page filter and a proposed path, with a
 * default wherever a stored value cannot be used. Range takes its bounds from GetFromPage and
 * GetToPage, so its last page is not below its first.
 */
#include "print/pdf/TMakePDFSettings.h"

#include "platform/TAppContext.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// The whole text must be a number, apart from spaces around it: " 7 " gives 7, while "3-5" and an
// empty box give none.
std::optional<int32_t> DecimalNumber(const QString& Text)
{
    bool ok = false;
    const int32_t n = Text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int32_t>(n) : std::nullopt;
}

}  // namespace

int32_t TMakePDFSettings::GetFromPage() const
{
    const std::optional<int32_t> n = DecimalNumber(From);
    return n && *n >= 0 ? *n : 1;
}

// From "12" with To "5" gives 12; an empty To gives 9999, or From if that is higher.
int32_t TMakePDFSettings::GetToPage() const
{
    const int32_t to = DecimalNumber(To).value_or(LastPage);
    return std::max(to, GetFromPage());
}

TPrintRange TMakePDFSettings::Range(int32_t SelStart, int32_t SelEnd) const
{
    TPrintRange range;
    range.Kind = PrintRange == RangeSelection ? TPrintRangeKind::Selection
                 : PrintRange == RangePages   ? TPrintRangeKind::PageNums
                                              : TPrintRangeKind::AllPages;
    range.FromPage = GetFromPage();
    range.ToPage = GetToPage();
    range.SelStart = SelStart;
    range.SelEnd = SelEnd;
    return range;
}

TQRXPrintDialogPages TMakePDFSettings::Faces() const
{
    return Pages >= 0 && Pages <= 4 ? TQRXPrintDialogPages(Pages) : TQRXPrintDialogPages::All;
}

// Only the last extension is replaced: "notes.v2.txt" becomes "notes.v2.pdf".
QString TMakePDFSettings::ProposedFile(const QString& DocPath) const
{
    const QFileInfo doc(DocPath);
    const QString name = (doc.completeBaseName().isEmpty() ? QStringLiteral("Document") : doc.completeBaseName()) +
                         QStringLiteral(".pdf");
    const QString folder = !Folder.isEmpty() ? Folder : doc.absolutePath();
    return QDir(folder).filePath(name);
}

// An empty path clears the file but keeps the folder for the next proposal.
void TMakePDFSettings::ChooseFile(const QString& Path)
{
    FileName = Path;
    if (!Path.isEmpty())
        Folder = QFileInfo(Path).absolutePath();
}

TMakePDFSettings& MakePDFSettings()
{
    return TAppContext::Current().Global<TMakePDFSettings>();
}
