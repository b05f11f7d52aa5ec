#pragma once

#include <QObject>

class QString;
class TDateiFormat;
class TGeneralTab;

// What the "General" tab shows of the working copy and what OK writes
// back: window fitting, centralised formatting and the critical
// apparatus's keywords, separator and font template; and the document's
// description, which OK writes only after the format is committed.
class TGeneralTabPresenter {
public:
    static constexpr uint32_t FontTemplateVersion = 100000;

    TGeneralTabPresenter(TGeneralTab& tab, TDateiFormat& Frm);

    void Fill(const QString& Beschreibung);
    void Read();
    void ReadDescription(QString& Beschreibung) const;

    // A font template for the keywords needs file version 10; refused, the
    // choice returns to "- No Template -".
    void CBAppMetaTemplateChange();

private:
    void FillAppComm();
    void FillFontTemplates();

    TGeneralTab& FTab;
    TDateiFormat& FFrm;
    QObject FConnections;  // the handlers' connections end with the presenter
};
