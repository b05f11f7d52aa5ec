#pragma once

#include <QObject>

#include <cstdint>

class TDateiFormat;
class TLegacyTab;

// What the "Legacy" tab shows of the working copy and what OK writes back:
// the HTML export options, the old bidirectional combination and the file
// version to save in. Only versions not below the document's minimum are
// offered; going down asks first.
class TLegacyTabPresenter {
public:
    TLegacyTabPresenter(TLegacyTab& tab, TDateiFormat& Frm);

    void Fill();
    // The larger of the chosen version and the minimum is stored.
    void Read();
    // A version below the one saved now asks 482; No chooses that one again.
    void CBSavedVersionChange();

private:
    void FillVersions();
    void SelectVersion(uint32_t version);
    uint32_t ChosenVersion() const;

    TLegacyTab& FTab;
    TDateiFormat& FFrm;
    QObject FConnections;  // the handlers' connections end with the presenter
};
