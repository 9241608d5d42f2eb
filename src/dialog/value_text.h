// The text of the dialog's value labels. Not the settings file's number
// text: a label shows 0.9 where the file writes .9, and uses the decimal
// separator of the user's locale.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

namespace mokemoke {

// An integer parameter: its decimal digits.
QString value_text(std::int32_t value);

// A single-precision parameter: rounded to 7 significant digits, trailing
// zeros and a trailing separator dropped, a 0 before the separator of a
// value below 1, no exponent, the locale's decimal separator and minus sign.
QString value_text(float value, const QLocale& locale = QLocale());

}  // namespace mokemoke
