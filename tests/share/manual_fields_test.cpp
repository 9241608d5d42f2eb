// The manual's list of parameters against the record's own table: every
// field that --set takes is there once, with its type, its default, the
// dialog's range, its key in the settings file and its caption in the dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "core/settings/ray_style.h"

namespace mokemoke {
namespace {

struct ListedField {
    std::string type;
    std::string default_text;
    std::string minimum, maximum;
    std::string key;
    std::string caption;
    int count = 0;
};

// Entries of the form "\fBname\fP (type, default value, low to high)", then a
// line "Key KEY, ... \(lqCAPTION\(rq.".
std::map<std::string, ListedField> listed_fields(const std::string& manual) {
    static const std::regex entry(
        R"(\\fB(\w+)\\fP \((float|int), default ([-0-9.]+), ([-0-9.]+) to ([-0-9.]+)\)\nKey ([^,\n]+),[^\n]*?\\\(lq([^\n]*?)\\\(rq)");
    std::map<std::string, ListedField> fields;
    for (auto it = std::sregex_iterator(manual.begin(), manual.end(), entry); it != std::sregex_iterator(); ++it) {
        ListedField& field = fields[(*it)[1]];
        field.type = (*it)[2];
        field.default_text = (*it)[3];
        field.minimum = (*it)[4];
        field.maximum = (*it)[5];
        field.key = (*it)[6];
        field.caption = (*it)[7];
        ++field.count;
    }
    return fields;
}

double default_value(int index) {
    const RayStyle defaults;
    return std::visit([&](auto member) { return static_cast<double>(defaults.*member); },
                      parameter_table[index].field);
}

TEST(Manual, ListsEveryParameterWithItsTypeDefaultRangeKeyAndCaption) {
    std::ifstream in(MM_TEST_DATA_DIR "/../share/mokemoke.6.in");
    ASSERT_TRUE(in) << "no manual source";
    std::stringstream text;
    text << in.rdbuf();
    const auto fields = listed_fields(text.str());

    EXPECT_EQ(fields.size(), static_cast<std::size_t>(parameter_count)) << "fields listed that the record lacks";
    for (int i = 0; i < parameter_count; ++i) {
        const std::string name(parameter_table[i].name);
        const auto found = fields.find(name);
        if (found == fields.end()) {
            ADD_FAILURE() << name << " is not in the manual";
            continue;
        }
        EXPECT_EQ(found->second.count, 1) << name;
        EXPECT_EQ(found->second.type, is_float_parameter(i) ? "float" : "int") << name;
        // As a float the default is rounded once, so compare in float.
        EXPECT_EQ(static_cast<float>(std::strtod(found->second.default_text.c_str(), nullptr)),
                  static_cast<float>(default_value(i)))
            << name << " default " << found->second.default_text;
        EXPECT_EQ(std::strtod(found->second.minimum.c_str(), nullptr), parameter_table[i].minimum) << name;
        EXPECT_EQ(std::strtod(found->second.maximum.c_str(), nullptr), parameter_table[i].maximum) << name;
        EXPECT_EQ(found->second.key, parameter_table[i].key) << name;
        EXPECT_EQ(found->second.caption, parameter_table[i].caption) << name;
    }
}

}  // namespace
}  // namespace mokemoke
