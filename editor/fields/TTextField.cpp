/*
 * Finds, reads and rewrites fields that exist only as markup in a part's text, such as
 * {T6|x\abc\T}. GetPos locates the opening for a hit, GetTyp reads its id, and Get has the
 * registered kind make an object, which works only while A is the position of the opening brace.
 * Edit runs the dialog, writes the parameters back and then refreshes the content. Text changes go
 * through ExpAndInsString, whose two positions lie just outside the replaced characters.
 */
#include "editor/fields/TTextField.h"

#include "core/format/TSchrift.h"
#include "core/markup/TTextFlags.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TLocation.h"
#include "editor/fields/TFieldKind.h"
#include "editor/intext/TTOTag.h"
#include "editor/intext/TTextObjectHost.h"

namespace {

constexpr uint32_t HiddenFlag = 0x400;  // the "on" bit of the hidden attribute

// The field lookup as the in-text object registry asks it.
class TFieldObjectClass : public TTextObjectClass {
public:
    std::unique_ptr<TTextObject> Get(TDCFile& AF, int32_t A1, int32_t A2) const override
    {
        const int32_t p = TTextField::GetPos(AF, A1, A2);
        // Position 0 does not count as a field, in step with Test.
        return p >= 1 ? TTextField::Get(AF, p) : nullptr;
    }
    bool Test(TDCFile& AF, int32_t A1, int32_t A2) const override { return TTextField::GetPos(AF, A1, A2) > 0; }
    std::unique_ptr<TTextObject> Create(TDCFile* AF, int32_t AA) const override
    {
        return AF ? TTextField::Get(*AF, AA) : nullptr;
    }
};

}  // namespace

void SetUpdateTextRef(TDCFile& F)
{
    // A part whose format is null or of another type is left alone.
    if (auto* format = dynamic_cast<TDateiFormat*>(F.DateiFormat()))
        format->UpdateTextRef = true;
}

void TTextField::Init()
{
    if (F == nullptr || A < 0)
        return;
    // The first backslash ends the parameters, which start behind the two characters of the
    // opening. SetParam is virtual: called from a constructor, it reaches only overrides of the
    // class being constructed or its bases, hence the call from each kind's own constructor.
    const int32_t b = F->Search(A, "\\");
    if (b > 0)
        ParseParams(F->GetAnsiString(A + 2, b - 1));
}

const TTextObjectClass& TTextField::Class() const
{
    return Kind();
}

int32_t TTextField::TypeID() const
{
    return Kind().TypeID();
}

QByteArray TTextField::GetParam() const
{
    return QByteArray::number(TypeID());
}

void TTextField::GetUpdateAt(int32_t Pos, bool Force, QByteArray& S)
{
    // Kinds compute their value for position A, so A is moved for the call and then put back; the
    // text is not touched.
    const int32_t saved = A;
    A = Pos;
    GetUpdate(Force, S);
    A = saved;
}

void TTextField::ParseParams(const QByteArray& P)
{
    // The text before the first bar is the type id and is skipped: 6|a|b calls SetParam with a,
    // then with b.
    for (int32_t i = P.indexOf('|'); i >= 0; i = P.indexOf('|', i + 1)) {
        const int32_t next = P.indexOf('|', i + 1);
        SetParam(P.mid(i + 1, next < 0 ? -1 : next - i - 1));
    }
}

TDateiBasic* TTextField::GetDatei() const
{
    return F ? F->Datei() : nullptr;
}

QString TTextField::GetTextContent() const
{
    if (F == nullptr || A < 0)
        return QString();
    const int32_t e = F->Search(A, Kind().ClosingTag().constData());
    return e > 0 ? F->GetPlainWideString(A, e, 0) : QString();
}

void TTextField::WriteParam()
{
    if (F == nullptr || A < 0)
        return;
    const int32_t b = F->Search(A, "\\");
    // Replaces what lies between the opening's letter and the backslash, so tag and content stay
    // as they are.
    if (b > 0)
        F->ExpAndInsString(A + 1, b, GetParam(), 0, false);
}

bool TTextField::Edit()
{
    const bool ok = Dialog(nullptr);
    if (ok) {
        // The parameters go into the text before the refresh, and the undo step is set after both
        // changes.
        WriteParam();
        Update(nullptr, false);
        if (GetDatei())
            GetDatei()->SetUndo(UndoID(), false);
    }
    return ok;
}

void TTextField::Update(::TLocation* HasChanged, bool Quick)
{
    if (F == nullptr || A < 0)
        return;
    if (!UpdateInBackground() && TTextObjectHost::Current().BackgroundActivity())
        return;
    // With the field {T6|x\abc\T} at 10, replacing the whole uses a = 9 and b = 22, while
    // replacing the content uses a = 15 and b = 19.
    int32_t a = A - 1;
    if (!UpdateReplacesWhole()) {
        // The content's leading markup openings stay.
        a = F->Search(A, "\\");
        // A brace right after the backslash opens markup inside the content, so the start moves on
        // to the backslash that ends that opening.
        while (a > 0 && F->GetChar(a + 1) == '{')
            a = F->Search(a + 1, "\\");
        if (a < 0)
            return;
    }
    int32_t b = F->Search(std::max(a, 0), Kind().ClosingTag().constData());
    if (b < 0)
        return;
    // The closing tag is three characters long and goes too when the whole field is replaced.
    if (UpdateReplacesWhole())
        b += 3;
    QByteArray s;
    if (Quick)
        GetQuickUpdate(true, s);
    else
        GetUpdate(true, s);
    // An empty result means no new value; the old content is kept.
    if (s.isEmpty())
        return;
    // The change is reported before the insertion, while a and b still describe the old text.
    if (HasChanged != nullptr)
        F->GetHasChanged(HasChanged, a, -1, -1, s, b);
    const int32_t flags = UpdateInsertFlags();
    F->ExpAndInsString(a, b, s, flags, (flags & 2) != 0);
}

void TTextField::InsertNew(int32_t Pos)
{
    if (F == nullptr)
        return;
    // The position is set first so that GetUpdate computes the value for the place where the field
    // will stand.
    A = Pos;
    QByteArray s;
    GetUpdate(true, s);
    if (s.isEmpty())
        s = Placeholder();
    const TFieldKind& kind = Kind();
    F->ExpAndInsString(Pos - 1, Pos, kind.OpeningTag() + GetParam() + '\\' + s + kind.ClosingTag(), 0, false);
    if (UpdateWithReferences())
        SetUpdateTextRef(*F);
}

bool TTextField::IsHidden(const TSchrift* S) const
{
    bool hidden = S != nullptr && (S->Flags & HiddenFlag) != 0;
    if (F == nullptr || A < 0)
        return hidden;
    const int32_t c = F->Pos2RightChar(A);
    // A font opening between the field's start and its first visible character overrides the
    // format passed in S.
    if (FirstTagIn(*F, "{F", A, c - 1) >= 0) {
        TSchrift at;
        F->GetSchrift(c, at);
        hidden = (at.Flags & HiddenFlag) != 0;
    }
    return hidden;
}

int32_t TTextField::GetTyp(TDCFile& F, int32_t A)
{
    if (A < 0 || F.GetChar(A) != '{' || (F.GetChar(A + 1) != 'E' && F.GetChar(A + 1) != 'T'))
        return 0;
    const int32_t b = F.Search(A, "\\");
    if (b < 0)
        return 0;
    // Only the part before the first bar is the number: 6|x gives 6, and text that is no number
    // gives 0.
    QByteArray p = F.GetAnsiString(A + 2, b - 1);
    const int32_t bar = p.indexOf('|');
    if (bar >= 0)
        p.truncate(bar);
    bool ok = false;
    const int32_t id = p.toInt(&ok);
    return ok ? id : 0;
}

std::unique_ptr<TTextField> TTextField::Get(TDCFile& F, int32_t A)
{
    const TFieldKind* kind = FieldRegistry::KindOf(GetTyp(F, A));
    return kind ? kind->CreateField(&F, A) : nullptr;
}

int32_t TTextField::GetPos(TDCFile& AF, int32_t A1, int32_t A2)
{
    int32_t c = FirstTagIn(AF, "{T", A1, A2);
    // The range is cut at a computed field, so an editable one is taken only if it opens before
    // it.
    if (c > 0)
        A2 = c;
    const int32_t e = FirstTagIn(AF, "{E", A1, A2);
    if (e > 0)
        c = e;
    if (c >= 0) {
        // The closing tag takes its letter from the opening found: {E looks for \E}. If it already
        // ends before A2, this opening is not the one meant.
        const char closing[4] = {'\\', char(AF.GetChar(c + 1)), '}', 0};
        if (FirstTagIn(AF, closing, c, A2 - 1) < 0)
            return c;
    }
    // The hit may lie inside an editable field that opens before the range, so the search goes
    // backwards from A2.
    if (AF.Pos2Flag(A2).HasFlag(TTextFlags::KindField)) {
        const int32_t f = LastTagAtOrBefore(AF, "{E", A2);
        if (f >= 0 && FirstTagIn(AF, "{E", f + 1, A2 - 1) < 0)
            return f;
    }
    return -1;
}

const TTextObjectClass& TTextField::ObjectClass()
{
    static const TFieldObjectClass cls;
    return cls;
}
