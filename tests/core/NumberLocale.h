#pragma once

#include <clocale>
#include <gtest/gtest.h>
#include <string>

// Runs number tests once in the C locale and once in a German one, where
// the C library writes and reads "," as the decimal separator: our readers
// and writers must not notice.
class TNumberLocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        FPrevious = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, GetParam()) == nullptr)
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, FPrevious.c_str()); }

private:
    std::string FPrevious;
};

#define INSTANTIATE_NUMBER_LOCALES(suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(Locales, suite, ::testing::Values("C", "de_DE.UTF-8"),             \
                             [](const ::testing::TestParamInfo<const char*>& info) {           \
                                 return std::string(info.index == 0 ? "C" : "German");         \
                             })
