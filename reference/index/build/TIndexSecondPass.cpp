/*
 * Writes the collected index records through a TIndexEntryWriter and checks before each record
 * whether the user wants to stop. From a store, neighbouring records with the same Word are
 * gathered into a group, which is written when the Word changes or the reading ends, with letter
 * headings put in between where they are wanted. From a plain vector the records go out one by
 * one, without headings. Both ways end in the writer's Finish, after an abort too.
 */
#include "reference/index/build/TIndexSecondPass.h"

#include "core/tables/TLanguageArray.h"
#include "document/seams/TDateiShell.h"
#include "platform/TUserInteraction.h"
#include "reference/index/TIndexBuildFields.h"
#include "reference/index/build/TIndexAlphabet.h"
#include "reference/index/build/TIndexEntryWriter.h"
#include "reference/index/build/TIndexStore.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t SecondPassFoundText = 338;
constexpr int32_t SecondPassAbortText = 220;
constexpr int32_t SecondPassCaption = 65;
constexpr int64_t SecondPassProgressStep = 100;

}  // namespace

TIndexSecondPass::TIndexSecondPass(TIndexBuildFields& AInd, int32_t Depth, TProgress* Progress)
    : Ind(AInd), FDepth(Depth), FProgress(Progress)
{
}

bool TIndexSecondPass::AbortConfirmed(int64_t Done, int64_t Total)
{
    if (FProgress == nullptr)
        return false;
    FProgress->Check();
    if (Done % SecondPassProgressStep == 0 && Total > 0)
        FProgress->SetProzent(double(Done) / double(Total));
    if (!FProgress->Aborted())
        return false;
    // Cleared before asking, so that after a "No" the same request does not bring up the question
    // again at the next record.
    FProgress->ClearAborted();
    Ind.Aborted =
        ResMessageBox(SecondPassAbortText, SecondPassCaption, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
    return Ind.Aborted;
}

// Records of one entry text come together, so that statistics can count
// them before the first is written.
void TIndexSecondPass::WriteFromStore(TIndexStore& Store)
{
    const int64_t total = Store.RecordCount();
    DateiShell().SetStatusLine(LoadStr(SecondPassFoundText).replace(QStringLiteral("%d"), QString::number(total)));
    LanguageArray().SetAlphabet(Ind.Language);
    TIndexEntryWriter writer(Ind, *Ind.OutFile, FDepth);
    writer.SetTotal(total);
    TIndexAlphabet alphabet(Ind.Language, LanguageArray());
    std::vector<TIndexRecord> group;
    int64_t done = 0;
    bool stopped = false;
    auto writeGroup = [&] {
        for (size_t i = 0; i < group.size() && !stopped; ++i) {
            if (AbortConfirmed(++done, total)) {
                stopped = true;
                break;
            }
            QString letter;
            if (Ind.Alphabet != 0 && alphabet.NewHeading(group[i].Word, letter))
                writer.Heading(letter);
            // The second argument counts the records of the group still to be written, this one
            // included: a group of three passes 3, 2, 1.
            writer.Write(group[i], int64_t(group.size() - i));
        }
        group.clear();
    };
    Store.ReadInOrder([&](const TIndexRecord& R) {
        if (!group.empty() && group.front().Word != R.Word)
            writeGroup();
        // A copy is kept, because the record ReadInOrder passes lives for one turn of its loop.
        // After an abort the record is still added, but the false returned below ends the reading
        // and the last writeGroup is skipped.
        group.push_back(R);
        return !stopped;
    });
    if (!stopped)
        writeGroup();
    writer.Finish();
}

void TIndexSecondPass::WriteInOrderFound(const std::vector<TIndexRecord>& Records)
{
    TIndexEntryWriter writer(Ind, *Ind.OutFile, FDepth);
    int64_t done = 0;
    for (const TIndexRecord& r : Records) {
        if (AbortConfirmed(++done, int64_t(Records.size())))
            break;
        writer.Write(r, 1);
    }
    writer.Finish();
}
