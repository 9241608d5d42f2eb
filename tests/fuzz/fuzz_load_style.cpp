// Arbitrary file bytes through load_style: it must never crash, and every
// field it takes from the file must be what parsing that field's text gives.
// The number parsers are also checked against strtof on the same text.
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include "core/settings/profile_store.h"
#include "core/settings/settings_file.h"

using namespace mokemoke;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a == 0 && b == 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const ProfileDocument doc = ProfileDocument::parse(input);

    RayStyle style;
    for (const char* section : {"RayStyle", "raystyle", "PRESET"}) {
        const RayStyle before = style;
        load_style_from(doc, style, section);
        for (const ParameterInfo& info : parameter_table) {
            const std::string text = setting_text(doc, section, info.key);
            std::visit(
                [&](auto member) {
                    using Field = std::remove_reference_t<decltype(style.*member)>;
                    if constexpr (std::is_same_v<Field, float>) {
                        const auto v = parse_float_setting(text);
                        check(same_float(style.*member, v ? *v : before.*member));
                    } else {
                        const auto v = parse_int_setting(text);
                        check(style.*member == (v ? *v : before.*member));
                    }
                },
                info.field);
        }
    }

    // The parsers on the raw input, where short enough to be a value.
    if (size <= 80 && std::memchr(data, 0, size) == nullptr) {
        if (const auto f = parse_float_setting(input)) {
            check(std::isfinite(*f));
            const float reference = std::strtof(input.c_str(), nullptr);  // "C" locale here
            check(same_float(*f, reference));
        }
        if (const auto i = parse_int_setting(input)) {
            // Ties aside, the exact rounding agrees with rounding the double.
            const double d = std::strtod(input.c_str(), nullptr);
            check(std::fabs(static_cast<double>(*i) - d) <= 0.5 + 1e-9 * std::fabs(d));
        }
    }
    return 0;
}
