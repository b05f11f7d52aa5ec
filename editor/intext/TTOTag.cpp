/*
 * Finds an in-text object by its opening tag: Get and Test both go through Find, which takes the
 * first tag in the range, refuses it when the area closes again inside the range, and lets Accepts
 * decide last. Position 0 counts as no find.
 */
#include "editor/intext/TTOTag.h"

#include "core/markup/TTextFlags.h"
#include "document/text/part/TDCFile.h"

int32_t TTagClass::Find(TDCFile& AF, int32_t A1, int32_t A2) const
{
    const QByteArray tag = Tag();
    const int32_t a = FirstTagIn(AF, tag.constData(), A1, A2 - 1);
    if (a < 1)
        return -1;
    // An area that closes inside the range is not meant by it.
    const char closing[4] = {'\\', tag.at(1), '}', 0};
    if (FirstTagIn(AF, closing, a + 1, A2 - 4) >= 0)
        return -1;
    return Accepts(AF, a) ? a : -1;
}

std::unique_ptr<TTextObject> TTagClass::Get(TDCFile& AF, int32_t A1, int32_t A2) const
{
    const int32_t a = Find(AF, A1, A2);
    return a >= 1 ? Create(&AF, a) : nullptr;
}

bool TTagClass::Test(TDCFile& AF, int32_t A1, int32_t A2) const
{
    return Find(AF, A1, A2) >= 1;
}

void TReferenceClass::GetCursor(Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) const
{
    Cursor = (Shift & Qt::ControlModifier) ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

uint8_t InnermostKind(TDCFile& AF, int32_t A)
{
    return AF.Pos2Flag(A).Innermost();
}

int32_t LastTagAtOrBefore(TDCFile& AF, const char* Tag, int32_t A, int32_t From)
{
    if (A < 0)
        return -1;
    // The search starts at the tag's last character, so a tag that begins exactly at A still
    // counts: "{W" with A = 10 is searched back from 11.
    return AF.SearchBackUntil(A + int32_t(qstrlen(Tag)) - 1, std::max(From, 0), Tag);
}

int32_t FirstTagIn(TDCFile& AF, const char* Tag, int32_t A1, int32_t A2)
{
    if (A1 < 0 || A2 < A1)
        return -1;
    return AF.SearchUntil(A1, A2, Tag);
}
