#pragma once

#include "tests/editor/DChildTestSupport.h"

#include "core/format/TAbsatz.h"
#include "core/format/TMargin.h"
#include "core/format/TSchrift.h"
#include "editor/formatting/TFontKeyboard.h"
#include "editor/formatting/TFormatDialogs.h"
#include "platform/TEscapeCheck.h"

#include <QStringList>
#include <functional>
#include <optional>

class TDatei;
class TDCFile;

// Format dialogs that answer from a script: each dialog edits what it is
// given with its function and confirms, or cancels when none is set; every
// call is logged with the format it was opened on.
class TScriptedFormatDialogs : public TFormatDialogs {
public:
    bool FontDialog(QWidget*, TSchrift& Schrift, int32_t, int32_t AllowGrayed) override;
    bool ParagraphDialog(QWidget*, TAbsatz& Absatz, int32_t Mrgs, bool DelTabs, int32_t) override;
    bool TabsDialog(QWidget*, TAbsatz& Absatz, bool) override;
    bool MarginDialog(QWidget*, TDatei&, TMargin& Margin) override;
    bool PartSettingsDialog(QWidget*, TDCFile& Part) override;
    bool FontTemplatePicker(QWidget*, TDateiFormat&, QString& Name) override;
    bool ParagraphTemplatePicker(QWidget*, TDateiFormat&, QString& Name) override;

    std::function<void(TSchrift&)> Font;
    std::function<void(TAbsatz&)> Paragraph;
    std::function<void(TMargin&)> Margin;
    std::function<void(TDCFile&)> Settings;
    std::optional<QString> Template;
    QStringList Log;
    TSchrift FontOpenedOn;
    TAbsatz ParagraphOpenedOn;
};

// A keyboard for which the named fonts write right to left.
class TFakeKeyboard : public TFontKeyboard {
public:
    void FromFont(const QString& FontName) override { Followed << FontName; }
    bool FontIsRTL(const QString& FontName) override { return RightToLeft.contains(FontName); }
    QStringList RightToLeft;
    QStringList Followed;
};

// Esc is pressed at the polls whose number (from 1) is listed.
class TEscapeAt : public TEscapeCheck {
public:
    explicit TEscapeAt(std::vector<int32_t> at) : FAt(std::move(at)) {}
    bool PeekEscape(int32_t) override;

private:
    std::vector<int32_t> FAt;
    int32_t FPolls = 0;
};

// A document in a window with the program's command work installed, the
// scripted dialogs and keyboard, and no pending typing format.
class TFormatScene {
public:
    explicit TFormatScene(const QByteArray& paragraphs);
    ~TFormatScene();

    // Selects the n-th occurrence of s (mark before, caret after it).
    void Select(const QByteArray& s, int n = 0);
    void CaretAfter(const QByteArray& s, int n = 0);
    int32_t Pos(const QByteArray& s, int n = 0);
    QByteArray Text();
    TAbsatz ParagraphAt(const QByteArray& s, int32_t* templateId = nullptr);
    TSchrift FontAt(const QByteArray& s, int32_t* templateId = nullptr);
    // The command as the menus send it.
    void Command(int32_t id, const TCommandArg& arg = TCommandArg());
    int32_t LastStep();

    TDChildFixture Fx;
    TDatei* D = nullptr;
    TDChild* W = nullptr;
    TDCFile* F = nullptr;
    TScriptedFormatDialogs* Dialogs = nullptr;  // owned by the seam
    TFakeKeyboard* Keyboard = nullptr;          // owned by the seam
};
