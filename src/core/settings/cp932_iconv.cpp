// Code page 932 through glibc's iconv.
#include "core/settings/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace mokemoke {

namespace {

enum class Outcome { ok, bad_input, failed };

// Converts all of `in`. On invalid or unconvertible input, stops and reports
// where (`bad_at`), so the lossy decoder can skip one byte and go on.
Outcome convert(iconv_t cd, std::string_view in, std::string& out, std::size_t& bad_at) {
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char buffer[1024];
    for (;;) {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        const std::size_t r = ::iconv(cd, src_left ? &src : nullptr, &src_left, &dst, &dst_left);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r != static_cast<std::size_t>(-1)) {
            if (src_left == 0) {
                // Flush any shift state (none for these encodings, but cheap).
                dst = buffer;
                dst_left = sizeof buffer;
                ::iconv(cd, nullptr, nullptr, &dst, &dst_left);
                out.append(buffer, static_cast<std::size_t>(dst - buffer));
                return Outcome::ok;
            }
            continue;
        }
        if (errno == E2BIG) continue;
        if (errno == EILSEQ || errno == EINVAL) {
            bad_at = in.size() - src_left;
            return Outcome::bad_input;
        }
        return Outcome::failed;
    }
}

// One descriptor per direction and thread, opened on first use: opening
// costs far more than converting a short name, and every line of a file
// has one.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    void reset() const { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

const Converter& decoder() {
    thread_local const Converter cd("UTF-8", "CP932");
    cd.reset();
    return cd;
}

const Converter& encoder() {
    thread_local const Converter cd("CP932", "UTF-8");
    cd.reset();
    return cd;
}

std::optional<std::string> convert_strict(const Converter& cd, std::string_view in) {
    if (!cd.valid()) return std::nullopt;
    std::string out;
    out.reserve(in.size() * 3 / 2);
    std::size_t bad_at = 0;
    if (convert(cd.get(), in, out, bad_at) != Outcome::ok) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> cp932_to_utf8(std::string_view bytes) {
    return convert_strict(decoder(), bytes);
}

std::optional<std::string> utf8_to_cp932(std::string_view text) {
    auto bytes = convert_strict(encoder(), text);
    // iconv writes a few characters one way only (U+00A5 as 0x5C, which
    // reads back as a backslash): such a text cannot be stored, as Windows
    // says too.
    if (!bytes || cp932_to_utf8(*bytes) != text) return std::nullopt;
    return bytes;
}

std::string cp932_to_utf8_lossy(std::string_view bytes) {
    std::string out;
    const Converter& cd = decoder();
    if (!cd.valid()) {
        // Without the table only ASCII can be trusted.
        for (unsigned char c : bytes) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "\xEF\xBF\xBD";
        return out;
    }
    while (!bytes.empty()) {
        std::size_t bad_at = 0;
        const Outcome o = convert(cd.get(), bytes, out, bad_at);
        if (o == Outcome::ok) break;
        cd.reset();
        if (o == Outcome::failed) {
            out += "\xEF\xBF\xBD";
            break;
        }
        out += "\xEF\xBF\xBD";
        bytes.remove_prefix(bad_at + 1);
    }
    return out;
}

}  // namespace mokemoke
