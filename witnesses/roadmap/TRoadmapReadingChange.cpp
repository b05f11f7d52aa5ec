/*
 * Applies ChangeReading to the reading that a given witness holds between two words, at most once
 * in each critical part. Run first checks all these parts, so a refusal by one leaves them all
 * untouched. It then looks through each part's entries for the first reading whose witness block
 * names the witness. The question is put once, at the first such reading, and a yes holds for the
 * parts that follow. The result counts the changes that succeeded.
 */
#include "witnesses/roadmap/TRoadmapReadingChange.h"

#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace roadmap_reading_detail {

constexpr int32_t RoadmapQuestionText = 477;
constexpr int32_t RoadmapCrossingEntriesText = 5351;
constexpr int32_t RoadmapChangeCaption = 476;
constexpr int32_t RoadmapChangeStep = 1166;

std::vector<TAppFile*> RoadmapCriticalParts(TDatei& D)
{
    std::vector<TAppFile*> parts;
    for (int32_t j = 1; j <= D.Format->nApp(); ++j)
        if (TAppFile* part = D.Format->AppFile(j); part != nullptr && part->GetCriticus() == 1)
            parts.push_back(part);
    return parts;
}

// The reading's witnesses, from the block that follows its text.
std::vector<TMs> RoadmapReadingMss(TAppFile& part, int32_t M1, int32_t M2)
{
    std::vector<TMs> out;
    std::vector<TBlockMs> mss;
    int32_t b1 = 0, b2 = 0, n = 0;
    // M2 < M1 means that the reading has no room for a block, and a block that starts after M2 is
    // not this reading's.
    if (M2 < M1 || !part.GetMssBlock(M1, b1, b2, mss, n) || b1 > M2)
        return out;
    for (int32_t i = 0; i < n && i < int32_t(mss.size()); ++i)
        out.push_back(mss[size_t(i)].AsMs());
    return out;
}

}  // namespace roadmap_reading_detail

int32_t TRoadmapReadingChange::Run(const TMs& Ms, int32_t W1, int32_t W2)
{
    namespace d = roadmap_reading_detail;
    const std::vector<TAppFile*> parts = d::RoadmapCriticalParts(FD);
    for (TAppFile* part : parts)
        if (!part->CanChangeReading(W1, W2)) {
            ResMessageBox(d::RoadmapCrossingEntriesText, d::RoadmapChangeCaption, MsgBox::Ok | MsgBox::IconWarning);
            return 0;
        }
    bool asked = false, confirmed = false;
    int32_t changed = 0;
    for (TAppFile* part : parts) {
        if (asked && !confirmed)
            break;
        bool done = false;
        for (int32_t tag = part->Search(std::max(part->GetSynchronizePos(W1), 0), "{W"); tag >= 0 && !done;
             tag = part->Search(tag + 2, "{W")) {
            TAppEintrag e;
            // An entry that ends past W2 ends the search in this part, as does one that cannot be
            // read.
            if (!part->ReadEintrag(tag, e, nullptr) || e.W2 > W2)
                break;
            TVariants readings;
            part->GetVariants(tag, readings, true);
            for (const TVariant& v : readings) {
                const std::vector<TMs> mss = d::RoadmapReadingMss(*part, v.M1, v.M2);
                // Both Ms and Attr must agree here, where the map itself compares with
                // IsSameWitness.
                const bool holds = std::any_of(mss.begin(), mss.end(),
                                               [&](const TMs& m) { return m.Ms == Ms.Ms && m.Attr == Ms.Attr; });
                if (!holds)
                    continue;
                if (!asked) {
                    asked = true;
                    const QString plain = QString::fromUtf8(part->GetPlainString(v.T1, v.T2 - 1, 0)).trimmed();
                    const QString question = LoadStr(d::RoadmapQuestionText) + QStringLiteral("\n\n\"") + plain + u'"';
                    // Without an FAsk callback the answer counts as no, and Run returns before
                    // anything is changed.
                    confirmed = FAsk && FAsk(question, mss);
                    if (!confirmed)
                        return changed;
                }
                // The part's text moves when its reading changes: on to the next part.
                if (part->ChangeReading(v.T1))
                    ++changed;
                FD.SetUndo(d::RoadmapChangeStep, false);
                done = true;
                break;
            }
        }
    }
    return changed;
}
