/*
 * Provides the window, the scripted answers and the lookups that format tests work with. The scene
 * installs its command work, dialogs and keyboard before it makes the document, and keeps plain
 * pointers to the two fakes so tests can script them later. On the way out it closes the documents
 * and lets pending work settle before it removes what it installed, then clears the shared typing
 * format for the next scene. Lookups go by text, so positions stay right after a command has
 * inserted tags.
 */
#include "tests/editor/formatting/FormatTestSupport.h"

#include "tests/editor/NavigationTestSupport.h"

#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/window/TDChild.h"

#include <algorithm>

bool TScriptedFormatDialogs::FontDialog(QWidget*, TSchrift& Schrift, int32_t, int32_t AllowGrayed)
{
    Log << QStringLiteral("font %1").arg(AllowGrayed);
    // Copied before the script edits Schrift, so a test sees what the command passed in, also when
    // the dialog is cancelled.
    FontOpenedOn = Schrift;
    if (!Font)
        return false;
    Font(Schrift);
    return true;
}

bool TScriptedFormatDialogs::ParagraphDialog(QWidget*, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t)
{
    Log << QStringLiteral("paragraph %1 %2").arg(Mrgs).arg(DelTabs);
    ParagraphOpenedOn = Absatz;
    if (!Paragraph)
        return false;
    Paragraph(Absatz);
    return true;
}

// Shares the Paragraph script and ParagraphOpenedOn with the paragraph dialog; only the log entry
// tells the two apart.
bool TScriptedFormatDialogs::TabsDialog(QWidget*, TAbsatz& Absatz, bool)
{
    Log << QStringLiteral("tabs");
    ParagraphOpenedOn = Absatz;
    if (!Paragraph)
        return false;
    Paragraph(Absatz);
    return true;
}

bool TScriptedFormatDialogs::MarginDialog(QWidget*, TDatei&, TMargin& M)
{
    Log << QStringLiteral("margin");
    if (!Margin)
        return false;
    Margin(M);
    return true;
}

bool TScriptedFormatDialogs::PartSettingsDialog(QWidget*, TDCFile& Part)
{
    Log << QStringLiteral("settings");
    if (!Settings)
        return false;
    Settings(Part);
    return true;
}

bool TScriptedFormatDialogs::FontTemplatePicker(QWidget*, TDateiFormat&, QString& Name)
{
    Log << QStringLiteral("font template");
    if (!Template)
        return false;
    Name = *Template;
    return true;
}

bool TScriptedFormatDialogs::ParagraphTemplatePicker(QWidget*, TDateiFormat&, QString& Name)
{
    Log << QStringLiteral("paragraph template");
    if (!Template)
        return false;
    Name = *Template;
    return true;
}

bool TEscapeAt::PeekEscape(int32_t)
{
    // Counted before the lookup, so the first poll is number 1.
    ++FPolls;
    return std::find(FAt.begin(), FAt.end(), FPolls) != FAt.end();
}

TFormatScene::TFormatScene(const QByteArray& paragraphs)
{
    TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
    auto dialogs = std::make_unique<TScriptedFormatDialogs>();
    // The pointer is taken before the move, which leaves the local unique_ptr empty.
    Dialogs = dialogs.get();
    TFormatDialogs::Install(std::move(dialogs));
    auto keyboard = std::make_unique<TFakeKeyboard>();
    Keyboard = keyboard.get();
    TFontKeyboard::Install(std::move(keyboard));
    TDChild::TypingSchrift().Undefine();
    TDChild::TypingFontVorlage() = 0;
    D = Fx.MakeDocument(paragraphs);
    W = &TDChildFixture::Window(*D);
    F = &W->Part();
}

TFormatScene::~TFormatScene()
{
    for (TDatei* d : Dateien().GetAll())
        d->CloseWithoutSaving();
    TDChildFixture::Settle();
    TDChildCommandOps::Install(nullptr);
    TFormatDialogs::Install(nullptr);
    TFontKeyboard::Install(nullptr);
    // Puts a pumping check in place of any TEscapeAt a test has set.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    TDChild::TypingSchrift().Undefine();
    TDChild::TypingFontVorlage() = 0;
}

int32_t TFormatScene::Pos(const QByteArray& s, int n)
{
    return At(*F, s, n);
}

void TFormatScene::Select(const QByteArray& s, int n)
{
    const int32_t at = Pos(s, n);
    W->SetCaretMark(at + int32_t(s.size()), at);
}

void TFormatScene::CaretAfter(const QByteArray& s, int n)
{
    // Mark -1 means no selection.
    W->SetCaretMark(Pos(s, n) + int32_t(s.size()), -1);
}

// Drops the first byte and everything from the last "{S\\" on, leaving the paragraphs with their
// tags for comparison.
QByteArray TFormatScene::Text()
{
    const QByteArray all = Bytes(*F).mid(1);
    return all.left(all.lastIndexOf("{S\\"));
}

TAbsatz TFormatScene::ParagraphAt(const QByteArray& s, int32_t* templateId)
{
    TAbsatz absatz;
    TParaVorl vorlage;
    F->Pos2AbsatzFormat(Pos(s), absatz, &vorlage);
    if (templateId != nullptr)
        *templateId = vorlage.ID;
    return absatz;
}

TSchrift TFormatScene::FontAt(const QByteArray& s, int32_t* templateId)
{
    TSchrift schrift;
    TFontVorl vorlage;
    // Asks one position past the start, so that the answer belongs to the word and not to what
    // stands before it.
    F->Pos2Schrift(Pos(s) + 1, schrift, &vorlage);
    if (templateId != nullptr)
        *templateId = vorlage.ID;
    return schrift;
}

void TFormatScene::Command(int32_t id, const TCommandArg& arg)
{
    W->WMCommand(id, arg);
}

int32_t TFormatScene::LastStep()
{
    // Index 0 is the newest undo entry.
    return D->GetUndoID(0);
}
