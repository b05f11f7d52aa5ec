/*
 * Builds the same text as a store in memory, in a file or in a file with pending pieces, and gives
 * slow but simple search answers to compare with. The pieces flavour writes the file with gaps and
 * then fills them by insertion. The searches work on a std::string and share no code with the
 * store.
 */
#include "StoreTestSupport.h"

#include "support/TestSupport.h"

#include <QDir>
#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

const char* FlavourName(TStoreFlavour flavour)
{
    switch (flavour) {
    case TStoreFlavour::Virtual: return "virtual";
    case TStoreFlavour::PhysicalFile: return "physical file";
    case TStoreFlavour::PhysicalPieces: return "physical with pieces";
    }
    return "?";
}

namespace {

// Counts on through the whole process, so two stores made in one folder do not get the same file.
int FileCounter = 0;

QString NewFixturePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("store-%1.txt").arg(++FileCounter));
}

// Up to five stretches of one or two bytes, none at position 0 and each
// with a file byte before and after it, left out of the file.
std::unique_ptr<TFile> MakePiecesStore(const QByteArray& text, const QString& folder)
{
    struct TStretch { qsizetype at, length; };
    std::vector<TStretch> stretches;
    const qsizetype count = std::min<qsizetype>(5, (text.size() - 1) / 3);
    // The step is at least 3 and a stretch at most 2 bytes, so a file byte always lies between two
    // stretches. A text of 20 bytes gives step 3 and stretches at 1, 4, 7, 10 and 13; one of fewer
    // than 4 bytes gives none.
    const qsizetype step = count > 0 ? (text.size() - 1) / count : 0;
    for (qsizetype k = 0; k < count; ++k)
        stretches.push_back({1 + k * step, 1 + k % 2});
    QByteArray file;
    qsizetype from = 0;
    for (const TStretch& s : stretches) {
        file += text.mid(from, s.at - from);
        from = s.at + s.length;
    }
    file += text.mid(from);
    const QString path = NewFixturePath(folder);
    WriteAll(path, file);
    auto store = TFile::CreatePhysical(path);
    // Going upwards matters: the gaps before s.at are filled by then, so its position in the full
    // text is also its position in the store.
    for (const TStretch& s : stretches) {
        const QByteArray bytes = text.mid(s.at, s.length);
        // Insert gets a bare character pointer without a length, so a zero byte would end the
        // stretch early.
        if (bytes.contains('\0'))
            throw std::logic_error("the pieces flavour cannot hold zero bytes in its stretches");
        store->Insert(int32_t(s.at - 1), int32_t(s.at), bytes.constData());
    }
    // A different count means the store no longer holds each stretch as a piece of its own, and
    // tests would not exercise pending pieces.
    if (store->PieceCount() != int32_t(stretches.size()))
        throw std::logic_error("pieces were flushed while building the store");
    return store;
}

}  // namespace

std::unique_ptr<TFile> MakeStore(TStoreFlavour flavour, const QByteArray& text, const QString& folder)
{
    switch (flavour) {
    case TStoreFlavour::Virtual:
        return TFile::CreateVirtual(text.constData(), int32_t(text.size()));
    case TStoreFlavour::PhysicalFile: {
        const QString path = NewFixturePath(folder);
        WriteAll(path, text);
        return TFile::CreatePhysical(path);
    }
    case TStoreFlavour::PhysicalPieces:
        return MakePiecesStore(text, folder);
    }
    return nullptr;
}

QByteArray TextOf(TFile& store)
{
    return store.GetAnsiString(0, store.PosLast() - 1);
}

namespace Naive {

// std::string's own find and rfind, one pattern at a time.
int32_t SearchUntil(const std::string& text, int32_t N, int32_t M, const QList<QByteArray>& patterns,
                    int32_t* index)
{
    if (index)
        *index = -1;
    if (N < 0 || M < N)
        return -1;
    int64_t best = -1;
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        if (patterns[i].isEmpty())
            continue;
        const size_t at = text.find(patterns[i].toStdString(), size_t(N));
        // M limits where a match starts, not where it ends. The strict comparison lets the earlier
        // pattern in the list win when two match at the same place: "ab" before "abc" reports
        // index 0.
        if (at != std::string::npos && int64_t(at) <= M && (best < 0 || int64_t(at) < best)) {
            best = int64_t(at);
            if (index)
                *index = int32_t(i);
        }
    }
    return int32_t(best);
}

int32_t SearchBackUntil(const std::string& text, int32_t N, int32_t M, const QList<QByteArray>& patterns)
{
    if (N < 0 || N < M)
        return -1;
    const int64_t lastByte = std::min<int64_t>(N, int64_t(text.size()) - 1);
    int64_t best = -1;
    for (const QByteArray& p : patterns) {
        // Here the whole match must end at N or before. In "abab" with N 2, "ab" may start at 1 at
        // the latest, so the match at 0 is found and the one at 2 is not.
        const int64_t lastStart = lastByte - p.size() + 1;
        if (p.isEmpty() || lastStart < 0)
            continue;
        const size_t at = text.rfind(p.toStdString(), size_t(lastStart));
        if (at != std::string::npos && int64_t(at) >= M)
            best = std::max(best, int64_t(at));
    }
    return int32_t(best);
}

int32_t CountChars(const std::string& text, int32_t N, int32_t M, const char* set)
{
    if (N < 0 || M < N)
        return 0;
    const int64_t last = std::min<int64_t>(M, int64_t(text.size()) - 1);
    int32_t found = 0;
    // Both ends are included, and an M beyond the text was cut back to the last byte.
    for (int64_t at = N; at <= last; ++at)
        if (text[size_t(at)] != 0 && strchr(set, text[size_t(at)]))
            ++found;
    return found;
}

}  // namespace Naive
