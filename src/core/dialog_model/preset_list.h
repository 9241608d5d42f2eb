// Named presets in the settings file: section "PRESET" holds "INDEX" (the
// number of presets) and the names under slot keys "0" .. INDEX - 1; each
// preset is a section named by its name, with the 38 keys of "RayStyle".
//
// PresetList is the dialog's preset list (Combo1) without the widget: the
// names in list order, kept in step with the file. Every operation reads the
// file afresh under the file's lock, makes all its changes on one document
// in memory and writes it back with one atomic replacement, so a failed
// write changes nothing, on disk or in the list, and a save made by another
// process at the same moment is kept. What happened is returned; the widgets show messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/profile_store.h"
#include "core/settings/ray_style.h"

namespace mokemoke {

// Why a name cannot be a preset's name: the file would not give it back
// unchanged, or it would name one of the file's own sections.
enum class NameProblem {
    none,
    empty,                // nothing, or blanks only
    control_character,    // a line break, tab, NUL or other control character
    surrounding_blanks,   // the store drops blanks before and after names
    too_long,             // more than 63 bytes in Shift-JIS: read back cut
    not_encodable,        // Shift-JIS cannot hold it, or gives back another text
    reserved,             // "PRESET", "RayStyle" or the pace's "mokemoke", in any letter case
    not_carried,          // the file would read back something else
};

// The checks that need no file. A name given back by this as `none` may
// still be refused by save_preset_as as `not_carried`.
NameProblem check_preset_name(std::string_view name);

enum class PresetOutcome {
    done,
    nothing_selected,  // no entry, or a position outside the list
    name_refused,      // see `problem`; nothing written
    read_failed,       // the file exists but cannot be read; nothing done
    write_failed,      // the file and the list are as they were
    list_changed,      // the file's list no longer matched ours: ours has been
                       // read afresh and nothing was written
};

struct PresetResult {
    PresetOutcome outcome = PresetOutcome::done;
    NameProblem problem = NameProblem::none;
    // save_preset_as: the entry now holding the preset.
    int position = -1;
    // save_preset_as: the name was already listed (in any letter case) and
    // that entry's preset was overwritten in place, under its own spelling.
    bool updated_existing = false;
    // The list was read afresh from the file because another program had
    // changed it; the widget must show names() again.
    bool list_refreshed = false;
    // delete_preset: the entry named a section the program itself keeps
    // ("RayStyle", "PRESET", "mokemoke"); the entry went, the section stayed.
    std::string kept_section = {};
};

class PresetList {
public:
    explicit PresetList(std::filesystem::path settings_path);

    const std::filesystem::path& settings_path() const { return path_; }

    // Replaces the list by the file's: "INDEX" names the count (empty, not a
    // number or negative: 0; never more than the keys "PRESET" holds, so a
    // damaged count cannot make millions of empty entries), slot i the name
    // of entry i, read as read_setting reads it. A missing file is an empty
    // list. False, with the list emptied, when the file cannot be read.
    bool fill_preset_list();

    const std::vector<std::string>& names() const { return names_; }
    std::int32_t preset_count() const { return static_cast<std::int32_t>(names_.size()); }

    // load_style from the section named by entry `position`: each field
    // whose key holds a number takes it, the others keep their values (a
    // missing section changes nothing). Nothing is written.
    PresetResult load_preset(int position, RayStyle& style) const;

    // Stores `style` under `name`. A name already listed (compared as the
    // file compares section names) overwrites that preset in place and keeps
    // its one entry; any other name is appended as a new last slot and
    // "INDEX" grows by one. The list is the file's own, read afresh, so a
    // slot added by another program is never overwritten.
    PresetResult save_preset_as(std::string_view name, const RayStyle& style);

    // The listed name a save under `name` would replace, in the file's own
    // spelling (compared as save_preset_as compares), from the file as it
    // is now, or from our list when it cannot be read; nullopt for a name
    // that would be added. A view asks before replacing.
    std::optional<std::string> existing_name(std::string_view name) const;

    // Removes entry `position`: its section (unless another slot still names
    // it, or it is one the program keeps for itself), its slot, with the
    // later names moved down one slot and "INDEX" lowered by one. When the file's slot at `position` does not hold the
    // name our list shows there, nothing is removed: the list is read afresh
    // and the result is list_changed.
    PresetResult delete_preset(int position);

private:
    std::filesystem::path path_;
    std::vector<std::string> names_;
};

// The list as the document holds it; what fill_preset_list reads.
std::vector<std::string> preset_names(const ProfileDocument& document);

}  // namespace mokemoke
