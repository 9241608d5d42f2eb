// A settings file in a fresh folder, written from UTF-8 lines, and ways to
// look into it afterwards.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/cp932.h"
#include "core/settings/profile_store.h"
#include "core/dialog_model/preset_list.h"
#include "support/temp_folder.h"
#include "core/settings/settings_file.h"
#include "core/files/utf8_path.h"
#include "core/settings/ray_style.h"

namespace mokemoke::test {

// The file as CP932 bytes with CR LF line ends.
inline std::string ini_bytes(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        const auto encoded = utf8_to_cp932(line);
        if (!encoded) std::abort();
        bytes += *encoded + "\r\n";
    }
    return bytes;
}

// A record whose every field differs from its default and survives the
// number text exactly.
inline RayStyle distinct_style(int seed = 1) {
    RayStyle style;
    for (std::size_t i = 0; i < parameter_table.size(); ++i) {
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(style.*member)>;
                if constexpr (std::is_same_v<Field, float>)
                    style.*member = 0.25f + static_cast<float>(i) + 1000.0f * static_cast<float>(seed);
                else
                    style.*member = static_cast<std::int32_t>(i) + 2000 * seed;
            },
            parameter_table[i].field);
    }
    return style;
}

class PresetFile : public ::testing::Test {
protected:
    std::filesystem::path path() const { return folder_ / utf8_path("もけもけ光線.ini"); }

    void write(const std::string& bytes) const { write_bytes(path(), bytes); }
    std::string bytes() const { return read_bytes(path()); }
    ProfileDocument document() const { return ProfileDocument::parse(bytes()); }

    // A file listing `names` with a section of distinct values for each.
    void write_presets(const std::vector<std::string>& names) const {
        ProfileDocument doc;
        doc.set("PRESET", "INDEX", std::to_string(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) doc.set("PRESET", std::to_string(i), names[i]);
        for (std::size_t i = 0; i < names.size(); ++i)
            store_style(doc, distinct_style(static_cast<int>(i) + 1), names[i]);
        write(doc.bytes());
    }

    // The keys of "PRESET" with their values, in file order.
    std::vector<std::pair<std::string, std::string>> preset_section() const {
        const ProfileDocument doc = document();
        std::vector<std::pair<std::string, std::string>> keys;
        for (const std::string& key : doc.key_names("PRESET"))
            keys.emplace_back(key, doc.get_text("PRESET", key).value_or("?"));
        return keys;
    }

    TempFolder folder_;
};

// A preset file and the list read from it.
class PresetListFile : public test::PresetFile {
protected:
    PresetList filled() const {
        PresetList list(path());
        EXPECT_TRUE(list.fill_preset_list());
        return list;
    }
    RayStyle loaded(std::string_view section) const {
        RayStyle style;
        load_style_from(document(), style, section);
        return style;
    }
};

}  // namespace mokemoke::test
