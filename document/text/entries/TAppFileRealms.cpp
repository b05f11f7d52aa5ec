// Siglum realms: the commands "mid" that say from where on the sigla of a
// realm apply.
#include "document/text/entries/TAppFile.h"

#include "core/markup/TCommandStr.h"

#include <limits>

namespace {

constexpr char RealmCommand[] = "mid";
constexpr char CommandOpening[] = "{Q\\";

// The realm a "mid" command at A (its "{") sets; false for any other
// command and for "mid" without an argument.
bool ReadRealm(TAppFile& part, int32_t A, int32_t& realm)
{
    TCommandStr c;
    if (!part.GetCommand(A + 1, c) || !c.IsCommand(RealmCommand) || c.A1 > c.A2)
        return false;
    bool ok = false;
    const int64_t n = part.GetAnsiString(c.A1, c.A2).trimmed().toLongLong(&ok);
    const int64_t magnitude = n < 0 ? -n : n;
    realm = ok && magnitude <= std::numeric_limits<int32_t>::max() ? int32_t(magnitude) : 0;
    return true;
}

}  // namespace

TSiglumRealms TAppFile::GetSiglumRealms()
{
    TSiglumRealms realms;
    for (int32_t p = Search(0, CommandOpening); p >= 0; p = Search(p + 3, CommandOpening)) {
        int32_t realm = 0;
        if (ReadRealm(*this, p, realm))
            realms.push_back({p, realm});
    }
    return realms;
}

void TAppFile::UpdateSiglumRealms(TSiglumRealms& R, int32_t N, int32_t Diff)
{
    for (auto it = R.rbegin(); it != R.rend() && it->A > N; ++it)
        it->A += Diff;
}

int32_t TAppFile::Pos2SiglumRealm(int32_t A, const TSiglumRealms& R)
{
    int32_t realm = 0;
    for (const TSiglumRealm& r : R) {
        if (r.A > A)
            break;
        realm = r.ID;
    }
    return realm;
}

int32_t TAppFile::Pos2SiglumRealm(int32_t A)
{
    // SearchBack(N) finds what starts before N.
    for (int32_t p = SearchBack(A, CommandOpening); p >= 0; p = SearchBack(p, CommandOpening)) {
        int32_t realm = 0;
        if (ReadRealm(*this, p, realm))
            return realm;
    }
    return 0;
}
