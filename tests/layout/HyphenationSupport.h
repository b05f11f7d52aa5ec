#pragma once

#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "support/TTestContext.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

// A document that only has a format, for parts whose hyphenation reads it.
class THyphenationDocument : public TDateiBasic {
public:
    THyphenationDocument() : FFormat(nullptr, false) {}
    bool HasUndos() const override { return false; }
    void AddUndo(std::unique_ptr<TUndo>, int32_t) override {}
    void SetUndo(int32_t, bool) override {}
    TDateiFormatBasic* DateiFormat() override { return &FFormat; }
    TDCFile* TxtFile() override { return nullptr; }
    void UpdateWordChanges() override {}
    double DateiID() const override { return 0.5; }
    TDateiFormat FFormat;
};

// A part of the document over the content (framed by the part) whose
// default character format has the language.
std::unique_ptr<TDCFile> HyphenationPart(THyphenationDocument& doc, const QByteArray& content, int32_t lang);

// The calls the recording test plug-in saw.
struct TRecordedCall {
    int32_t LangID;
    uint32_t Length;
    char16_t Word[64];
    uint8_t Allowed[64];
    std::u16string Text() const { return std::u16string(Word, Length < 64 ? Length : 64); }
    std::string AllowedFlags() const;  // "1101..."
};
class TRecordingPlugin {
public:
    TRecordingPlugin();  // loads the library and empties its record
    ~TRecordingPlugin();
    int Calls() const;
    TRecordedCall Call(int k) const;
    static QString Path();

private:
    void* FHandle;
};

// Writes text (UTF-8) to a file of that name in the folder; the path.
QString WritePatternFile(const QString& folder, const QString& name, const QByteArray& text);
