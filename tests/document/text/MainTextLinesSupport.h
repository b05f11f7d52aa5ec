#pragma once

#include "MainTextSupport.h"
#include "TFakeLineLayout.h"
#include "document/text/maintext/TPageBreakState.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

// A document with the format values the main text's labels read, and an
// optional page-break state.
class TLabelDatei : public TWordDatei {
public:
    TChapter DefaultChapter() const override { return FDefaultChapter; }
    QString KapitelBeistrich() const override { return FBeistrich; }
    int32_t MaxDropCapLines() const override { return FMaxDropCapLines; }
    TPageBreakState* PageBreakState() override { return FState; }
    bool Updating() const override { return FUpdating; }

    TChapter FDefaultChapter = StandardChapter;
    QString FBeistrich = QStringLiteral(",");
    int32_t FMaxDropCapLines = 0;
    TPageBreakState* FState = nullptr;
    bool FUpdating = false;
};

// A main text in a fresh context, broken into lines by the fake layout.
class TMainTextLinesTest : public ::testing::Test {
protected:
    TTxtFile& Make(const QByteArray& text, int32_t width = 20)
    {
        FLayout = &InstallFakeLineLayout(width);
        FPart = TTxtFile::CreateVirtual(&FDoc, text.constData());
        FDoc.FTxtFile = FPart.get();
        return *FPart;
    }

    TTestContext FContext;
    TLabelDatei FDoc;
    std::unique_ptr<TTxtFile> FPart;
    TFakeLineLayout* FLayout = nullptr;
};

// A random main text of words, paragraphs and chapter tags (some of them
// continuing the line count).
QByteArray RandomChapterText(std::mt19937& rng, int32_t words);
