// The settings dialog's table of scenarios (dialog_scenarios.txt), read for
// the model's tests and the views' tests alike: each scenario's record, its
// steps, and the checks that the model's state answers.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/dialog_model/dialog_model.h"
#include "core/settings/ray_style.h"

namespace mokemoke::test {

struct ScenarioStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> words;  // after the verb

    // The step as written, with its line, for a failure's message.
    std::string where() const;
    // Word `i` as a number; fails the test run for one that is not.
    int number(std::size_t i) const;
    // The control it names (the first word), as its table row.
    std::size_t row() const;
    const ControlInfo& control() const;
};

struct Scenario {
    std::string name;
    RayStyle record;  // the defaults with the scenario's `record` lines
    std::vector<ScenarioStep> steps;
};

// Every scenario of the table, in its order. A line the table's grammar
// does not know aborts with its line number, so a mistyped step never
// passes by doing nothing.
const std::vector<Scenario>& dialog_scenarios();

// The scenarios as GoogleTest parameters, their indexes, each test named
// by its index and the letters and digits of its scenario's name:
//   INSTANTIATE_TEST_SUITE_P(Dialog, Suite, test::scenario_indexes(), test::scenario_test_name);
::testing::internal::ParamGenerator<std::size_t> scenario_indexes();
std::string scenario_test_name(const ::testing::TestParamInfo<std::size_t>& info);

// True for the checks the model's state answers: expect, field, inert.
bool checks_the_model(const ScenarioStep& step);
// Such a check against `model`: empty when it holds, else what was found.
std::string check_model(const ScenarioStep& step, const DialogModel& model);

// An arrow key's direction: +1 for right, -1 for left.
int key_direction(const ScenarioStep& step);

}  // namespace mokemoke::test
