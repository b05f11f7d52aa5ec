/*
 * Builds small imitations of the kernel's power supply folder in a temporary directory and checks
 * the line status read from them. In these cases a supply that is online means mains power, and a
 * battery of the machine itself without such a supply means running on battery. With neither, the
 * computer is taken to be on mains.
 */
#include "platform/TPowerStatus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using TSupply = std::map<QString, QString>;  // attribute file -> content

// The newline imitates the kernel's attribute files, so the reader has to cope with it. A failed
// assertion leaves only this function; the calling test goes on.
void MakeSupply(const QString& root, const QString& name, const TSupply& attributes)
{
    QDir().mkpath(root + u'/' + name);
    for (const auto& [file, content] : attributes) {
        QFile out(root + u'/' + name + u'/' + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((content + u'\n').toLatin1());
    }
}

}  // namespace

TEST(TPowerStatus, ReadsTheKernelsPowerSupplies)
{
    const TSupply mainsOn{{u"type"_qs, u"Mains"_qs}, {u"online"_qs, u"1"_qs}};
    const TSupply mainsOff{{u"type"_qs, u"Mains"_qs}, {u"online"_qs, u"0"_qs}};
    const TSupply battery{{u"type"_qs, u"Battery"_qs}, {u"present"_qs, u"1"_qs}, {u"status"_qs, u"Discharging"_qs}};
    // Scope Device marks the battery of a peripheral, which says nothing about the computer's own
    // power.
    const TSupply mouse{{u"type"_qs, u"Battery"_qs}, {u"scope"_qs, u"Device"_qs}};
    const TSupply usbCOn{{u"type"_qs, u"USB"_qs}, {u"online"_qs, u"1"_qs}};
    const TSupply emptyBay{{u"type"_qs, u"Battery"_qs}, {u"present"_qs, u"0"_qs}};
    struct {
        const char* name;
        std::map<QString, TSupply> supplies;
        TACLineStatus want;
    } cases[] = {
        {"laptop on mains", {{u"AC"_qs, mainsOn}, {u"BAT0"_qs, battery}}, TACLineStatus::Online},
        {"laptop on battery", {{u"AC"_qs, mainsOff}, {u"BAT0"_qs, battery}}, TACLineStatus::Offline},
        {"laptop without a mains entry", {{u"BAT0"_qs, battery}}, TACLineStatus::Offline},
        {"charging over USB-C", {{u"ucsi-source-psy-1"_qs, usbCOn}, {u"BAT1"_qs, battery}}, TACLineStatus::Online},
        {"desktop", {}, TACLineStatus::Online},
        {"desktop with a wireless mouse", {{u"hid-mouse-battery"_qs, mouse}}, TACLineStatus::Online},
        {"empty battery bay", {{u"AC"_qs, mainsOff}, {u"BAT0"_qs, emptyBay}}, TACLineStatus::Online},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the previous case's supplies out.
        QTemporaryDir root;
        for (const auto& [name, attributes] : c.supplies)
            MakeSupply(root.path(), name, attributes);
        EXPECT_EQ(ACLineStatus(root.path()), c.want);
    }
}

TEST(TPowerStatus, UnknownWithoutThePowerSupplyFolder)
{
    QTemporaryDir root;
    // A missing folder differs from an empty one, which counts as Online.
    EXPECT_EQ(ACLineStatus(root.path() + u"/missing"_qs), TACLineStatus::Unknown);
}
