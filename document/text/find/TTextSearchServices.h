#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

// A transliteration table as its loader gives it: rows of source and
// target text in table order (the order decides between overlapping
// sources).
struct TTranslitTable {
    std::vector<std::pair<QString, QString>> Rows;
};

// What finding, replacing and transliterating need from the editor and
// dialogs above this layer. One global object of the application context
// (TextSearchServices()); the editor installs the real ones, tests their
// fakes. The defaults do nothing and load empty tables.
struct TTextSearchServices {
    std::function<void()> ShowRegExGroupsFn;
    std::function<TTranslitTable(const QString& name)> LoadTransliterationFn;

    // Refreshes the regular-expression groups window.
    void ShowRegExGroups() const
    {
        if (ShowRegExGroupsFn)
            ShowRegExGroupsFn();
    }
    TTranslitTable LoadTransliteration(const QString& name) const
    {
        return LoadTransliterationFn ? LoadTransliterationFn(name) : TTranslitTable();
    }
};

TTextSearchServices& TextSearchServices();
