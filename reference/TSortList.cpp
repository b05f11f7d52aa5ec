#include "reference/TSortList.h"

#include "core/text/TTextFile.h"
#include "platform/Errors.h"

#include <algorithm>

void TSortList::Add(const QString& Line)
{
    if (Line.isEmpty())
        return;
    const int32_t number = Count();
    // Before the first entry that is not longer: the list stays ordered by
    // falling length, and a later line stands before earlier ones of its length.
    const auto at = std::find_if(FEntries.begin(), FEntries.end(),
                                 [&](const auto& entry) { return entry.first.size() <= Line.size(); });
    FEntries.insert(at, {Line, number});
}

void TSortList::LoadFromFile(const QString& FileName)
{
    std::unique_ptr<TTextFile> file = TTextFile::Create(FileName);
    if (file->Typ() == typ8bit)
        file->SetConvertAnsi(true);
    try {
        while (!file->Eof() && Count() < MaxLines)
            Add(file->ReadLine().left(MaxLineLength));
    } catch (const EFileError&) {
        // What was read before the failure stays in the list.
    }
}

QString TSortList::Apply(const QString& T) const
{
    if (FEntries.empty())
        return T;
    const int32_t width = int32_t(QString::number(Count()).size());
    QString result = T;
    for (const auto& [text, number] : FEntries)
        result.replace(text, QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')));
    return result;
}
