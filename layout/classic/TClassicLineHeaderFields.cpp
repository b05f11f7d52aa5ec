// Running-header fields and the marked-up text they insert.
#include "layout/classic/TClassicLine.h"

#include "core/markup/MarkupEscapes.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDCFile.h"
#include "layout/THeaderRefs.h"

// The field's value is read as pending text before the field's closing;
// on screen the field is an area of its own, on devices only its text.
void TClassicLine::InsertHeaderReference(int32_t pos)
{
    if (!Ansicht::IsDeviceOutput(FModus))
        PushArea(TTextFlags::KindReference);
    const int32_t separator = ParamsEnd(FFile, pos + 2);
    if (separator < 0) {
        FR->Pos = pos + 1;
        return;
    }
    const QByteArray params = separator > pos + 2 ? FFile.GetAnsiString(pos + 2, separator - 1) : QByteArray();
    QByteArray text;
    FHeaderRefs.GetHeaderChapter(params, FFile.Datei(), text);
    FR->Pending.prepend(text);
    const int32_t closing = FFile.Search(separator, "\\N}");
    FR->Pos = closing >= 0 ? closing : separator + 1;
}

// Pending text is marked-up (a field's value may carry formats and caret
// codes): tags and level separators take no room and a caret code stands
// for its character. Formats inside it are not followed. True when the
// front of the pending text was such markup and is consumed.
bool TClassicLine::ProcessPendingMarkup()
{
    QByteArray& text = FR->Pending;
    const char b = text.front();
    if (b == GroupSeparator || b == '\n' || b == '\r') {
        text.remove(0, 1);
        return true;
    }
    if (b == '^' && text.size() >= 2) {
        const char16_t shown = CaretCodeChar(uint8_t(text[1]));
        text.remove(0, 2);
        if (shown != 0)
            ProcessVisible(shown, FR->Pos - 1);
        return true;
    }
    if (b == '{') {
        const qsizetype end = text.indexOf('\\');
        text.remove(0, end < 0 ? text.size() : end + 1);
        return true;
    }
    if (b == '\\') {
        text.remove(0, text.size() >= 3 && text[2] == '}' ? 3 : 1);
        return true;
    }
    return false;
}
