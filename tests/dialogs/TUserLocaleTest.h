#pragma once

#include <QLocale>
#include <QString>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

// Runs a suite once with "." and once with "," as the user's decimal
// separator: Qt's default locale (what the user's numbers follow) and the C
// library's, where the system has it.
class TUserLocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        FPreviousC = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, GetParam());
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    }
    void TearDown() override
    {
        QLocale::setDefault(FPreviousQt);
        std::setlocale(LC_ALL, FPreviousC.c_str());
    }
    // A number written with "." as it reads in the locale.
    static QString Local(const char* text)
    {
        return QString::fromLatin1(text).replace(u'.', QLocale().decimalPoint());
    }

private:
    QLocale FPreviousQt;
    std::string FPreviousC;
};

#define INSTANTIATE_USER_LOCALES(suite)                                                        \
    INSTANTIATE_TEST_SUITE_P(Locales, suite, ::testing::Values("C.UTF-8", "de_DE.UTF-8"),       \
                             [](const ::testing::TestParamInfo<const char*>& info) {           \
                                 return std::string(info.index == 0 ? "C" : "German");         \
                             })
