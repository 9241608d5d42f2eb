#include "core/dialog_model/preset_list.h"

#include <algorithm>
#include <optional>

#include "core/files/atomic_file.h"
#include "core/settings/cp932.h"
#include "core/files/file_lock.h"
#include "core/settings/number_text.h"
#include "core/settings/settings_file.h"

namespace mokemoke {

namespace {

constexpr std::string_view preset_section = "PRESET";
constexpr std::string_view index_key = "INDEX";

std::string slot_key(std::size_t slot) { return number_text(static_cast<std::int32_t>(slot)); }

// Equal as the store compares section names.
bool same_section(std::string_view a, std::string_view b) {
    const auto fa = fold_name(a);
    const auto fb = fold_name(b);
    return fa && fb && *fa == *fb;
}

// A section the program itself keeps (the record, the list, the pace),
// named as the file names sections: blanks around a name do not count.
bool own_section(std::string_view name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    return same_section(name, preset_section) || same_section(name, "RayStyle") ||
           same_section(name, tick_rate_section);
}

std::optional<ProfileDocument> read_document(const std::filesystem::path& path) {
    auto contents = read_file(path);
    if (!contents) return std::nullopt;
    return ProfileDocument::parse_owned(std::move(contents->bytes));
}

// A slot's name in full, for moving it to another slot: read_setting would
// cut a hand-written name longer than 63 bytes, and moving must not lose it.
std::string full_slot_name(const ProfileDocument& document, std::size_t slot) {
    if (auto text = document.get_text(preset_section, slot_key(slot))) return std::move(*text);
    return setting_text(document, preset_section, slot_key(slot));
}

}  // namespace

NameProblem check_preset_name(std::string_view name) {
    if (name.find_first_not_of(' ') == std::string_view::npos) return NameProblem::empty;
    // In UTF-8 every byte of a multi-byte character is 0x80 or above, so the
    // control characters show as single bytes.
    if (std::any_of(name.begin(), name.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b < 0x20 || b == 0x7F;
        }))
        return NameProblem::control_character;
    if (name.front() == ' ' || name.back() == ' ') return NameProblem::surrounding_blanks;
    const auto encoded = utf8_to_cp932(name);
    if (!encoded || cp932_to_utf8(*encoded) != name) return NameProblem::not_encodable;
    if (encoded->size() > setting_value_limit) return NameProblem::too_long;
    // The pace's section too: deleting such a preset would take the pace with it.
    if (own_section(name)) return NameProblem::reserved;
    return NameProblem::none;
}

std::vector<std::string> preset_names(const ProfileDocument& document) {
    const auto index = parse_int_setting(setting_text(document, preset_section, index_key));
    const std::size_t keys = document.key_count(preset_section);
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(index.value_or(0), 0)), keys);
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) names.push_back(setting_text(document, preset_section, slot_key(i)));
    return names;
}

PresetList::PresetList(std::filesystem::path settings_path) : path_(std::move(settings_path)) {}

bool PresetList::fill_preset_list() {
    const auto document = read_document(path_);
    if (!document) {
        names_.clear();
        return false;
    }
    names_ = preset_names(*document);
    return true;
}

PresetResult PresetList::load_preset(int position, RayStyle& style) const {
    if (position < 0 || static_cast<std::size_t>(position) >= names_.size())
        return {.outcome = PresetOutcome::nothing_selected};
    const auto document = read_document(path_);
    if (!document) return {.outcome = PresetOutcome::read_failed};
    load_style_from(*document, style, names_[static_cast<std::size_t>(position)]);
    return {.position = position};
}

PresetResult PresetList::save_preset_as(std::string_view name, const RayStyle& style) {
    if (const NameProblem problem = check_preset_name(name); problem != NameProblem::none)
        return {.outcome = PresetOutcome::name_refused, .problem = problem};
    // Held from the read to the write, so that another process's save in
    // between is not overwritten (settings/file_lock.h).
    const auto lock = lock_file(path_);
    auto document = read_document(path_);
    if (!document) return {.outcome = PresetOutcome::read_failed};

    std::vector<std::string> listed = preset_names(*document);
    PresetResult result;
    result.list_refreshed = listed != names_;
    const auto same = std::find_if(listed.begin(), listed.end(), [&](const std::string& n) { return same_section(n, name); });
    if (same != listed.end()) {
        result.position = static_cast<int>(same - listed.begin());
        result.updated_existing = true;
        if (!store_style(*document, style, *same)) {
            return {.outcome = PresetOutcome::name_refused, .problem = NameProblem::not_carried};
        }
    } else {
        const std::size_t slot = listed.size();
        const bool stored = document->set(preset_section, slot_key(slot), name) &&
                            store_style(*document, style, name) &&
                            document->set(preset_section, index_key, number_text(static_cast<std::int32_t>(slot + 1)));
        // The file must give the name back as it was typed, from the slot
        // and as the section's name, or the preset could not be loaded.
        const ProfileDocument reread = ProfileDocument::parse(document->bytes());
        if (!stored || preset_names(reread).size() != slot + 1 ||
            setting_text(reread, preset_section, slot_key(slot)) != name || !reread.has_section(name))
            return {.outcome = PresetOutcome::name_refused, .problem = NameProblem::not_carried};
        result.position = static_cast<int>(slot);
        listed.emplace_back(name);
    }
    if (!lock || !write_document(path_, *document)) return {.outcome = PresetOutcome::write_failed};
    names_ = std::move(listed);
    return result;
}

std::optional<std::string> PresetList::existing_name(std::string_view name) const {
    const auto document = read_document(path_);
    const std::vector<std::string> listed = document ? preset_names(*document) : names_;
    const auto same = std::find_if(listed.begin(), listed.end(), [&](const std::string& n) { return same_section(n, name); });
    if (same == listed.end()) return std::nullopt;
    return *same;
}

PresetResult PresetList::delete_preset(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= names_.size())
        return {.outcome = PresetOutcome::nothing_selected};
    const auto lock = lock_file(path_);
    auto document = read_document(path_);
    if (!document) return {.outcome = PresetOutcome::read_failed};

    const std::vector<std::string> listed = preset_names(*document);
    const auto p = static_cast<std::size_t>(position);
    if (p >= listed.size() || listed[p] != names_[p]) {
        names_ = listed;
        return {.outcome = PresetOutcome::list_changed, .list_refreshed = true};
    }

    const std::string& name = listed[p];
    bool named_elsewhere = false;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (i != p && same_section(listed[i], name)) named_elsewhere = true;
    // An entry written by hand or by another program may name a section
    // the program keeps for itself: only the entry goes then.
    const bool keep_section = own_section(name);
    if (!named_elsewhere && !keep_section) document->remove_section(name);

    const std::size_t count = listed.size();
    document->set(preset_section, index_key, number_text(static_cast<std::int32_t>(count - 1)));
    for (std::size_t i = p; i + 1 < count; ++i) document->set(preset_section, slot_key(i), full_slot_name(*document, i + 1));
    document->remove_key(preset_section, slot_key(count - 1));

    if (!lock || !write_document(path_, *document)) return {.outcome = PresetOutcome::write_failed};
    PresetResult result;
    if (keep_section) result.kept_section = name;
    result.list_refreshed = listed != names_;
    names_ = listed;
    names_.erase(names_.begin() + position);
    return result;
}

}  // namespace mokemoke
