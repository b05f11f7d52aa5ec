// Saving a document's formats as a document template.
#include "document/TDatei.h"

#include "core/files/TempFiles.h"
#include "document/seams/TDateiShell.h"
#include "document/TemplateFolder.h"
#include "document/container/SafeFileExchange.h"
#include "document/container/TQRXMainFileText.h"
#include "document/format/TDateiFormat.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QFileInfo>

namespace {

constexpr int32_t SaveTemplateCaption = 94;
constexpr int32_t OverwriteTemplateText = 96;
constexpr int32_t SaveSiglaText = 217;
constexpr int32_t CannotWriteText = 21;
constexpr int32_t FileErrorCaption = 19;

}  // namespace

bool TDatei::M_SaveAsTemplate()
{
    const QString path = AskTemplateFile();
    return !path.isEmpty() && WriteTemplate(path);
}

// The dialog comes again until the name is usable and, for an existing
// template, the user agrees to replace it; empty on Cancel.
QString TDatei::AskTemplateFile()
{
    QString name;
    for (;;) {
        if (!DateiShell().SaveTemplateDialog(name))
            return QString();
        name = TemplateFolder::WithoutForbiddenChars(name);
        if (name.isEmpty())
            continue;
        const QString path = TemplateFolder::FileOf(name);
        if (!QFileInfo::exists(path) ||
            ResFmtMessageBox(OverwriteTemplateText, SaveTemplateCaption, {name},
                             MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes)
            return path;
    }
}

// Written beside the template and put in its place whole, so a failure
// half-way leaves an existing template as it was. The font table goes
// with the formats: they name their fonts by its numbers.
bool TDatei::WriteTemplate(const QString& path)
{
    const bool withSigla = Format->nSigla() > 0 &&
                           ResMessageBox(SaveSiglaText, SaveTemplateCaption, MsgBox::YesNo | MsgBox::IconQuestion) ==
                               MsgBox::IdYes;
    QString temp;
    try {
        temp = NewTempFileNameIn(QFileInfo(path).absolutePath());
        std::unique_ptr<TQRXMainFileText> C = TQRXMainFileText::CreatePhysical(temp, false);
        C->Rewrite();
        Format->WriteToMainFile(*C, 3, Beschreibung);
        Format->WriteFonts(*C);
        if (withSigla)
            Format->WriteSigla(*C);
        C->AddEmptyText();
        if (!C->CheckSaved())
            throw EFileError("the template could not be written", EIO);
        C->Close();
        C.reset();
        ExchangeSavedFile(temp, path, QString());
    } catch (const EQrxError&) {
        if (!temp.isEmpty())
            TAppContext::Current().Files().Unlink(temp);
        ResMessageBox(CannotWriteText, FileErrorCaption, MsgBox::Ok | MsgBox::IconError);
        return false;
    }
    return true;
}
