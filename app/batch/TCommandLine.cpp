#include "app/batch/TCommandLine.h"

#include "app/batch/TBatchDocuments.h"
#include "core/files/PathText.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace command_line_detail {

constexpr int32_t ExitFailed = 1;

// A switch without the item it needs: the script is wrong, and nothing of
// what the item would have named is touched.
class EMissingOperand : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const QString& Operand(const QStringList& list, qsizetype i)
{
    if (i >= list.size())
        throw EMissingOperand(QStringLiteral("an item is missing after \"%1\"").arg(list[i - 1]).toStdString());
    return list[i];
}

QString ExportExtension(char16_t letter)
{
    return letter == u'H' ? QStringLiteral("htm") : QStringLiteral("xml");
}

QString ExportKind(char16_t letter)
{
    return letter == u'H' ? QStringLiteral("HTML") : QStringLiteral("TEI");
}

}  // namespace command_line_detail

char16_t SwitchLetter(const QStringList& list)
{
    if (list.isEmpty())
        return 0;
    const QString& first = list.first();
    if (first.size() != 2 || (first[0] != u'-' && first[0] != u'/'))
        return 0;
    const char16_t letter = first[1].unicode();
    return letter >= u'a' && letter <= u'z' ? char16_t(letter - u'a' + u'A') : letter;
}

TCommandLineOutcome TCommandLine::Run(const QStringList& list)
{
    FExitCode = 0;
    const char16_t letter = SwitchLetter(list);
    try {
        switch (letter) {
        case 0: OpenParams(list); break;
        case u'H':
        case u'T':
        case u'X': ExportSwitch(list, letter); break;
        case u'O': OpenSwitch(list); break;
        case u'P': PrintSwitch(list); break;
        default: break;  // an unknown letter does nothing
        }
    } catch (const std::exception& e) {
        Fail(QString::fromStdString(e.what()));
    }
    return {letter, FExitCode};
}

void TCommandLine::OpenParams(const QStringList& list)
{
    for (const QString& param : list)
        FDocuments.OpenParam(param);
}

void TCommandLine::ExportSwitch(const QStringList& list, char16_t letter)
{
    const QString& fileName = command_line_detail::Operand(list, 1);
    const QString& target = command_line_detail::Operand(list, 2);
    const int32_t document = OpenOrFail(fileName);
    if (document < 0)
        return;
    if (QFileInfo(target).isDir()) {
        const QDir folder(target);
        for (const TBatchDocuments::TNamedDocument& each : FDocuments.OpenAssociated(document)) {
            const QString name = WithFileExt(QFileInfo(each.FileName).fileName(), command_line_detail::ExportExtension(letter));
            ExportDocument(each.Document, letter, folder.filePath(name));
        }
    } else if (QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
        ExportDocument(document, letter, target);
    } else {
        Fail(QStringLiteral("%1: the folder does not exist; nothing was written").arg(target));
    }
    FDocuments.CloseWithoutSaving(document);
}

// A refused target (a document that is open, a file another program
// holds) fails this export only; the next associated document goes on.
void TCommandLine::ExportDocument(int32_t document, char16_t letter, const QString& target)
{
    try {
        if (FDocuments.Export(document, letter, target))
            Tell(QStringLiteral("wrote the %1 file %2").arg(command_line_detail::ExportKind(letter), target));
        else
            Fail(QStringLiteral("%1: the export failed").arg(target));
    } catch (const EFileError& e) {
        Fail(QString::fromStdString(e.what()));
    }
}

// Options are applied in the order given; every item is looked at, also
// one that is the value of the option before it.
void TCommandLine::OpenSwitch(const QStringList& list)
{
    if (list.size() < 2)
        return;
    const int32_t document = OpenOrFail(list[1]);
    if (document < 0)
        return;
    for (qsizetype i = 2; i < list.size(); ++i) {
        const QString& option = list[i];
        if (option.compare(QLatin1String("-F"), Qt::CaseInsensitive) == 0) {
            const QString& model = command_line_detail::Operand(list, i + 1);
            if (FDocuments.ImportFormat(document, model))
                Tell(QStringLiteral("took over the format of %1").arg(model));
            else
                Fail(QStringLiteral("%1: the format could not be imported").arg(model));
        } else if (option.compare(QLatin1String("-S"), Qt::CaseInsensitive) == 0) {
            const QString& name = command_line_detail::Operand(list, i + 1);
            if (FDocuments.SaveAs(document, name))
                Tell(QStringLiteral("saved the document as %1").arg(name));
            else
                Fail(QStringLiteral("%1: the document was not saved").arg(name));
        }
    }
}

void TCommandLine::PrintSwitch(const QStringList& list)
{
    for (qsizetype i = 1; i < list.size(); ++i) {
        const int32_t document = OpenOrFail(list[i]);
        if (document < 0)
            continue;
        // Print is true also when the printing reported an error (which
        // fails the run), so it tells of nothing sent.
        try {
            if (!FDocuments.Print(document))
                Fail(QStringLiteral("%1: not printed").arg(list[i]));
        } catch (const EQrxError& e) {
            Fail(QStringLiteral("%1: not printed: %2").arg(list[i], QString::fromStdString(e.what())));
        }
        FDocuments.CloseWithoutSaving(document);
    }
}

int32_t TCommandLine::OpenOrFail(const QString& fileName)
{
    const int32_t document = FDocuments.OpenDocumentForBatch(fileName);
    if (document < 0)
        Fail(QStringLiteral("%1: the document could not be opened").arg(fileName));
    return document;
}

// What a switch did, once, in the run's own words: the window's status
// line, its progress and its hints are no part of a batch run's account.
void TCommandLine::Tell(const QString& message)
{
    std::fprintf(stderr, "lectiora: %s\n", qPrintable(message));
}

void TCommandLine::Fail(const QString& message)
{
    std::fprintf(stderr, "lectiora: %s\n", qPrintable(message));
    FExitCode = command_line_detail::ExitFailed;
}
