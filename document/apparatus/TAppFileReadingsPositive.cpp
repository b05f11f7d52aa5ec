// Completing an apparatus entry with the witnesses that support the text,
// so that the entry names every present witness (a positive apparatus).
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/store/TUndo.h"

#include "core/text/PlainText.h"
#include "core/witnesses/WitnessLists.h"
#include "platform/FormattedMessages.h"
#include "platform/TUserInteraction.h"

#include <QString>

namespace {

constexpr int32_t NoWitnessesCaption = 378;
constexpr int32_t NoWitnessesText = 379;
constexpr int32_t PositiveCaption = 487;
constexpr int32_t AllWitnessesText = 488;
constexpr uint32_t AllWitnessesTimeoutMs = 3000;
constexpr uint16_t AppFileReadingsPositiveShownFlag = 0x01;
constexpr int32_t AppFileReadingsPositiveSiglaGroupsWithExceptions = 2;

// "ac", "pc", "vl", alone or with a full stop: the witness reads the text
// only before or after a correction, or as a variant.
bool IsVariantLecture(const QString& comment)
{
    if (comment.size() != 2 && !(comment.size() == 3 && comment[2] == u'.'))
        return false;
    const QStringView head = QStringView(comment).left(2);
    return head == u"ac" || head == u"pc" || head == u"vl";
}

}  // namespace

void TAppFile::DeleteVariantLectures(std::vector<TBlockMs>& Mss1, int32_t& nMss1)
{
    nMss1 = std::clamp<int32_t>(nMss1, 0, int32_t(Mss1.size()));
    int32_t kept = 0;
    for (int32_t i = 0; i < nMss1; ++i) {
        const TBlockMs& ms = Mss1[size_t(i)];
        const bool lecture =
            ms.K1 >= 0 && ms.K2 >= ms.K1
            && IsVariantLecture(GetPlainWideString(ms.K1, ms.K2, mpDropSigla).trimmed());
        if (!lecture)
            Mss1[size_t(kept++)] = ms;
    }
    Mss1.resize(size_t(kept));
    nMss1 = kept;
}

bool TAppFile::MakeEntryPositive(int32_t A)
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    const int32_t tag = GetRelevantReference(A);
    TAppEintrag entry;
    if (doc == nullptr || tag < 0 || !ReadEintrag(tag, entry, nullptr))
        return false;

    std::vector<TBlockMs> present;
    if (!doc->GetPresentMss(entry.W1, present)) {
        ResMessageBox(NoWitnessesText, NoWitnessesCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    const std::vector<TBlockMs> allPresent = present;

    TVariants readings;
    GetVariants(tag, readings, true);
    for (const TVariant& v : readings) {
        std::vector<TBlockMs> named;
        int32_t b1 = 0, b2 = 0, n = 0;
        if (!GetMssBlock(v.M1, b1, b2, named, n))
            continue;
        DeleteVariantLectures(named, n);
        SubtractBlockMss(present, named);
    }

    // Read before the reference text changes and moves the readings.
    const TVariant* first = readings.empty() ? nullptr : &readings.front();
    const bool firstHasText = first != nullptr && first->T2 > first->T1
                              && !GetPlainString(first->T1, first->T2 - 1, 0, doc->InterpunktPlus(),
                                                 doc->InterpunktMinus())
                                      .trimmed()
                                      .isEmpty();

    if (present.empty()) {
        if (!MacroPlaying())
            ResFmtTimeOutBox(AllWitnessesText, PositiveCaption, {}, MsgBox::Ok | MsgBox::IconInformation,
                             AllWitnessesTimeoutMs);
        return false;
    }

    int32_t mark = tag;
    SetMark(mark);
    ChangeEintragFlag(mark, AppFileReadingsPositiveShownFlag, true);
    UpdateReference(mark);

    // The new block opens the entry's text; a first reading with text of
    // its own stays a reading of its own behind the separator, an empty
    // one lends the new block its witnesses and is rebuilt with them.
    int32_t at = AreaScan::ClosingOf(*this, mark) + 3;
    if (GetChar(at) == ' ')
        ++at;
    QByteArray after;
    if (firstHasText)
        after = doc->Format->AppComm.SeparatorQRX();
    else if (!readings.empty())
        after = " ";
    // What follows the block goes in first, so that the block goes in
    // before it at the same place.
    if (!after.isEmpty())
        ExpAndInsString(at - 1, at, after, 0, false);
    const int32_t realm = Pos2SiglumRealm(at);
    InsertMssBlock(at, at - 1, present, int32_t(present.size()), AppFileReadingsPositiveSiglaGroupsWithExceptions, realm, this,
                   &allPresent, int32_t(allPresent.size()));
    if (first != nullptr && !firstHasText)
        SiglaBlockBilden(at, realm, AppFileReadingsPositiveSiglaGroupsWithExceptions);
    ReleaseMark(mark);
    return true;
}
