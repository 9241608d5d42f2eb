/*
 * Turns the outcome of a save or a delete into the Japanese text a view shows. A refused name
 * passes from save_failure_text to name_problem_text, which calls unstorable_characters to list
 * what Shift-JIS cannot hold. Read and write failures add the settings path on a second line. The
 * functions share no state and can be called in any order.
 */
#include "core/dialog_model/preset_messages.h"

#include "core/settings/cp932.h"
#include "core/files/utf8_path.h"

namespace mokemoke {

namespace {

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte such as 0x81 counts as one byte, so the caller's loop still moves
    // forward.
    return 1;
}

std::string name_problem_text(NameProblem problem, std::string_view name) {
    switch (problem) {
    // Both cases leave the switch and end at the prompt for a name.
    case NameProblem::none:
    case NameProblem::empty:
        break;
    case NameProblem::control_character:
        return "名前に改行やタブなどの制御文字は使えません。";
    case NameProblem::surrounding_blanks:
        return "名前の前後に空白は付けられません。空白を取ってください。";
    case NameProblem::too_long:
        return "名前が長すぎます。全角31文字（半角63文字）までにしてください。";
    case NameProblem::not_encodable:
        return "次の文字は設定ファイルに保存できません：" + unstorable_characters(name);
    case NameProblem::reserved:
        return "「PRESET」「RayStyle」「mokemoke」は設定ファイルが使う名前なので、プリセットの名前にできません。";
    case NameProblem::not_carried:
        return "この名前は設定ファイルにそのまま保存できません。別の名前にしてください。";
    }
    return std::string(ask_for_name_text);
}

}  // namespace

std::string unstorable_characters(std::string_view name) {
    std::string found;
    for (std::size_t i = 0; i < name.size();) {
        // A sequence cut off by the end of the name is taken short: a final E3 81 gives min(3, 2)
        // = 2.
        const std::size_t n = std::min(sequence_length(static_cast<unsigned char>(name[i])), name.size() - i);
        const std::string_view one = name.substr(i, n);
        i += n;
        const auto encoded = utf8_to_cp932(one);
        // Tested in both directions, since a character may encode and yet come back as another.
        const bool kept = encoded && cp932_to_utf8(*encoded) == one;
        if (!kept && found.find(one) == std::string::npos) found += one;
    }
    return found;
}

std::string replace_question_text(std::string_view existing) {
    return "プリセット「" + std::string(existing) + "」はすでにあります。上書きしますか？";
}

std::string save_failure_text(const PresetResult& result, const std::filesystem::path& settings_path,
                              std::string_view name) {
    switch (result.outcome) {
    case PresetOutcome::name_refused:
        return name_problem_text(result.problem, name);
    case PresetOutcome::read_failed:
        return "設定ファイルを読めないため、保存できませんでした。\n" + utf8_text(settings_path);
    case PresetOutcome::write_failed:
        return "設定ファイルに書き込めないため、保存できませんでした。\n" + utf8_text(settings_path);
    // These outcomes have no reason of their own to show here, so they share the general text
    // below.
    case PresetOutcome::done:
    case PresetOutcome::nothing_selected:
    case PresetOutcome::list_changed:
        break;
    }
    return "保存できませんでした。";
}

std::string delete_failure_text(const PresetResult& result, const std::filesystem::path& settings_path) {
    switch (result.outcome) {
    case PresetOutcome::done:
        // A finished delete has something to say only when the section was kept; otherwise the
        // empty string means no message.
        if (result.kept_section.empty()) return {};
        return "「" + result.kept_section +
               "」は設定ファイルが使う名前なので、一覧から消しただけで、その内容は残しました。";
    case PresetOutcome::nothing_selected:
    case PresetOutcome::name_refused:
        return {};
    case PresetOutcome::list_changed:
        return "プリセットの一覧がほかのプログラムに変更されていたので、読み直しました。何も削除していません。";
    case PresetOutcome::read_failed:
        return "設定ファイルを読めないため、削除できませんでした。\n" + utf8_text(settings_path);
    case PresetOutcome::write_failed:
        return "設定ファイルに書き込めないため、削除できませんでした。\n" + utf8_text(settings_path);
    }
    return {};
}

}  // namespace mokemoke
