/*
 * Turns the scenario text file into a table of steps and compares a model's state with what a step
 * expects. The reader drops comments, splits lines into words and hangs each step on the latest
 * scenario, trying out field values and control names as it goes so that mistakes stop the run
 * before a test starts on them. Steps keep their words as text, and number() and row() decode them
 * on demand, refusing with the step's own line. The table is read once, on first use, and test
 * parameters are indexes into it.
 */
#include "dialog_scenarios.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <variant>

namespace mokemoke::test {
namespace {

// Ends the whole process, not just one test. Being noreturn, it lets callers dereference right
// after a failed check was refused, and lets check_model and key_direction end without a return
// value.
[[noreturn]] void refuse(int line, const std::string& why) {
    std::fprintf(stderr, "dialog_scenarios.txt:%d: %s\n", line, why.c_str());
    std::abort();
}

// Together with "scenario" and "record" these are the verbs the reader takes. Both sets are built
// during static initialisation, so the table must not be read from another file's static
// initialiser.
const std::set<std::string> acts = {"click", "scroll", "press", "release", "pick", "key", "input", "close-box"};
const std::set<std::string> checks = {"expect", "field", "inert", "command", "preview", "loads", "draw-mode", "rings"};

// Sets `name` of `style` from its text: a whole number, or a decimal one for a Single.
void set_field(RayStyle& style, const std::string& name, const std::string& value, int line) {
    const auto index = parameter_index(name);
    if (!index) refuse(line, "no field " + name);
    const FieldPointer field = parameter_table[static_cast<std::size_t>(*index)].field;
    if (auto* f = std::get_if<float RayStyle::*>(&field)) {
        // `*f` yields the member pointer held in the variant, and `.*` applies it to the style.
        style.**f = static_cast<float>(std::strtod(value.c_str(), nullptr));
    } else {
        std::int32_t v = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), v).ec != std::errc{})
            refuse(line, "not a whole number: " + value);
        style.*std::get<std::int32_t RayStyle::*>(field) = v;
    }
}

std::string field_as_text(const RayStyle& style, const std::string& name) {
    // The name must exist, as the index is dereferenced unchecked. check_model calls field_is
    // first, which refuses an unknown name.
    const FieldPointer field = parameter_table[static_cast<std::size_t>(*parameter_index(name))].field;
    if (auto* f = std::get_if<float RayStyle::*>(&field)) {
        std::ostringstream out;
        out << style.**f;
        return out.str();
    }
    return std::to_string(style.*std::get<std::int32_t RayStyle::*>(field));
}

bool field_is(const RayStyle& style, const std::string& name, const std::string& value) {
    RayStyle expected = style;
    set_field(expected, name, value, 0);
    return expected == style;
}

std::vector<Scenario> read_table() {
    std::ifstream in(MM_DIALOG_SCENARIOS);
    // The macro must expand to a string literal, since it is joined to the message at compile
    // time.
    if (!in) refuse(0, "cannot be read at " MM_DIALOG_SCENARIOS);
    std::vector<Scenario> table;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // A hash cuts the line wherever it stands, so neither a name nor a word can contain one.
        // Blank lines are skipped but still counted.
        if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::string verb;
        if (!(words >> verb)) continue;
        if (verb == "scenario") {
            Scenario s;
            // The name is the rest of the line, inner blanks included. With nothing after the verb
            // the read fails and the name stays empty, which is refused next.
            std::getline(words >> std::ws, s.name);
            if (s.name.empty()) refuse(line, "a scenario without a name");
            table.push_back(std::move(s));
            continue;
        }
        if (table.empty()) refuse(line, "a step before the first scenario");
        ScenarioStep step{line, verb, {}};
        for (std::string w; words >> w;) step.words.push_back(w);
        if (verb == "record") {
            // The value goes straight into the scenario's record and is not kept as a step, so it
            // cannot follow one.
            if (step.words.size() != 2 || !table.back().steps.empty()) refuse(line, "record FIELD VALUE, before the steps");
            set_field(table.back().record, step.words[0], step.words[1], line);
            continue;
        }
        if (!acts.count(verb) && !checks.count(verb)) refuse(line, "no step " + verb);
        // Guarantees the first word, which the tests read unchecked as words[0] for "command" and
        // "preview".
        if (verb != "input" && verb != "close-box" && step.words.empty()) refuse(line, verb + " wants words");
        if (verb == "field") {
            // Tried on a throwaway record just for its refusals.
            RayStyle scratch;
            set_field(scratch, step.words.at(0), step.words.at(1), line);
        }
        table.back().steps.push_back(std::move(step));
        // Named controls must exist.
        const ScenarioStep& added = table.back().steps.back();
        // row() is called for its refusal; the result is dropped. It uses the stored step because
        // the local one has been moved from.
        if (verb == "expect" || (acts.count(verb) && verb != "input" && verb != "close-box")) added.row();
    }
    return table;
}

}  // namespace

std::string ScenarioStep::where() const {
    std::string s = "dialog_scenarios.txt:" + std::to_string(line) + ": " + verb;
    for (const std::string& w : words) s += " " + w;
    return s;
}

int ScenarioStep::number(std::size_t i) const {
    int v = 0;
    const std::string& w = words.at(i);
    if (std::from_chars(w.data(), w.data() + w.size(), v).ec != std::errc{}) refuse(line, "not a number: " + w);
    return v;
}

std::size_t ScenarioStep::row() const {
    const std::string& name = words.at(0);
    const auto open = name.find('(');
    std::optional<std::size_t> row;
    if (open == std::string::npos) {
        row = find_control(name);
    } else {
        // For "name(2)" the number after the bracket is 2 and the lookup takes "name" with index
        // 2; parsing stops at the closing bracket. Without digits the index stays 0.
        int index = 0;
        std::from_chars(name.data() + open + 1, name.data() + name.size(), index);
        row = find_control(std::string_view(name).substr(0, open), index);
    }
    if (!row) refuse(line, "no control " + name);
    return *row;
}

const ControlInfo& ScenarioStep::control() const { return dialog_controls()[row()]; }

const std::vector<Scenario>& dialog_scenarios() {
    // Lives until the program ends, so references to its scenarios stay valid across tests.
    static const std::vector<Scenario> table = read_table();
    return table;
}

::testing::internal::ParamGenerator<std::size_t> scenario_indexes() {
    return ::testing::Range<std::size_t>(0, dialog_scenarios().size());
}

std::string scenario_test_name(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name;
    for (char c : dialog_scenarios()[info.param].name)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    // GoogleTest needs unique names of letters, digits and underscores. The index keeps them
    // unique when two names agree after filtering and cutting: "Open, then OK" at index 3 becomes
    // "3_OpenthenOK".
    return std::to_string(info.param) + "_" + name.substr(0, 40);
}

bool checks_the_model(const ScenarioStep& step) {
    return step.verb == "expect" || step.verb == "field" || step.verb == "inert";
}

std::string check_model(const ScenarioStep& step, const DialogModel& model) {
    if (step.verb == "inert") {
        const bool expected = step.words.at(0) == "yes";
        return model.inert() == expected ? "" : std::string("inert is ") + (model.inert() ? "yes" : "no");
    }
    if (step.verb == "field") {
        const std::string& name = step.words.at(0);
        if (field_is(model.style(), name, step.words.at(1))) return "";
        return name + " is " + field_as_text(model.style(), name);
    }
    // Words are the control, the property, then what is expected; "selection" takes two numbers,
    // start and length.
    const ControlState& s = model.state()[step.row()];
    const std::string& what = step.words.at(1);
    if (what == "tick") {
        const char* shown = s.tick == Tick::on ? "on" : s.tick == Tick::mixed ? "mixed" : "off";
        return step.words.at(2) == shown ? "" : std::string("tick is ") + shown;
    }
    if (what == "value") return s.value == step.number(2) ? "" : "value is " + std::to_string(s.value);
    if (what == "enabled") {
        const bool expected = step.words.at(2) == "yes";
        return s.enabled == expected ? "" : std::string("enabled is ") + (s.enabled ? "yes" : "no");
    }
    if (what == "selection") {
        if (s.selection_start == step.number(2) && s.selection_length == step.number(3)) return "";
        return "selection is " + std::to_string(s.selection_start) + " " + std::to_string(s.selection_length);
    }
    // Unlike a bad control name, an unknown property is refused when the step runs, not when the
    // table is read.
    refuse(step.line, "no property " + what);
}

int key_direction(const ScenarioStep& step) {
    const std::string& key = step.words.at(1);
    if (key == "right") return 1;
    if (key == "left") return -1;
    refuse(step.line, "no key " + key);
}

}  // namespace mokemoke::test
