/*
 * Checks the conversion between numbers and the text of a settings file, in both directions.
 * number_text writes plain decimal without an exponent, while parse_float_setting and
 * parse_int_setting accept more than it writes: signs, exponents, and blanks around the number.
 * The parsers return an empty optional for text that is no number or does not fit the type, so the
 * tests assert a value before they read it. One test sends floats through both directions; the
 * others are tables of cases.
 */
#include "core/settings/number_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/settings/settings_file.h"

namespace mokemoke {
namespace {

// The smallest value is the edge case: its magnitude, 2147483648, has no positive counterpart in
// 32 bits, so negating it before writing the digits would overflow.
TEST(NumberText, Ints) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"}, {512, "512"}, {192, "192"}, {-3, "-3"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(number_text(value), text) << value;
}

// A value below one loses the zero before its point, and negative zero loses its sign.
// Not-a-number and the infinities get a text too, but parse_float_setting refuses those words, so
// they do not read back.
TEST(NumberText, FloatsInPlainDecimalWithSevenDigits) {
    const std::pair<float, const char*> cases[] = {
        {192.0f, "192"}, {0.9f, ".9"}, {0.12f, ".12"}, {0.07f, ".07"}, {20.2f, "20.2"},
        {-0.5f, "-.5"}, {0.5f, ".5"}, {0.3f, ".3"}, {72.0f, "72"}, {100.0f, "100"},
        {0.0f, "0"}, {-0.0f, "0"}, {1.0f, "1"}, {-192.0f, "-192"},
        {1.0f / 3.0f, ".3333333"}, {2.0f / 3.0f, ".6666667"},
        {1234567.0f, "1234567"}, {12345678.0f, "12345680"},   // 7 digits, then zeros
        {0.99999994f, ".9999999"}, {99999997952.0f, "100000000000"},  // rounding carries a digit
        {1e10f, "10000000000"}, {0.0001f, ".0001"}, {1.5e-5f, ".000015"}, {-2.5e-7f, "-.00000025"},
        {std::numeric_limits<float>::max(), "340282300000000000000000000000000000000"},
        {std::numeric_limits<float>::denorm_min(),
         ".000000000000000000000000000000000000000000001401298"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(number_text(value), text) << value;
}

// Whatever the notation, what is written must read back through load_style's
// grammar, and close to the value (7 digits do not always give it back).
TEST(NumberText, FloatTextReadsBackNearTheValue) {
    for (float v : {0.9f, 20.2f, -0.5f, 1e10f, 3e-30f, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min(), 123.456f}) {
        const auto back = parse_float_setting(number_text(v));
        ASSERT_TRUE(back.has_value()) << number_text(v);
        // Rounding to seven digits is off by at most 5 parts in 10 million, which is within this
        // bound. For the smallest subnormal the bound itself underflows to zero, so that value
        // must come back exactly.
        EXPECT_LE(std::fabs(*back - v), std::fabs(v) * 1e-6f) << number_text(v);
    }
}

TEST(ParseFloatSetting, AcceptsTheGrammarAndRoundsOnceToFloat) {
    const float above_one = std::nextafter(1.0f, 2.0f);
    // Underflow is decided by rounding to the nearest float: 9e-46 is more than half of the
    // smallest subnormal, about 1.4e-45, and rounds up to it, while 1e-50 becomes zero.
    const std::pair<const char*, float> cases[] = {
        {"192", 192.0f}, {" 192", 192.0f}, {"192 ", 192.0f}, {"\t192.0\t", 192.0f},
        {".9", 0.9f}, {"0.9", 0.9f}, {"+.9", 0.9f}, {"-.5", -0.5f}, {"1.", 1.0f},
        {"1e2", 100.0f}, {"1E-2", 0.01f}, {"2.5e+1", 25.0f}, {"00012", 12.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-40", 1e-40f},                                        // subnormal, kept
        {"9e-46", std::numeric_limits<float>::denorm_min()},
        {"1e-50", 0.0f}, {"1e-99999999999999999999", 0.0f},       // underflow gives zero
        {"0e999999999999", 0.0f},
        // Just above the halfway point between 1 and the next float: a detour
        // through double would land exactly on the halfway point and round
        // down to 1.
        {"1.00000005960464477550", above_one},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = parse_float_setting(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, value) << text;
    }
}

// Overflow is judged after rounding. 3.4028235e38 still rounds to the largest float and is
// accepted above; 3.4028236e38 lies past the midpoint to the next power of two and is refused.
TEST(ParseFloatSetting, RejectsNonNumbersAndOverflow) {
    for (const char* text : {"", "  ", "abc", "1e", "e5", ".", "-", "+", ".e1", "1.2.3", "0x10", "nan",
                             "inf", "-inf", "infinity", "1,5", "12abc", "+-1", "1 2", "1e39", "3.4028236e38",
                             "-1e39", "1e99999999999999999999", "１２"}) {
        EXPECT_FALSE(parse_float_setting(text).has_value()) << text;
    }
}

TEST(ParseIntSetting, RoundsTheExactDecimalTiesToEven) {
    // The digits after the 5 decide: 12.5000000000000001 gives 13, though a double would hold it
    // as exactly 12.5 and the tie would give 12. An exponent moves the point before rounding, so
    // 125e-1 is the tie 12.5 and gives 12.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"192", 192}, {" 192", 192}, {"192.0", 192}, {"+7", 7}, {"-3", -3},
        {"12.5", 12}, {"13.5", 14}, {"-12.5", -12}, {"-13.5", -14},
        {"12.5000000000000001", 13}, {"12.4999999999999999", 12},
        {"0.5", 0}, {"1.5", 2}, {"-0.5", 0}, {".5", 0}, {".51", 1}, {"0.09", 0},
        {"1e3", 1000}, {"1.5e1", 15}, {"125e-1", 12}, {"135E-1", 14}, {"0.0000001", 0},
        {"1e-99999999999", 0}, {"00000000000000000042", 42}, {"0e99999999999", 0},
        {"2147483647", 2147483647}, {"2147483647.4999", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483648.5", std::numeric_limits<std::int32_t>::min()},   // tie to the even neighbour
        {"21474836.47e2", 2147483647},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = parse_int_setting(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, value) << text;
    }
}

// The range applies to the rounded value. 2147483647.5 is a tie whose even neighbour is
// 2147483648, one too many, so it is refused; -2147483648.5 goes to the even -2147483648 and is
// accepted above.
TEST(ParseIntSetting, RejectsNonNumbersAndValuesBeyond32Bits) {
    for (const char* text : {"", "abc", "1e", "1.2.3", "nan", "inf", "0x10", "12 3", "2147483648",
                             "2147483647.5", "-2147483649", "-2147483648.6", "1e10", "99999999999999999999",
                             "1e99999999999999999999"}) {
        EXPECT_FALSE(parse_int_setting(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace mokemoke
