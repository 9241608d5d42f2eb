// The manual's two option lists against the option table: OPTIONS holds
// the saver's rows and THE HEADLESS RENDER the render's, each entry with all
// of its row's spellings and its argument, and no entry the table lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/options/option_table.h"

namespace mokemoke {
namespace {

struct Entry {
    std::set<std::string> spellings;
    std::string argument;  // after the first spelling, e.g. "FIELD=VALUE"
};

std::string manual_source() {
    std::ifstream in(MM_TEST_DATA_DIR "/../share/mokemoke.6.in");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of section `name`, up to the next .SH.
std::string section(const std::string& manual, const std::string& name) {
    const auto start = manual.find("\n.SH " + name + "\n");
    if (start == std::string::npos) return {};
    const auto end = manual.find("\n.SH ", start + 1);
    return manual.substr(start, end - start);
}

// The tag line of each .TP in `text` that names an option, as plain words:
// the macro, the font escapes, quotes and commas gone, "\-" made "-".
std::map<std::string, Entry> option_entries(const std::string& text) {
    std::map<std::string, Entry> entries;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line != ".TP" || !std::getline(lines, line)) continue;
        line = std::regex_replace(line, std::regex(R"(^\.[A-Z]+ ?)"), "");
        line = std::regex_replace(line, std::regex(R"(\\f[BIPR])"), "");
        line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        line = std::regex_replace(line, std::regex(R"([",])"), " ");
        std::istringstream words(line);
        Entry entry;
        bool after_first = false;
        for (std::string word; words >> word;) {
            if (word.starts_with("-")) {
                if (!entry.spellings.empty()) after_first = true;
                entry.spellings.insert(word);
                if (entry.spellings.size() == 1) entry.argument.clear();
            } else if (!entry.spellings.empty() && !after_first) {
                entry.argument += word;
            }
        }
        if (entry.spellings.empty()) continue;
        std::string first;
        std::istringstream again(line);
        again >> first;
        entries[first] = entry;
    }
    return entries;
}

TEST(Manual, OptionListsAreTheOptionTables) {
    const std::string manual = manual_source();
    ASSERT_FALSE(manual.empty()) << "no manual source";
    for (const bool render : {false, true}) {
        const std::string name = render ? "THE HEADLESS RENDER" : "OPTIONS";
        SCOPED_TRACE(name);
        auto entries = option_entries(section(manual, name));
        for (const OptionRow& row : option_table) {
            if (!(render ? listed_with_render(row) : listed_with_saver(row))) continue;
            const std::string first(row.names[0]);
            const auto found = entries.find(first);
            if (found == entries.end()) {
                ADD_FAILURE() << first << " is in the table but not in the manual";
                continue;
            }
            std::set<std::string> spellings;
            for (const std::string_view s : row.names)
                if (!s.empty()) spellings.insert(std::string(s));
            EXPECT_EQ(found->second.spellings, spellings) << first;
            EXPECT_EQ(found->second.argument, row.argument) << first;
            entries.erase(found);
        }
        for (const auto& [extra, entry] : entries) ADD_FAILURE() << extra << " is in the manual, not the table";
    }
}

}  // namespace
}  // namespace mokemoke
