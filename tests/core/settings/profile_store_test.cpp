#include "core/settings/profile_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/settings/cp932.h"
#include "core/settings/text_encoding.h"

namespace mokemoke {
namespace {

TEST(Cp932, ConvertsBothWaysAndRefusesWhatItCannot) {
    EXPECT_EQ(utf8_to_cp932("速度"), std::string("\x91\xAC\x93\x78"));
    EXPECT_EQ(utf8_to_cp932("対称・Y"), std::string("\x91\xCE\x8F\xCC\x81\x45Y"));
    EXPECT_EQ(cp932_to_utf8("\x92\x5B=1"), std::string("端=1"));
    EXPECT_EQ(utf8_to_cp932(""), std::string());

    EXPECT_FALSE(utf8_to_cp932("\xF0\x9F\x98\x80").has_value());  // an emoji: not in CP932
    EXPECT_FALSE(utf8_to_cp932("\xC3").has_value());              // broken UTF-8
    EXPECT_FALSE(cp932_to_utf8("\x81").has_value());              // a lead byte alone
    EXPECT_FALSE(cp932_to_utf8("a\xFF").has_value());

    EXPECT_EQ(cp932_to_utf8_lossy("a\xFF\x91\xAC\x81"), "a\xEF\xBF\xBD速\xEF\xBF\xBD");
}

// One file with the awkward cases side by side.
const std::string sample =
    "orphan=1\r\n"
    "[RayStyle]\r\n"
    "  Speed  =  192  \r\n"
    "empty=\r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "no equals sign here\r\n"
    "[ preset ]\r\n"
    "0=calm\r\n"
    "[raystyle]\r\n"
    "speed=999\r\n"
    "late=1\r\n"
    "[a]b] \x81\x5D\r\n"            // "]" as the second byte of "‐" after the name
    "k=v\r\n"
    "[\x82\x65\x82\x95\x82\x8C\x82\x8C]\r\n"  // full-width "Ｆｕｌｌ"
    "x=1\r\n"
    "[\x83\x41]\r\n"                 // "ア"; "ヂ" is 0x83 0x61
    "kana=a\r\n"
    "[\x84\x50\x84\x82\x84\x79\x84\x72\x84\x75\x84\x84]\r\n"  // "Привет"
    "\x83\x9F\x83\xA0=greek\r\n"     // "ΑΒ"
    "[\x81\xFF]\r\n"                 // cannot be decoded, still a section
    "hidden=1\r\n";

TEST(ProfileDocument, FindsValuesByFoldedTrimmedNamesFirstMatchWinning) {
    const auto doc = ProfileDocument::parse(sample);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"RayStyle", "Speed", "192"},
        {"RAYSTYLE", "speed", "192"},
        {" RayStyle\t", " SPEED ", "192"},
        {"RayStyle", "empty", ""},              // empty, not absent
        {"RayStyle", "dup", "first"},
        {"RayStyle", "late", std::nullopt},     // only the first [RayStyle] counts
        {"RayStyle", "orphan", std::nullopt},   // lines before any section
        {"RayStyle", "no equals sign here", std::nullopt},
        {"RayStyle", "hidden", std::nullopt},
        {"preset", "0", "calm"},
        {"PRESET", " 0", "calm"},
        {"a]b", "k", "v"},
        {"Ｆｕｌｌ", "x", "1"},
        {"ｆｕｌｌ", "x", std::nullopt},        // only ASCII letters fold
        {"ＦＵＬＬ", "x", std::nullopt},
        {"Full", "x", std::nullopt},            // width is not letter case
        {"ア", "kana", "a"},
        {"ヂ", "kana", std::nullopt},           // raw bytes differ only in ASCII case
        {"Привет", "ΑΒ", "greek"},
        {"привет", "αβ", std::nullopt},
        {"missing", "k", std::nullopt},
        {"", "k", std::nullopt},
        {"RayStyle", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.get(c.section, c.key), c.value) << "[" << c.section << "] " << c.key;
    EXPECT_EQ(doc.section_names(),
              (std::vector<std::string>{"RayStyle", "preset", "raystyle", "a]b", "Ｆｕｌｌ", "ア", "Привет"}));
}

// Every pair of case forms of the Basic Multilingual Plane, as Windows'
// profile functions answered (tests/core/settings/profile_case_fold.txt, made
// by scripts/profile-fixture): one name or two, in a UTF-8 file and, where
// code page 932 holds both, in a CP932 file.
TEST(ProfileDocument, NamesAreOneSectionExactlyWhenWindowsProfileFunctionsSaySo) {
    std::ifstream in(MM_TEST_DATA_DIR "/core/settings/profile_case_fold.txt");
    ASSERT_TRUE(in) << "profile_case_fold.txt";
    std::string line;
    int rows = 0, cp932_rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string c_hex, d_hex, answer;
        fields >> c_hex >> d_hex >> answer;
        ASSERT_TRUE(answer == "same" || answer == "differ") << line;
        std::string c, d;
        append_utf8(c, static_cast<char32_t>(std::stoul(c_hex, nullptr, 16)));
        append_utf8(d, static_cast<char32_t>(std::stoul(d_hex, nullptr, 16)));
        const std::optional<std::string> expected = answer == "same" ? std::optional<std::string>("c") : std::nullopt;
        std::vector<std::string> files = {"[" + c + "]\r\nk=c\r\n"};
        const auto c932 = utf8_to_cp932(c), d932 = utf8_to_cp932(d);
        if (c932 && d932 && cp932_to_utf8(*c932) == c && cp932_to_utf8(*d932) == d) {
            files.push_back("[" + *c932 + "]\r\nk=c\r\n\x81\xFF\r\n");  // the last line keeps it CP932
            ++cp932_rows;
        }
        for (const std::string& file : files) {
            const auto doc = ProfileDocument::parse(file);
            EXPECT_EQ(doc.get(d, "k"), expected) << line;
        }
        ++rows;
    }
    // The fixture was read whole, code page 932's letters among it.
    EXPECT_GT(rows, 2000);
    EXPECT_GT(cp932_rows, 100);
}

TEST(ProfileDocument, AUtf8FileKeepsItsEncodingAndItsMark) {
    // "[あ]" in UTF-8 is 5B E3 81 82 5D: read as code page 932, 82 would
    // swallow the "]" as its second byte.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        const std::string bytes = mark + "[あ]\r\nｋ=1\r\n[Ｆｕｌｌ]\r\n速度=2\r\n";
        ProfileDocument doc = ProfileDocument::parse(bytes);
        EXPECT_EQ(doc.get("あ", "ｋ"), "1");
        EXPECT_EQ(doc.get("Ｆｕｌｌ", "速度"), "2");
        EXPECT_EQ(doc.section_names(), (std::vector<std::string>{"あ", "Ｆｕｌｌ"}));
        EXPECT_EQ(doc.bytes(), bytes);
        // UTF-8 holds what code page 932 cannot.
        EXPECT_TRUE(doc.set("あ", "顔", "\xF0\x9F\x98\x80"));
        EXPECT_EQ(doc.get_text("あ", "顔"), "\xF0\x9F\x98\x80");
        EXPECT_EQ(doc.bytes(), mark + "[あ]\r\nｋ=1\r\n顔=\xF0\x9F\x98\x80\r\n[Ｆｕｌｌ]\r\n速度=2\r\n");
        EXPECT_FALSE(doc.set("あ", "k", "\xFF"));  // not UTF-8
    }
    // A code page 932 file stays one, and refuses what it cannot hold.
    ProfileDocument cp932 = ProfileDocument::parse("[\x82\xA0]\r\nk=1\r\n");
    EXPECT_EQ(cp932.get("あ", "k"), "1");
    EXPECT_FALSE(cp932.set("あ", "k", "\xF0\x9F\x98\x80"));
    EXPECT_TRUE(cp932.set("あ", "k", "い"));
    EXPECT_EQ(cp932.bytes(), "[\x82\xA0]\r\nk=\x82\xA2\r\n");
}

// Lookups come from an index; every way of changing the document must
// leave it telling the truth.
TEST(ProfileDocument, LookupsStayRightAfterEveryKindOfChange) {
    ProfileDocument doc = ProfileDocument::parse("[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n[A]\r\nk=dup\r\n");
    ASSERT_EQ(doc.get("b", "k"), "2");   // builds the index
    ASSERT_TRUE(doc.set("a", "new", "3"));  // inserted before the blank line: lines shift
    EXPECT_EQ(doc.get("a", "new"), "3");
    EXPECT_EQ(doc.get("b", "k"), "2");
    EXPECT_EQ(doc.get("a", "k"), "1");
    ASSERT_TRUE(doc.set("c", "x", "4"));  // a new section at the end
    ASSERT_TRUE(doc.set("c", "y", "5"));  // a key added to it
    EXPECT_EQ(doc.get("c", "x"), "4");
    EXPECT_EQ(doc.get("c", "y"), "5");
    ASSERT_TRUE(doc.set("c", "x", "6"));  // a value changed in place
    EXPECT_EQ(doc.get("c", "x"), "6");
    ASSERT_TRUE(doc.remove_section("a"));  // the first [a]; the later [A] now counts
    EXPECT_EQ(doc.get("a", "k"), "dup");
    EXPECT_EQ(doc.get("c", "y"), "5");
    ASSERT_TRUE(doc.remove_key("c", "x"));
    EXPECT_EQ(doc.get("c", "x"), std::nullopt);
    EXPECT_EQ(doc.get("c", "y"), "5");
    ASSERT_TRUE(doc.set("c", "x", "7"));
    const ProfileDocument copy = doc;  // a copy answers the same
    EXPECT_EQ(copy.get("c", "x"), "7");
    EXPECT_EQ(ProfileDocument::parse(doc.bytes()).bytes(), doc.bytes());
    EXPECT_EQ(doc.bytes(), "[b]\r\nk=2\r\n[A]\r\nk=dup\r\n[c]\r\ny=5\r\nx=7\r\n");
}

TEST(ProfileDocument, RewritesUnchangedFilesByteForByte) {
    EXPECT_EQ(ProfileDocument::parse(sample).bytes(), sample);
    // Lines that mean nothing or cannot be decoded, any line end and a
    // missing last one all stay as they are.
    const std::string odd = "junk \x81\xFF\xFE\n[unclosed\r=novalue\r\n\n  [a]  trailing\rk = v \t\nlast";
    EXPECT_EQ(ProfileDocument::parse(odd).bytes(), odd);
    EXPECT_EQ(ProfileDocument::parse("").bytes(), "");
}

// LF, CR LF and a CR alone each end a line; a save changes only the lines
// it edits, and what it adds or changes ends with CR LF.
TEST(ProfileDocument, ReadsEveryLineEndAndKeepsTheOnesItDidNotEdit) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // after d.set("a", "k", "2") and d.set("c", "n", "3")
    };
    const Case cases[] = {
        {"CR alone", "[a]\rk=1\rx=0\r[b]\ry=1\r", "[a]\rk=2\r\nx=0\r[b]\ry=1\r[c]\r\nn=3\r\n"},
        {"LF", "[a]\nk=1\nx=0\n[b]\ny=1\n", "[a]\nk=2\r\nx=0\n[b]\ny=1\n[c]\r\nn=3\r\n"},
        {"mixed, the last line without one", "[a]\r\nk=1\rx=0\n[b]\ry=1",
         "[a]\r\nk=2\r\nx=0\n[b]\ry=1\r\n[c]\r\nn=3\r\n"},
        {"a new key after a line without a line end", "[a]\rk=1\rx=0", "[a]\rk=2\r\nx=0\r\n[c]\r\nn=3\r\n"},
        {"a UTF-8 mark before a body that is not UTF-8", "\xEF\xBB\xBF[a]\nk=1\n\x81\xFF\nx=0\n",
         "\xEF\xBB\xBF[a]\nk=2\r\n\x81\xFF\nx=0\n[c]\r\nn=3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileDocument d = ProfileDocument::parse(c.before);
        EXPECT_EQ(d.get("a", "x"), "0");
        EXPECT_EQ(d.key_names("a"), (std::vector<std::string>{"k", "x"}));
        ASSERT_TRUE(d.set("a", "k", "2"));
        ASSERT_TRUE(d.set("c", "n", "3"));
        EXPECT_EQ(d.bytes(), c.after);
        EXPECT_EQ(ProfileDocument::parse(d.bytes()).get("c", "n"), "3");
    }
    // The same in UTF-16: a CR alone ends a line there too.
    const std::string utf16 = std::string("\xFF\xFE[\0a\0]\0\r\0k\0=\0\x31\0\r\0", 18);
    EXPECT_EQ(ProfileDocument::parse(utf16).get("a", "k"), "1");
    EXPECT_EQ(ProfileDocument::parse(utf16).bytes(), utf16);
}

TEST(ProfileDocument, WritesWhereTheStoreAlwaysHas) {
    struct Case {
        const char* name;
        std::string before;
        void (*edit)(ProfileDocument&);
        std::string after;
    };
    const Case cases[] = {
        {"new key after the last line of its section, before blank lines",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n",
         [](ProfileDocument& d) { EXPECT_TRUE(d.set("A", "z", "3")); },
         "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
        {"new section at the end of the file",
         "[a]\r\nx=1\r\n",
         [](ProfileDocument& d) { EXPECT_TRUE(d.set(" c ", " k ", "  v  ")); },
         "[a]\r\nx=1\r\n[c]\r\nk=v\r\n"},
        {"new section in an empty file", "",
         [](ProfileDocument& d) { EXPECT_TRUE(d.set("PRESET", "INDEX", "0")); },
         "[PRESET]\r\nINDEX=0\r\n"},
        {"existing key replaced where it stands, spelled as in the file",
         "[a]\r\n  X  = 1  \r\ny=2\r\n",
         [](ProfileDocument& d) { EXPECT_TRUE(d.set("a", "x", " 2 ")); },
         "[a]\r\nX=2\r\ny=2\r\n"},
        {"first of duplicate keys and sections written",
         "[a]\r\nd=1\r\nd=2\r\n[A]\r\nd=3\r\n",
         [](ProfileDocument& d) {
             EXPECT_TRUE(d.set("a", "d", "9"));
             EXPECT_TRUE(d.set("a", "e", "8"));
         },
         "[a]\r\nd=9\r\nd=2\r\ne=8\r\n[A]\r\nd=3\r\n"},
        {"empty value kept as a key",
         "[a]\r\nx=1\r\n",
         [](ProfileDocument& d) {
             EXPECT_TRUE(d.set("a", "x", ""));
             EXPECT_EQ(d.get("a", "x"), "");
         },
         "[a]\r\nx=\r\n"},
        {"remove the first matching key only",
         "[a]\r\nd=1\r\nk=2\r\nd=3\r\n",
         [](ProfileDocument& d) {
             EXPECT_TRUE(d.remove_key("A", "D"));
             EXPECT_FALSE(d.remove_key("a", "missing"));
             EXPECT_FALSE(d.remove_key("missing", "d"));
         },
         "[a]\r\nk=2\r\nd=3\r\n"},
        {"remove the first matching section with all its lines",
         "x=0\r\n[a]\r\nk=1\r\njunk\r\n\r\n[b]\r\nk=2\r\n[A]\r\nk=3\r\n",
         [](ProfileDocument& d) {
             EXPECT_TRUE(d.remove_section(" A "));
             EXPECT_FALSE(d.remove_section("missing"));
         },
         "x=0\r\n[b]\r\nk=2\r\n[A]\r\nk=3\r\n"},
        {"a key before any section is not the section's key",
         "orphan=1\r\n[a]\r\n",
         [](ProfileDocument& d) { EXPECT_TRUE(d.set("a", "orphan", "2")); },
         "orphan=1\r\n[a]\r\norphan=2\r\n"},
        {"a section that cannot be decoded still ends the one before",
         "[a]\r\nk=1\r\n[\x81\xFF]\r\nm=2\r\n",
         [](ProfileDocument& d) {
             EXPECT_EQ(d.get("a", "m"), std::nullopt);
             EXPECT_TRUE(d.set("a", "m", "3"));
         },
         "[a]\r\nk=1\r\nm=3\r\n[\x81\xFF]\r\nm=2\r\n"},
        {"text is stored in CP932",
         "",
         [](ProfileDocument& d) { EXPECT_TRUE(d.set("RayStyle", "速度", "端")); },
         "[RayStyle]\r\n\x91\xAC\x93\x78=\x92\x5B\r\n"},
        {"refused texts change nothing",
         "[a]\r\nk=1\r\n",
         [](ProfileDocument& d) {
             EXPECT_FALSE(d.set("a", "x=y", "1"));
             EXPECT_FALSE(d.set("a", "[x", "1"));
             EXPECT_FALSE(d.set("a", "k", "two\r\nlines"));
             EXPECT_FALSE(d.set("a\nb", "k", "1"));
             EXPECT_FALSE(d.set("a", " ", "1"));
             EXPECT_FALSE(d.set("", "k", "1"));
             EXPECT_FALSE(d.set("a", "k", std::string("nul\0", 4)));
             EXPECT_FALSE(d.set("a", "k", "\xF0\x9F\x98\x80"));
             EXPECT_FALSE(d.set("\xF0\x9F\x98\x80", "k", "1"));
         },
         "[a]\r\nk=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = ProfileDocument::parse(c.before);
        c.edit(doc);
        EXPECT_EQ(doc.bytes(), c.after);
        // What was written reads back the same after a round trip.
        EXPECT_EQ(ProfileDocument::parse(doc.bytes()).bytes(), c.after);
    }
}

}  // namespace
}  // namespace mokemoke
