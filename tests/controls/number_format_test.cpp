#include "desktop/Platform.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

namespace {

std::string category(int which) {
    return std::setlocale(which, nullptr);
}

// Run with LC_ALL naming a locale the system has, so that the application
// object adopted it for every C category before the format is fixed.
TEST(FixNumberFormat, FixesNumbersAndKeepsTheOtherCategories) {
    const std::string characterType = category(LC_CTYPE);
    const std::string messages = category(LC_MESSAGES);
    ASSERT_NE(characterType, "C") << "the environment names no locale for the test";

    platform::fixNumberFormat();

    EXPECT_EQ(category(LC_NUMERIC), "C");
    EXPECT_EQ(category(LC_CTYPE), characterType);
    EXPECT_EQ(category(LC_MESSAGES), messages);
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), '.');
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    EXPECT_STREQ(printed, "0.5");
}

} // namespace
