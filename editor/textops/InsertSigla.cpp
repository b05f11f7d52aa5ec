#include "editor/textops/InsertSigla.h"

#include "core/TPreferences.h"
#include "core/text/SpaceCodes.h"
#include "core/witnesses/TSiglum.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/sync/TMssListUpdater.h"
#include "document/text/part/TDCFile.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <optional>

namespace {

constexpr int32_t InsertSiglaStep = 1136;

// The siglum's witnesses that are not present; none at all present: null.
std::optional<std::vector<TMs>> MissingOf(const TSiglum& S, const std::vector<TBlockMs>& present)
{
    std::vector<TMs> missing;
    for (const TMs& ms : S.Mss) {
        bool here = false;
        for (const TBlockMs& p : present)
            here = here || IsSameWitness(ms, p.AsMs());
        if (!here)
            missing.push_back(ms);
    }
    if (!S.Mss.empty() && missing.size() == S.Mss.size())
        return std::nullopt;
    return missing;
}

}  // namespace

namespace InsertSigla {

bool Insert(TDChild& W, int32_t Nr)
{
    TDatei* D = W.Document();
    if (D == nullptr || D->Format == nullptr || W.File() == nullptr)
        return false;
    TDateiFormat& format = *D->Format;
    TTextOpsDialogs& dialogs = TTextOpsDialogs::Current();
    if (Nr == 0 && Preferences().SiglaWindowStaysOnTop && dialogs.ShowSiglaWindow(W))
        return false;
    std::vector<uint8_t> chosen(size_t(format.nSigla()), 0);
    if (Nr == 0) {
        if (!dialogs.ChooseSigla(W, chosen))
            return false;
    } else if (Nr >= 1 && Nr <= format.nSigla()) {
        chosen[size_t(Nr - 1)] = 1;
    }
    bool any = false;
    for (uint8_t c : chosen)
        any = any || c != 0;
    if (!any)
        return false;

    TDCFile& F = W.Part();
    const int32_t caret = W.GetPosCaret();
    std::vector<TBlockMs> present;
    if (F.GetHideAbsentMss()) {
        TMssListUpdater lists(*D);
        lists.Update(F.GetSynchronize(caret));
        present = lists.Sum();
    }
    QByteArray text;
    int32_t written = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const TSiglum& S = format.Sigla[i];
        if (chosen[i] == 0 || S.Mss.empty())
            continue;
        std::vector<TMs> missing;
        if (!present.empty()) {
            std::optional<std::vector<TMs>> m = MissingOf(S, present);
            if (!m)
                continue;
            missing = std::move(*m);
        }
        if (written > 0 && F.SpaceZwischenSigla != 0)
            text += SpaceKindToCode(F.SpaceZwischenSigla);
        text += present.empty() ? F.Siglum2String(S, caret, {}, 0, TDCFile::ucNo, -1)
                                : F.Siglum2String(S, caret, missing, int32_t(missing.size()), TDCFile::ucNo, -1);
        ++written;
    }
    if (written == 0) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    W.Host().RecordText(InsertTextCommand, QString::fromUtf8(text));
    if (W.GetPosMark() >= 0)
        W.OverwriteMarked();
    const int32_t at = W.GetPosCaret();
    F.ExpAndInsString(at - 1, at, text, 0, true);
    D->SetUndo(InsertSiglaStep, false);
    return true;
}

}  // namespace InsertSigla
