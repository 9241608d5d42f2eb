// Parse arbitrary bytes, ask for some values, write the document out and
// parse that again: every answer must be the same, and writing is stable.
// Then one write must change exactly the value it names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/profile_store.h"

using mokemoke::ProfileDocument;

namespace {

using Query = std::pair<std::string, std::string>;

std::vector<Query> queries_for(const ProfileDocument& doc) {
    std::vector<std::string> sections = doc.section_names();
    if (sections.size() > 4) sections.resize(4);
    for (const char* s : {"RayStyle", "PRESET", "a", "A ", "\xE3\x81\x82"}) sections.emplace_back(s);
    std::vector<Query> queries;
    for (const std::string& s : sections) {
        std::vector<std::string> keys = doc.key_names(s);
        if (keys.size() > 4) keys.resize(4);
        for (const char* k : {"INDEX", "0", "k", "\xE9\x80\x9F\xE5\xBA\xA6"}) keys.emplace_back(k);
        for (const std::string& k : keys) queries.emplace_back(s, k);
    }
    return queries;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const ProfileDocument doc = ProfileDocument::parse(input);
    const std::vector<Query> queries = queries_for(doc);
    std::vector<std::optional<std::string>> answers;
    for (const auto& [s, k] : queries) answers.push_back(doc.get(s, k));

    const std::string written = doc.bytes();
    const ProfileDocument again = ProfileDocument::parse(written);
    check(again.bytes() == written);
    check(again.section_names() == doc.section_names());
    for (std::size_t i = 0; i < queries.size(); ++i) check(again.get(queries[i].first, queries[i].second) == answers[i]);

    // One write, named by the first query: that answer becomes the value,
    // the others stay, and the result survives a round trip.
    ProfileDocument edited = again;
    const auto& [section, key] = queries.front();
    // (A write that would make the file read as another encoding is never
    // made; see reads_back_in_its_encoding.)
    if (edited.set(section, key, "v 1") && reads_back_in_its_encoding(edited, edited.bytes())) {
        const ProfileDocument reread = ProfileDocument::parse(edited.bytes());
        check(reread.bytes() == edited.bytes());
        // A document holding just the written key tells which queries name it.
        ProfileDocument probe(edited.encoding());
        check(probe.set(section, key, "1"));
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const auto got = reread.get(queries[i].first, queries[i].second);
            const bool same_key = probe.get(queries[i].first, queries[i].second).has_value();
            check(same_key ? got == std::optional<std::string>("v 1") : got == answers[i]);
        }
    }
    ProfileDocument removed = again;
    check(removed.remove_key(section, key) == answers.front().has_value());
    removed.remove_section(section);
    check(ProfileDocument::parse(removed.bytes()).bytes() == removed.bytes());
    return 0;
}
