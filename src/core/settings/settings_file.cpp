/*
 * Turns the settings file's text into RayStyle fields and back. A read goes through setting_text,
 * which cuts and decodes one value, and then through one of two number parsers, which share
 * scan_decimal; a text that does not parse leaves its field alone. Each write of SettingsFile goes
 * through update, which takes the lock, reads, lets a callback change the document and replaces
 * the file only if there were edits. Loading, storing and first-run filling work on a
 * ProfileDocument in memory, so several steps can share one reading of the file.
 */
#include "core/settings/settings_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <variant>

#include "core/numeric/float_chars.h"
#include "core/files/atomic_file.h"
#include "core/settings/cp932.h"
#include "core/files/file_lock.h"
#include "core/settings/text_encoding.h"
#include "core/settings/number_text.h"

namespace mokemoke {

namespace fs = std::filesystem;

// ---- numbers ----------------------------------------------------------------

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct DecimalText {
    bool negative = false;
    std::string_view magnitude;  // the text without blanks and sign
    std::string_view int_digits;
    std::string_view frac_digits;
    long long exponent = 0;      // saturated far beyond any meaningful value
};

// Splits the number in one pass and gives nullopt unless the whole text is used up, so "12px" and
// "1 2" fail. "-12.50e2" gives negative, "12", "50" and exponent 2. The views point into the
// caller's text, which must outlive the result.
std::optional<DecimalText> scan_decimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    DecimalText d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        d.negative = text[i] == '-';
        ++i;
    }
    d.magnitude = text.substr(i);
    const std::size_t int_at = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    d.int_digits = text.substr(int_at, i - int_at);
    if (i < text.size() && text[i] == '.') {
        const std::size_t frac_at = ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
        d.frac_digits = text.substr(frac_at, i - frac_at);
    }
    // One side of the point is enough, but "." alone, a bare sign and an empty text are no
    // numbers.
    if (d.int_digits.empty() && d.frac_digits.empty()) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exp_negative = text[i] == '-';
            ++i;
        }
        if (i == text.size() || !is_digit(text[i])) return std::nullopt;
        constexpr long long cap = 1'000'000'000'000'000LL;
        while (i < text.size() && is_digit(text[i])) {
            // Once the cap is reached further digits are skipped, so the exponent stays below
            // 10^16 and the callers can add digit counts to it without overflow.
            if (d.exponent < cap) d.exponent = d.exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exp_negative) d.exponent = -d.exponent;
    }
    if (i != text.size()) return std::nullopt;
    return d;
}

}  // namespace

// The sign is kept out of the conversion and applied at the end, so a negative value too small for
// a float comes back as -0.
std::optional<float> parse_float_setting(std::string_view text) {
    const auto d = scan_decimal(text);
    if (!d) return std::nullopt;
    float value = 0.0f;
    const char* first = d->magnitude.data();
    const char* last = first + d->magnitude.size();
    const auto result = decimal_to_float(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a float: tell which by where the first
        // significant digit stands relative to the point.
        const std::string_view digits_before = d->int_digits;
        std::size_t lead = 0;
        while (lead < digits_before.size() && digits_before[lead] == '0') ++lead;
        // Where the decimal point stands, counted from the first significant digit: "1e39" gives 1
        // + 39 = 40, too large, and "0.0001e-50" gives -3 - 50 = -53, too small.
        long long point;
        if (lead < digits_before.size()) {
            point = static_cast<long long>(digits_before.size() - lead) + d->exponent;
        } else {
            std::size_t z = 0;
            while (z < d->frac_digits.size() && d->frac_digits[z] == '0') ++z;
            point = -static_cast<long long>(z) + d->exponent;
        }
        if (point > 0) return std::nullopt;  // overflow
        value = 0.0f;                        // underflow: zero is the nearest float
    } else if (result.ec != std::errc() || result.ptr != last) {
        return std::nullopt;
    }
    return d->negative ? -value : value;
}

// Works on the digits themselves, not through a double, which could lose a far digit that decides
// the rounding. The digits are split at the decimal point into `whole` and `fraction`, and the
// fraction only decides whether `whole` goes up by one.
std::optional<std::int32_t> parse_int_setting(std::string_view text) {
    const auto d = scan_decimal(text);
    if (!d) return std::nullopt;

    // All digits in one run, and how many of them stand before the point.
    std::string digits;
    digits.reserve(d->int_digits.size() + d->frac_digits.size());
    digits.append(d->int_digits);
    digits.append(d->frac_digits);
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    // All zeros, so the value is 0 whatever the exponent, as in "0e99".
    if (lead == digits.size()) return 0;
    const std::string_view significant = std::string_view(digits).substr(lead);
    // Counted from the first significant digit: "1.5e1" gives 1 - 0 + 1 = 2, so both digits are
    // whole; "0.05" has the run "005" and gives 1 - 2 = -1, so none is.
    const long long point =
        static_cast<long long>(d->int_digits.size()) - static_cast<long long>(lead) + d->exponent;

    // 2^31 has 10 digits; anything with more before the point is out of range.
    if (point > 10) return std::nullopt;
    long long whole = 0;
    std::string_view fraction = significant;
    if (point > 0) {
        const std::size_t n = static_cast<std::size_t>(point);
        // Places past the last written digit count as zero: "1e3" has one digit and point 4, which
        // makes 1000. With at most ten places `whole` cannot overflow.
        for (std::size_t k = 0; k < n; ++k) whole = whole * 10 + (k < significant.size() ? significant[k] - '0' : 0);
        fraction = n < significant.size() ? significant.substr(n) : std::string_view();
    } else if (point < 0) {
        fraction = {};  // below 0.1: rounds to 0 whatever the digits
        whole = 0;
    }
    if (!fraction.empty()) {
        const char first = fraction.front();
        bool up;
        if (first != '5') {
            up = first > '5';
        } else {
            // Exactly half goes to the even neighbour: "2.5" stays 2 and "3.5" becomes 4. In
            // "2.51" the digit after the 5 is not zero, so it is more than half and becomes 3.
            const bool beyond_half = fraction.find_first_not_of('0', 1) != std::string_view::npos;
            up = beyond_half || (whole % 2 == 1);
        }
        if (up) ++whole;
    }
    const long long value = d->negative ? -whole : whole;
    // Tested after rounding and with the sign on: "-2147483648" passes, "2147483648" does not, and
    // "2147483647.5" is rounded out of range.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// ---- the document -----------------------------------------------------------

std::string setting_text(const ProfileDocument& document, std::string_view section, std::string_view key) {
    std::string raw = document.get(section, key).value_or(std::string());
    if (document.encoding() != TextEncoding::cp932) {
        // The cut counts the bytes the text takes in code page 932, so that a
        // file converted to UTF-8 reads back the texts it held before.
        if (const std::size_t nul = raw.find('\0'); nul != std::string::npos) raw.resize(nul);
        std::string text = decode_text_lossy(raw, document.encoding());
        if (text.size() <= setting_value_limit) return text;  // never more bytes in code page 932
        // `keep` counts the UTF-8 bytes kept and `length` the bytes they take in code page 932.
        // The two differ for Japanese text, so the limit is tested on `length` and the cut made at
        // `keep`.
        std::size_t keep = 0, length = 0;
        while (keep < text.size()) {
            std::size_t next = keep;
            // Where no character can be read, one byte is stepped over, so the loop still ends.
            if (!next_code_point(text, next)) next = keep + 1;
            length += cp932_length(std::string_view(text).substr(keep, next - keep));
            if (length > setting_value_limit) break;
            keep = next;
        }
        text.resize(keep);
        return text;
    }
    if (raw.size() > setting_value_limit) {
        // Cut after 63 bytes, but never inside a double-byte character.
        std::size_t keep = 0;
        // After 62 single bytes a double-byte character would end at 64, so the cut falls at 62.
        // `raw` is longer than the limit here, which keeps raw[keep] in range.
        while (keep < setting_value_limit) {
            const std::size_t step = is_cp932_lead_byte(static_cast<unsigned char>(raw[keep])) ? 2 : 1;
            if (keep + step > setting_value_limit) break;
            keep += step;
        }
        raw.resize(keep);
    }
    if (const std::size_t nul = raw.find('\0'); nul != std::string::npos) raw.resize(nul);
    return cp932_to_utf8_lossy(raw);
}

// The field's own type picks the parser. A missing key reads as the empty text, which is no
// number, so `style` must hold usable values on entry.
void load_style_from(const ProfileDocument& document, RayStyle& style, std::string_view section) {
    for (const ParameterInfo& info : parameter_table) {
        const std::string text = setting_text(document, section, info.key);
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(style.*member)>;
                // Decided at compile time for each member type, as the value of one parser must
                // not be converted into a field of the other type.
                if constexpr (std::is_same_v<Field, float>) {
                    if (const auto v = parse_float_setting(text)) style.*member = *v;
                } else {
                    if (const auto v = parse_int_setting(text)) style.*member = *v;
                }
            },
            info.field);
    }
}

// On false the document may already hold the earlier fields. save_style passes the false on to
// update, which then drops the document, so the file does not get half a style.
bool store_style(ProfileDocument& document, const RayStyle& style, std::string_view section) {
    for (const ParameterInfo& info : parameter_table) {
        const std::string text = std::visit([&](auto member) { return number_text(style.*member); }, info.field);
        if (!document.set(section, info.key, text)) return false;
    }
    return true;
}

// ---- the file ---------------------------------------------------------------

bool write_document(const fs::path& path, const ProfileDocument& document) {
    document.release_index();
    const std::string bytes = document.bytes();
    // Tested on the very bytes to be written, before the file is touched. EILSEQ lets update tell
    // this refusal from an error of the replacement itself.
    if (!reads_back_in_its_encoding(document, bytes)) {
        errno = EILSEQ;
        return false;
    }
    return replace_file(path, bytes);
}

// Takes no lock: writes replace the file atomically, so a reader gets either the old contents or
// the new ones.
std::optional<ProfileDocument> SettingsFile::load_document() const {
    auto contents = read_file(path_);
    if (!contents) return std::nullopt;
    return ProfileDocument::parse_owned(std::move(contents->bytes));
}

std::optional<std::string> SettingsFile::unreadable_reason() const {
    std::string why;
    if (read_file(path_, &why)) return std::nullopt;
    return why;
}

std::string SettingsFile::read_setting(std::string_view section, std::string_view key) const {
    const auto document = load_document();
    if (!document) return {};
    return setting_text(*document, section, key);
}

// `change` runs even when the lock was not obtained, since only the edit count afterwards tells
// whether a write is needed. It should therefore act on the document alone. On failure `result` is
// left untouched and write_error_ holds the reason.
bool SettingsFile::update(const std::function<bool(ProfileDocument&)>& change, ProfileDocument* result) {
    write_error_.clear();
    const auto failed = [&](std::string why) {
        write_error_ = std::move(why);
        return false;
    };
    // Taken before the read, so that no other save runs between this one's
    // read and its write. Without it nothing is written; a change that
    // turns out to change nothing still succeeds.
    std::string lock_why;
    const auto lock = lock_file(path_, &lock_why);
    // Kept at once, because the read that follows may change errno; it is put back if the missing
    // lock turns out to matter.
    const int lock_error = errno;
    std::string read_why;
    auto contents = read_file(path_, &read_why);
    if (!contents) return failed("it cannot be read: " + read_why);
    auto document = ProfileDocument::parse_owned(std::move(contents->bytes));
    if (!change(document)) return failed("a text cannot be stored in it");
    if (document.edits() != 0) {
        if (!lock) {
            errno = lock_error;
            return failed(lock_why);
        }
        if (!write_document(path_, document)) {
            if (errno != EILSEQ) return failed(std::strerror(errno));
            // The system's words for EILSEQ speak of multibyte characters.
            return failed(is_utf16(document.encoding())
                              ? "its text after the UTF-16 mark is not whole UTF-16 (an odd byte or a lone "
                                "surrogate), so it is left as it is"
                              : "its text would not read back as it is, so it is left as it is");
        }
    }
    if (result) *result = std::move(document);
    return true;
}

// The key is looked at first, so without one the section is removed even if a value is given.
// Removals return true whatever they found, and the edit count in update decides whether the file
// is written.
bool SettingsFile::write_setting(std::string_view section, std::optional<std::string_view> key,
                                 std::optional<std::string_view> value) {
    return update([&](ProfileDocument& document) {
        if (!key) {
            document.remove_section(section);
            return true;
        }
        if (!value) {
            document.remove_key(section, *key);
            return true;
        }
        return document.set(section, *key, *value);
    });
}

bool SettingsFile::save_style(const RayStyle& style, std::string_view section) {
    return update([&](ProfileDocument& document) { return store_style(document, style, section); });
}

void SettingsFile::load_style(RayStyle& style, std::string_view section) const {
    if (const auto document = load_document()) load_style_from(*document, style, section);
}

// Only the first key is looked at. A section that has it but lacks others counts as initialised,
// and a later load leaves those fields as they were.
bool needs_first_run(const ProfileDocument& document) {
    return setting_text(document, "RayStyle", parameter_keys[0]).empty();
}

// The test is made again here, on the document read under update's lock: another process may have
// done the first run since the caller's own reading, and then nothing is edited.
bool initialise_document(ProfileDocument& document, const RayStyle& style) {
    if (!needs_first_run(document)) return true;
    // A preset list, and whatever "RayStyle" still holds, stay: only what
    // is missing is filled in.
    if (setting_text(document, "PRESET", "INDEX").empty() && !document.set("PRESET", "INDEX", "0")) return false;
    for (const ParameterInfo& info : parameter_table) {
        if (!setting_text(document, "RayStyle", info.key).empty()) continue;
        const std::string text = std::visit([&](auto member) { return number_text(style.*member); }, info.field);
        if (!document.set("RayStyle", info.key, text)) return false;
    }
    return true;
}

bool SettingsFile::initialise(const RayStyle& style) {
    return update([&](ProfileDocument& document) { return initialise_document(document, style); });
}

// `first_run_failed` is only set to true here, not cleared, so the caller has to start it at
// false.
std::optional<std::string> SettingsFile::initialise_and_load(RayStyle& style, TickRateSetting* tick_rate,
                                                            bool* first_run_failed) {
    std::string why;
    auto contents = read_file(path_, &why);
    if (!contents) return why;
    ProfileDocument document = ProfileDocument::parse_owned(std::move(contents->bytes));
    // Only a first run writes, and only then takes the lock and reads again;
    // the first reading goes first, so a large file is not held twice.
    if (needs_first_run(document)) {
        document = ProfileDocument();
        ProfileDocument written;
        if (update([&](ProfileDocument& d) { return initialise_document(d, style); }, &written)) {
            // This is the document as update left it, whether written now or found already
            // initialised, so the file is not read once more.
            document = std::move(written);
        } else {
            if (first_run_failed) *first_run_failed = true;
            // If this reading fails too, `document` stays empty and `style` keeps the values it
            // came with.
            if (auto again = load_document()) document = std::move(*again);
        }
    }
    load_style_from(document, style, "RayStyle");
    if (tick_rate) *tick_rate = tick_rate_setting(document);
    return std::nullopt;
}

// The first key marks a preset as present, since store_style writes it with the others. It is
// tested before `style` is touched.
bool load_preset(const SettingsFile& file, RayStyle& style, std::string_view name) {
    if (file.read_setting(name, parameter_keys[0]).empty()) return false;
    file.load_style(style, name);
    return true;
}

}  // namespace mokemoke
