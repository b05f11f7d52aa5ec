#include "core/witnesses/TSiglum.h"

#include <algorithm>

const TSiglum DefaultSiglum;

void TSiglum::AssignFrom(const TSiglum& sig, bool withMss)
{
    Factor = sig.Factor;
    Flags = sig.Flags;
    Size = sig.Size;
    Position = sig.Position;
    Font1 = sig.Font1;
    Font2 = sig.Font2;
    Wide = sig.Wide;
    Txt = sig.Txt;
    Comments = sig.Comments;
    if (withMss)
        Mss = sig.Mss;
}

void TSiglum::Finalize()
{
    Txt.clear();
    Realms.clear();
    Rules.clear();
    Comments.clear();
    Mss.clear();
}

QString TSiglum::ListBoxText() const
{
    QString text = Txt;
    text.remove(u' ');
    return text;
}

// Positive entries admit only their sections; as soon as one entry is
// negative the list excludes instead, and the positive entries say nothing.
bool TSiglum::InRealm(int32_t r) const
{
    if (Realms.empty())
        return true;
    const bool excludes = std::any_of(Realms.begin(), Realms.end(), [](int32_t realm) { return realm < 0; });
    if (!excludes)
        return std::find(Realms.begin(), Realms.end(), r) != Realms.end();
    const int64_t excluded = -int64_t(r);
    return std::none_of(Realms.begin(), Realms.end(), [excluded](int32_t realm) { return realm == excluded; });
}
