/*
 * Collects jump targets by scanning the main text for markup tags, or the page-break state for
 * pages, and offers helpers to preselect and shorten them. The tag scans share one pattern:
 * search, take the text, go on two characters further, past the tag's opening.
 */
#include "dialogs/navigation/GotoItems.h"

#include "core/format/TAbsatz.h"
#include "core/format/TParaVorl.h"
#include "core/text/PlainText.h"
#include "document/TUmbruch.h"
#include "document/text/maintext/TTxtFile.h"

namespace {

constexpr int32_t GotoItemsEllipsisLength = 3;

QString GotoItemsPlain(const QByteArray& markup)
{
    return QString::fromUtf8(MarkupToPlain(markup, 0)).trimmed();
}

void GotoItemsAdd(std::vector<TGotoItem>& items, const QString& text, int32_t pos)
{
    if (!text.trimmed().isEmpty())
        items.push_back({text, pos});
}

// The text between the head of the area at tag (up to its first
// backslash) and the area's closing; empty when the area is not closed.
QByteArray GotoItemsAreaContent(TTxtFile& T, int32_t tag, const char* closing)
{
    const int32_t head = T.Search(tag + 2, "\\");
    const int32_t end = head < 0 ? -1 : T.Search(head, closing);
    // The search starts at the head's backslash, which may itself begin the closing; that and an
    // area with nothing inside both end here. With the head at 10 and the closing at 14, the text
    // is 11 to 13.
    if (end < 0 || end <= head + 1)
        return QByteArray();
    return T.GetAnsiString(head + 1, end - 1);
}

}  // namespace

namespace GotoItems {

std::vector<TGotoItem> Chapters(TTxtFile& T)
{
    std::vector<TGotoItem> items;
    for (int32_t tag = T.Search(0, "{C"); tag >= 0; tag = T.Search(tag + 2, "{C"))
        GotoItemsAdd(items, GotoItemsPlain(T.GetChapterText(tag)), tag);
    return items;
}

std::vector<TGotoItem> Headings(TTxtFile& T)
{
    std::vector<TGotoItem> items;
    for (int32_t tag = T.Search(0, "{P"); tag >= 0; tag = T.Search(tag + 2, "{P")) {
        TAbsatz format;
        TParaVorl vorlage;
        T.GetAbsatz(tag, format, &vorlage);
        const int32_t level = vorlage.ToHeaderNr();
        if (level < 1)
            continue;
        const int32_t start = T.AbsatzBeginn(tag);
        // A paragraph's text stands before its tag, so it runs from the paragraph's start to the
        // character before the tag.
        const QString text = start < tag ? GotoItemsPlain(T.GetAnsiString(start, tag - 1)) : QString();
        // Emptiness is tested before indenting, as the spaces would hide it. Level 1 gets no
        // spaces, level 3 gets four.
        if (!text.isEmpty())
            items.push_back({QString(2 * level - 2, QLatin1Char(' ')) + text, start});
    }
    return items;
}

std::vector<TGotoItem> Margins(TTxtFile& T, char kind)
{
    const QByteArray opening = QByteArray("{") + kind;
    const QByteArray closing = QByteArray("\\") + kind + '}';
    std::vector<TGotoItem> items;
    for (int32_t tag = T.Search(0, opening.constData()); tag >= 0; tag = T.Search(tag + 2, opening.constData()))
        GotoItemsAdd(items, GotoItemsPlain(GotoItemsAreaContent(T, tag, closing.constData())), tag);
    return items;
}

std::vector<TGotoItem> Pages(TUmbruch& U)
{
    std::vector<TGotoItem> items;
    // Starts at 2 because each entry needs a page before it: five pages give four entries, one
    // page none.
    for (int32_t i = 2; i <= U.PageCount(); ++i)
        items.push_back({U.GetPages(i).FormattedPageNumber(), U.GetPages(i - 1).A});
    return items;
}

int32_t Preselected(const std::vector<TGotoItem>& items, int32_t caret)
{
    // Relies on ascending positions. With 10, 20 and 30, caret 20 gives index 0, caret 25 gives 1
    // and caret 31 gives 2.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Pos >= caret)
            return i == 0 ? 0 : int32_t(i) - 1;
    return int32_t(items.size()) - 1;
}

QString Shortened(const QString& text, int32_t maxChars)
{
    // A limit of three or less leaves no room for text before the dots, so the text is returned
    // whole.
    if (text.size() <= maxChars || maxChars <= GotoItemsEllipsisLength)
        return text;
    return text.left(maxChars - GotoItemsEllipsisLength) + QStringLiteral("...");
}

}  // namespace GotoItems
