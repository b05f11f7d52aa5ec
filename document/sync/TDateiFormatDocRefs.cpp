// Referenced documents: the reference IDs links store, where a missing
// referenced document has gone, and the byte-01 path lists of the Format
// part. Locating a document asks the user through the document shell, so
// these format operations live with the document.
#include "document/format/TDateiFormat.h"

#include "core/files/PathText.h"
#include "core/GeneralProcs.h"
#include "document/seams/TDateiShell.h"
#include "document/TRecentFiles.h"
#include "document/format/TDateiFormatOwner.h"
#include "document/format/TFileSubstitutions.h"
#include "platform/FormattedMessages.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QFileInfo>

namespace {

constexpr uint32_t LocateQuestionMs = 5000;
constexpr int32_t StrNotFound = 350;
constexpr int32_t StrNotFoundCaption = 351;
constexpr int32_t StrLocateTitle = 352;

// A FIFO, a device or a folder is no document: it counts as missing.
bool IsRegularFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// The new path of the first pair whose old path is P.
QString ExactPair(const QStringList& pairs, const QString& P)
{
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        if (TRecentFiles::SamePath(pairs[i], P))
            return pairs[i + 1];
    return QString();
}

// The folder of the first pair whose old path lies in P's folder, with P's
// file name.
QString FolderPair(const QStringList& pairs, const QString& P)
{
    const QString folder = FolderOf(P);
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        if (TRecentFiles::SamePath(FolderOf(pairs[i]), folder))
            return FolderOf(pairs[i + 1]) + u'/' + QFileInfo(P).fileName();
    return QString();
}

// The user picks the file that replaces P; empty when not.
QString AskLocate(const QString& P, const QString& FN)
{
    if (ResFmtTimeOutBox(StrNotFound, StrNotFoundCaption, {P}, MsgBox::YesNo | MsgBox::IconQuestion,
                         LocateQuestionMs) != MsgBox::IdYes)
        return QString();
    const QString ext = QFileInfo(FN).suffix();
    TOpenDialogRequest request;
    request.FileName = P;
    request.DefaultExt = ext;
    request.Filter = ext.toUpper() + QStringLiteral(" Files|*.") + ext;
    request.Title = FmtLoadStr(StrLocateTitle, {QFileInfo(P).fileName()});
    const QString picked = DateiShell().OpenDialog(request);
    return IsRegularFile(picked) ? picked : QString();
}

}  // namespace

TFileSubstitutions& TFileSubstitutions::Current()
{
    return TAppContext::Current().Global<TFileSubstitutions>();
}

int32_t TDateiFormat::DocRefFileToID(const QString& FN)
{
    if (FN.isEmpty() || FN == ContainerPath())
        return 0;
    const qsizetype at = DocRefFiles.indexOf(FN);
    if (at >= 0)
        return int32_t(at) + 1;
    DocRefFiles << FN;
    return int32_t(DocRefFiles.size());
}

QString TDateiFormat::DocRefFileFromID(int32_t ID, bool Ask)
{
    if (ID == 0)
        return ContainerPath();
    if (ID < 0 || ID > DocRefFiles.size())
        return QString();
    QString& entry = DocRefFiles[ID - 1];
    entry = GetFileSubst(entry, false, Ask);
    return entry;
}

QString TDateiFormat::GetFileSubst(const QString& FN, bool IsRelativePath, bool Ask)
{
    const QString container = ContainerPath();
    QString P = FN;
    P.replace(u'\\', u'/');
    if (IsRelativePath)
        P = ExpandRelativePath(container, P);
    if (IsRegularFile(P))
        return FN;
    TFileSubstitutions& subst = TFileSubstitutions::Current();
    QString result = ExactPair(subst.FileSubstList, P);
    if (result.isEmpty())
        result = P;
    if (!IsRegularFile(result)) {
        if (const QString moved = FolderPair(subst.FileSubstList, P); !moved.isEmpty())
            result = moved;
    }
    if (Ask && !IsRegularFile(result) && !subst.FileSubstDeclined.contains(P)) {
        if (const QString picked = AskLocate(P, FN); !picked.isEmpty()) {
            result = picked;
            subst.FileSubstList << P << picked;
        } else {
            subst.FileSubstDeclined << P;
        }
    }
    if (IsRelativePath && !container.isEmpty())
        result = MakeRelativePath(container, result);
    return result;
}

void TDateiFormat::FileListFromString(QByteArrayView text, QStringList& list, bool Unique, bool Relative) const
{
    if (text.isEmpty())
        return;
    for (const QByteArray& item : text.toByteArray().split('\x01')) {
        if (item.isEmpty())
            continue;
        QString path = DecodeSettingValue(item);
        path.replace(u'\\', u'/');
        if (Relative && D != nullptr)
            path = ExpandRelativePath(D->DocumentPath(), path);
        if (!Unique || !list.contains(path))
            list << path;
    }
}

QByteArray TDateiFormat::FileListToString(const QStringList& list, bool Relative) const
{
    return FileListToString(list, Relative ? ContainerPath() : QString());
}

QByteArray TDateiFormat::FileListToString(const QStringList& list, const QString& relativeTo)
{
    QByteArray out;
    for (const QString& path : list) {
        if (!out.isEmpty())
            out += '\x01';
        out += EncodeSettingValue(relativeTo.isEmpty() ? path : MakeRelativePath(relativeTo, path));
    }
    return out;
}
