/*
 * Keeps the page's settings in one file and guards what may replace it. load_settings() makes the
 * folder and leaves the reading to SettingsFile, while the other two functions parse the bytes
 * themselves and refuse text that would not survive being written back. A picked file is rebuilt
 * in memory, value by value, and reaches the disk only in the last step.
 */
#include "web/session/web_settings.h"

#include "core/files/atomic_file.h"
#include "core/settings/profile_store.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_location.h"

namespace mokemoke::web {

std::filesystem::path settings_path() { return std::filesystem::path("/settings") / settings_file_name; }

std::optional<std::string> load_settings(RayStyle& style, TickRateSetting* tick_rate) {
    std::error_code ec;
    // Given ec, a folder that cannot be made throws nothing here; the load below still runs.
    std::filesystem::create_directories(settings_path().parent_path(), ec);
    return SettingsFile(settings_path()).initialise_and_load(style, tick_rate);
}

std::optional<std::string> stored_file_fault() {
    std::string why;
    const auto contents = read_file(settings_path(), &why);
    // A file that does not exist is no fault; one that exists but cannot be read is.
    if (!contents) return std::filesystem::exists(settings_path()) ? std::optional(why) : std::nullopt;
    if (!ProfileDocument::parse(contents->bytes).faithful())
        return std::string("UTF-16 のテキストとして壊れていて、書き直すと中身が変わってしまいます。");
    return std::nullopt;
}

std::optional<std::string> adopt_settings_file(const std::string& bytes, const std::string& name) {
    const ProfileDocument picked = ProfileDocument::parse(bytes);
    if (!picked.faithful())
        return "「" + name + "」を読めません。UTF-16 のテキストとして壊れています。";
    // Every value again, in code page 932: what the Windows program would
    // write after reading the same file.
    ProfileDocument stored(TextEncoding::cp932);
    for (const std::string& section : picked.section_names()) {
        for (const std::string& key : picked.key_names(section)) {
            const auto value = picked.get_text(section, key);
            if (!value) return "「" + name + "」を読めません。[" + section + "] の " + key + " が文字として読めません。";
            if (!stored.set(section, key, *value))
                return "「" + name + "」を保存できません。[" + section + "] の " + key +
                       " に、シフト JIS（コードページ 932）にない文字があります。";
        }
    }
    RayStyle defaults;
    // The document is completed before it is written, and if that fails the write is not tried.
    if (!initialise_document(stored, defaults) || !write_document(settings_path(), stored))
        return "「" + name + "」を保存できませんでした。";
    return std::nullopt;
}

}  // namespace mokemoke::web
