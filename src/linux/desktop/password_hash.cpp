#include "linux/desktop/password_hash.h"

#include <crypt.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mokemoke::qt {
namespace {

constexpr std::string_view prefix = "$y$";
constexpr std::string_view alphabet = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// 256 bits in 6-bit characters: 42 full ones and one holding the last 4 bits.
constexpr std::size_t hash_length = 43;
constexpr std::size_t last_character_values = 16;
// A 64-byte salt, more than any writer uses.
constexpr std::size_t max_salt_length = 86;

int character_value(char c) {
    const std::size_t at = alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool in_alphabet(std::string_view text) {
    for (const char c : text)
        if (character_value(c) < 0) return false;
    return true;
}

// One number of yescrypt's parameter text: a first character that also
// says how many follow, then 6 bits a character, least significant first.
// Taken off the front of `text`; 64 bits, so that no value can wrap.
std::optional<std::uint64_t> take_number(std::string_view& text, std::uint64_t min) {
    if (text.empty()) return std::nullopt;
    std::uint64_t c = static_cast<std::uint64_t>(character_value(text.front()));
    if (character_value(text.front()) < 0) return std::nullopt;
    text.remove_prefix(1);
    std::uint64_t value = min, start = 0, end = 47, bits = 0;
    int more = 0;
    while (c > end) {
        value += (end + 1 - start) << bits;
        start = end + 1;
        end = start + (62 - end) / 2;
        ++more;
        bits += 6;
    }
    value += (c - start) << bits;
    for (; more > 0; --more) {
        if (text.empty() || character_value(text.front()) < 0) return std::nullopt;
        value += static_cast<std::uint64_t>(character_value(text.front())) << bits;
        text.remove_prefix(1);
        bits += 6;
    }
    return value;
}

struct Cost {
    std::uint64_t log2_blocks = 0;  // N = 2^log2_blocks
    std::uint64_t block_size = 0;   // r
};

// The cost of a parameter text that holds only the flavour, N and r; any
// extra (parallelism, time, upgrades, a ROM) is refused.
std::optional<Cost> cost_of(std::string_view parameters) {
    if (!take_number(parameters, 0)) return std::nullopt;  // the flavour
    const auto log2_blocks = take_number(parameters, 1);
    const auto block_size = take_number(parameters, 1);
    if (!log2_blocks || !block_size || !parameters.empty()) return std::nullopt;
    return Cost{*log2_blocks, *block_size};
}

// The cost of what set_password writes: libcrypt's default setting.
std::optional<Cost> our_cost() {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (::crypt_gensalt_rn(prefix.data(), 0, nullptr, 0, setting, sizeof setting) == nullptr ||
        setting[0] == '*')
        return std::nullopt;
    std::string_view text(setting);
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    return cost_of(text.substr(0, text.find('$')));
}

}  // namespace

bool well_formed_hash(std::string_view stored) {
    if (!stored.starts_with(prefix)) return false;
    // libcrypt's own test of the text as a setting: its method, its
    // characters. It does not look at the hash part, nor at the cost.
    if (::crypt_checksalt(std::string(stored).c_str()) != CRYPT_SALT_OK) return false;

    std::string_view rest = stored.substr(prefix.size());
    const std::size_t parameters_end = rest.find('$');
    if (parameters_end == std::string_view::npos) return false;
    const std::string_view parameters = rest.substr(0, parameters_end);
    rest.remove_prefix(parameters_end + 1);
    const std::size_t salt_end = rest.find('$');
    if (salt_end == std::string_view::npos) return false;
    const std::string_view salt = rest.substr(0, salt_end);
    const std::string_view hash = rest.substr(salt_end + 1);

    if (salt.empty() || salt.size() > max_salt_length || !in_alphabet(salt)) return false;
    if (hash.size() != hash_length || !in_alphabet(hash) ||
        static_cast<std::size_t>(character_value(hash.back())) >= last_character_values)
        return false;

    static const std::optional<Cost> ours = our_cost();
    const auto cost = cost_of(parameters);
    return ours && cost && cost->log2_blocks <= ours->log2_blocks && cost->block_size <= ours->block_size;
}

}  // namespace mokemoke::qt
