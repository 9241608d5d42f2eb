/*
 * Formats parameter values for the dialog's labels. An integer goes straight to its digits. A
 * float is printed twice by snprintf, first to learn its decimal exponent and then without one,
 * after which spare zeros go and the locale's signs replace the plain ones.
 */
#include "dialog/value_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mokemoke {

QString value_text(std::int32_t value) { return QString::number(value); }

QString value_text(float value, const QLocale& locale) {
    const double v = value;
    if (!std::isfinite(v)) return QString::number(v);
    if (v == 0.0) return QStringLiteral("0");

    // The decimal exponent after rounding to 7 digits: 9999999.5 becomes
    // 1.000000e+07, which needs no decimals at all.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", v);
    const char* e = std::strchr(scientific, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    // Seven significant digits take 6 - exponent decimals: 0.25 has exponent -1, so 7 decimals
    // give 0.2500000.
    const int decimals = exponent >= 6 ? 0 : 6 - exponent;

    std::string fixed(512, '\0');
    const int n = std::snprintf(fixed.data(), fixed.size(), "%.*f", decimals, v);
    fixed.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    // Without a point the zeros are part of the number: 10000000 must keep them.
    if (fixed.find('.') != std::string::npos) {
        while (!fixed.empty() && fixed.back() == '0') fixed.pop_back();
        if (!fixed.empty() && fixed.back() == '.') fixed.pop_back();
    }
    if (fixed == "-0") return QStringLiteral("0");

    QString text = QString::fromLatin1(fixed.data(), static_cast<qsizetype>(fixed.size()));
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    if (text.startsWith(QLatin1Char('-'))) text.replace(0, 1, locale.negativeSign());
    return text;
}

}  // namespace mokemoke
