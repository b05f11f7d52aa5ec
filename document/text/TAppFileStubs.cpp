// Operations declared for the other parts' use that are not built yet.
#include "document/text/TAppFile.h"

#include <stdexcept>

namespace {

// Throws std::logic_error naming the operation. [[noreturn]] lets callers with a return type end
// here without a return statement, as control never comes back to them.
[[noreturn]] void NotYet(const char* what)
{
    throw std::logic_error(std::string(what) + " is not built yet");
}

}  // namespace

bool TAppFile::GetMssBlock(int32_t, int32_t&, int32_t&, std::vector<TBlockMs>&, int32_t&, int32_t) { NotYet("GetMssBlock"); }
// The qualified name calls the TDCFile implementation directly; an unqualified call would come
// back to this function and recurse.
void TAppFile::Siglum2Mss(int32_t A, int32_t& B, std::vector<TBlockMs>& HMss, int32_t& nMss) { TDCFile::Siglum2Mss(A, B, HMss, nMss); }
int32_t TAppFile::GetMssBlockAdd(int32_t, int32_t) { NotYet("GetMssBlockAdd"); }
void TAppFile::UpdateMssList(int32_t, int32_t, std::vector<TBlockMs>&, int32_t&, bool) { NotYet("UpdateMssList"); }
void TAppFile::GetUsedMss(std::vector<TBlockMs>&, int32_t&) { NotYet("GetUsedMss"); }
bool TAppFile::IsUnicodeSiglumTrenner(int32_t) { NotYet("IsUnicodeSiglumTrenner"); }
TSiglumRealms TAppFile::GetSiglumRealms() { NotYet("GetSiglumRealms"); }
void TAppFile::UpdateSiglumRealms(TSiglumRealms&, int32_t, int32_t) { NotYet("UpdateSiglumRealms"); }
int32_t TAppFile::Pos2SiglumRealm(int32_t, const TSiglumRealms&) { NotYet("Pos2SiglumRealm"); }
int32_t TAppFile::Pos2SiglumRealm(int32_t) { NotYet("Pos2SiglumRealm"); }
int32_t TAppFile::GetVariants(int32_t, TVariants&, bool) { NotYet("GetVariants"); }
void TAppFile::InsertMssBlock(int32_t, int32_t, std::vector<TBlockMs>&, int32_t, int32_t, int32_t, TAppFile*,
                              const std::vector<TBlockMs>*, int32_t) { NotYet("InsertMssBlock"); }
bool TAppFile::SiglaBlockBilden(int32_t, int32_t, int32_t) { NotYet("SiglaBlockBilden"); }
bool TAppFile::MssGruppen(int32_t, int32_t, const std::vector<TBlockMs>&, int32_t) { NotYet("MssGruppen"); }
// Has no effect and does not throw, so a caller simply continues.
void TAppFile::OpenRoadmap() {}
// Answers false for every part, whatever settings were read.
bool TAppFile::GetHideAbsentMss() { return false; }
// The base sorts the item and calls the virtual ReadOwnSetting, so AA and M still arrive in
// TAppFile's own reading.
void TAppFile::ParamToSettings(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P) { TAppNotFile::ParamToSettings(Frm, Vers, P); }
void TAppFile::TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll) { TAppNotFile::TransferSettingsChanges(OAF, NAF, ForceAll); }
void TAppFile::NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) { TAppNotFile::NotifyBeforeInsert(N, M, lPC, PC); }
// Goes straight to TDCFile, whereas settings and insertions go through TAppNotFile. The parameter
// Nr hides the part's member of that name here.
void TAppFile::ChangeWords(std::span<const TChangeWord> CW, int32_t Typ, int32_t Nr) { TDCFile::ChangeWords(CW, Typ, Nr); }
// Null for every part, so a caller must test the result before using it.
TSiglaServices* TAppFile::Sigla() { return nullptr; }
