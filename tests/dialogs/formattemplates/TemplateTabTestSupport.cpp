/*
 * Replaces the dialogs that the templates tab opens, so tests can run without windows. Each
 * replaced dialog logs its name in Calls and answers from a queue or a handler that the test has
 * set; without one it counts as cancelled.
 */
#include "TemplateTabTestSupport.h"

#include "core/format/TAbsatz.h"
#include "core/format/TMargin.h"
#include "core/format/TSchrift.h"
#include "document/format/TDateiFormat.h"

bool TRecordingTemplateDialogs::NewTemplate(QWidget*, QString& Name, int32_t& Kind)
{
    Calls << "New";
    if (NewNames.empty())
        return false;
    // Each call uses up one queued name and kind.
    Name = NewNames.front().first;
    Kind = NewNames.front().second;
    NewNames.pop_front();
    return true;
}

bool TRecordingTemplateDialogs::Absatz(QWidget*, TAbsatz& Absatz, int32_t Mrgs, bool, int32_t)
{
    Calls << "Absatz " + QString::number(Mrgs);
    return OnAbsatz && OnAbsatz(Absatz);
}

bool TRecordingTemplateDialogs::Schrift(QWidget*, TSchrift& Schrift, int32_t, int32_t AllowGrayed)
{
    Calls << "Schrift " + QString::number(AllowGrayed);
    return OnSchrift && OnSchrift(Schrift);
}

bool TRecordingTemplateDialogs::MarginData(QWidget*, TDatei*, TMargin&)
{
    Calls << "MarginData";
    return false;
}

void TRecordingTemplateDialogs::ImportTemplates(QWidget*, TDateiFormat& Frm, TDateiFormat& ImpFrm)
{
    Calls << "Import";
    if (OnImport)
        OnImport(Frm, ImpFrm);
}

TRecordingTemplateDialogs& InstallRecordingTemplateDialogs()
{
    auto dialogs = std::make_unique<TRecordingTemplateDialogs>();
    // Taken before the move, which hands ownership over; the reference is good as long as these
    // dialogs stay installed.
    TRecordingTemplateDialogs& installed = *dialogs;
    SetTemplateTabDialogs(std::move(dialogs));
    return installed;
}

QByteArray AbsText(TDateiFormat& f, const TAbsatz& abs)
{
    TAbsatz copy = abs;
    QByteArray text;
    // Without a parent to compare with, the text gives the full format, so two formats can be
    // compared as text.
    copy.ToString(&f, nullptr, 0, text, true, false);
    return text;
}
