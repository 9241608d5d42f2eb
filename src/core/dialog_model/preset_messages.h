// The messages of the preset commands, in UTF-8, for any view to show: why
// a name cannot be saved, why a save or a delete did not happen, and the
// question before a save replaces a preset.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/dialog_model/preset_list.h"

namespace mokemoke {

// The message when no name was typed, the one the save-as box always asked.
inline constexpr std::string_view ask_for_name_text = "保存する名前を入力してください";

// The question before a save replaces the preset `existing` (its listed
// spelling), asked with Yes and No; Yes saves.
std::string replace_question_text(std::string_view existing);

// save_preset_as's message for an outcome other than done, `name` being the
// name it was given.
std::string save_failure_text(const PresetResult& result, const std::filesystem::path& settings_path,
                              std::string_view name);

// delete_preset's message; empty when there is nothing to say (done, or no
// entry picked).
std::string delete_failure_text(const PresetResult& result, const std::filesystem::path& settings_path);

// The characters of UTF-8 `name` that Shift-JIS cannot hold or gives back as
// another character, each once.
std::string unstorable_characters(std::string_view name);

}  // namespace mokemoke
