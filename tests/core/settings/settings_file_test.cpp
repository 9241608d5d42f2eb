#include "core/settings/settings_file.h"
#include "core/settings/settings_location.h"
#include "core/files/config_folder.h"
#include "core/files/program_path.h"

#include <variant>

#include <gtest/gtest.h>

#include "core/settings/text_encoding.h"
#include "core/files/utf8_path.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

// The file of a first run, byte for byte: Shift-JIS, CR LF.
const std::string first_run_file =
    "[PRESET]\r\n"  // [PRESET]
    "INDEX=0\r\n"  // INDEX=0
    "[RayStyle]\r\n"  // [RayStyle]
    "\x91\xAC\x93x=192\r\n"  // 速度=192
    "\x92\xB7\x82\xB3=512\r\n"  // 長さ=512
    "\x8F\xC1\x82\xB5=1\r\n"  // 消し=1
    "\x95\x9D=12\r\n"  // 幅=12
    "\x8Ap\x95\xCF\x97\xA6=.9\r\n"  // 角変率=.9
    "\x82\xAE\x82\xE9=0\r\n"  // ぐる=0
    "\x95\xCF\x97\xCA=50\r\n"  // 変量=50
    "\x8D\xC5\x8Ap\x95\xCF=.12\r\n"  // 最角変=.12
    "\x83y\x83\x93=13\r\n"  // ペン=13
    "\x92[=0\r\n"  // 端=0
    "\x90\x46=0\r\n"  // 色=0
    "\x92W\x82\xB3=72\r\n"  // 淡さ=72
    "\x93\xF8\x91\xAC=16\r\n"  // 虹速=16
    "\x90\x46\x92x=0\r\n"  // 色遅=0
    "\x90\x46\x97\x90=1\r\n"  // 色乱=1
    "\x82\xAB\x82\xD1=0\r\n"  // きび=0
    "\x91\xBE\x95\xCF\x97\xA6=0\r\n"  // 太変率=0
    "\x91\xBE\x95\xCF\x97\xCA=100\r\n"  // 太変量=100
    "\x91\xBE\x95\xCF\x8D\xC5=.5\r\n"  // 太変最=.5
    "\x91\xAC\x95\xCF\x97\xA6=0\r\n"  // 速変率=0
    "\x91\xAC\x95\xCF\x97\xCA=100\r\n"  // 速変量=100
    "\x91\xAC\x95\xCF\x8D\xC5=.3\r\n"  // 速変最=.3
    "\x8E\xC0\x8Ds\x91\xAC\x93x=32\r\n"  // 実行速度=32
    "\x82\xC2\x82\xC8\x82\xAC\x95\xFB=0\r\n"  // つなぎ方=0
    "\x8F\x89\x82\xDF\x82\xCC\x90\x46=0\r\n"  // 初めの色=0
    "\x83|\x83\x43\x83\x93\x83^\x8F\xC1\x8B\x8E=0\r\n"  // ポインタ消去=0
    "\x8A\xB4\x93x=0\r\n"  // 感度=0
    "\x8BN\x93\xAE=0\r\n"  // 起動=0
    "\x83V\x83\x83\x83\x62\x83t\x83\x8B\x95\xDB\x91\xB6=0\r\n"  // シャッフル保存=0
    "\x91\xCE\x8F\xCC\x81\x45\x8C\xB3=1\r\n"  // 対称・元=1
    "\x91\xCE\x8F\xCC\x81\x45Y=0\r\n"  // 対称・Y=0
    "\x91\xCE\x8F\xCC\x81\x45X=0\r\n"  // 対称・X=0
    "\x91\xCE\x8F\xCC\x81\x45\x8C\xB4=0\r\n"  // 対称・原=0
    "\x91\xBE\x95\xCF\x8D\xC5\x91\xE5=12\r\n"  // 太変最大=12
    "\x91\xAC\x95\xCF\x8D\xC5\x91\xE5=192\r\n"  // 速変最大=192
    "\x91\xBE\x95\xCF\x8D\xC5\x8F\xAC=12\r\n"  // 太変最小=12
    "\x91\xAC\x95\xCF\x8D\xC5\x8F\xAC=192\r\n"  // 速変最小=192
    "\x8F\x64\x97\xCD=0\r\n"  // 重力=0
    ;

// A record in which every field differs from its default, so that a load
// which misses a field shows.
RayStyle scrambled() {
    RayStyle style;
    for (const ParameterInfo& info : parameter_table)
        std::visit([&](auto member) { style.*member = static_cast<std::remove_reference_t<decltype(style.*member)>>(4321); },
                   info.field);
    return style;
}

class SettingsFileTest : public ::testing::Test {
protected:
    TempFolder dir;
    fs::path path = dir / utf8_path("もけもけ光線.ini");
    SettingsFile file{path};
};

TEST_F(SettingsFileTest, FirstRunWritesTheListingAndLoadsBackTheDefaults) {
    EXPECT_TRUE(file.initialise(RayStyle{}));
    EXPECT_EQ(read_bytes(path), first_run_file);

    RayStyle loaded = scrambled();
    file.load_style(loaded, "RayStyle");
    EXPECT_EQ(loaded, RayStyle{});

    // A second start finds "速度" and writes nothing.
    RayStyle other;
    other.speed = 1;
    EXPECT_TRUE(file.initialise(other));
    EXPECT_EQ(read_bytes(path), first_run_file);
}

// A damaged or hand-edited "速度" makes the start a first run; it fills in
// what is missing and keeps the preset list and the other settings, which
// used to be lost: "INDEX" went back to 0 and every key to its default.
TEST_F(SettingsFileTest, FirstRunWithoutSpeedKeepsThePresetsAndTheOtherSettings) {
    const std::string presets = "[PRESET]\r\nINDEX=2\r\n0=calm\r\n1=thin\r\n";
    const std::string calm = "[calm]\r\n\x91\xAC\x93\x78=5\r\n";
    const struct {
        const char* name;
        std::string before;
    } cases[] = {
        {"blank speed", presets + "[RayStyle]\r\n\x92\xB7\x82\xB3=7\r\n\x91\xAC\x93\x78=  \r\n" + calm},
        {"no speed", presets + "[RayStyle]\r\n\x92\xB7\x82\xB3=7\r\n" + calm},
        {"damaged section name", presets + "[RayStyle\r\n\x92\xB7\x82\xB3=7\r\n" + calm},
        // Read as one line, it once got a second preset list, INDEX=0.
        {"CR-only line ends", "[PRESET]\rINDEX=2\r0=calm\r1=thin\r[RayStyle]\r\x92\xB7\x82\xB3=7\r[calm]\r\x91\xAC\x93\x78=5\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(path, c.before);
        EXPECT_TRUE(file.initialise(RayStyle{}));
        EXPECT_EQ(file.read_setting("PRESET", "INDEX"), "2");
        EXPECT_EQ(file.read_setting("PRESET", "1"), "thin");
        EXPECT_EQ(file.read_setting("calm", "速度"), "5");
        const std::string written = read_bytes(path);
        EXPECT_EQ(written.find("[PRESET]"), written.rfind("[PRESET]")) << "one preset list";
        RayStyle loaded = scrambled();
        file.load_style(loaded, "RayStyle");
        RayStyle expected;
        if (c.name != std::string("damaged section name")) expected.trail_length = 7;  // 長さ kept
        EXPECT_EQ(loaded, expected);
        // The next start is no first run.
        const std::string after = read_bytes(path);
        EXPECT_TRUE(file.initialise(scrambled()));
        EXPECT_EQ(read_bytes(path), after);
    }
    // Without a listing at all, "INDEX" is made as on any first run.
    write_bytes(path, "[RayStyle]\r\n\x92\xB7\x82\xB3=7\r\n");
    EXPECT_TRUE(file.initialise(RayStyle{}));
    EXPECT_EQ(file.read_setting("PRESET", "INDEX"), "0");
}

TEST_F(SettingsFileTest, InitialiseAndLoadIsTheFirstRunThenTheLoad) {
    RayStyle style;
    TickRateSetting pace{1.0, "junk"};
    EXPECT_EQ(file.initialise_and_load(style, &pace), std::nullopt);
    EXPECT_EQ(read_bytes(path), first_run_file) << "no pace written";
    EXPECT_EQ(style, RayStyle{});
    EXPECT_EQ(pace.ticks_per_second, 64.0);
    EXPECT_EQ(pace.unusable, std::nullopt);

    write_bytes(path, "[RayStyle]\r\n\x91\xAC\x93\x78=100\r\n");  // 速度=100: initialised
    EXPECT_EQ(file.initialise_and_load(style), std::nullopt);
    EXPECT_EQ(style.speed, 100.0f);
    EXPECT_EQ(read_bytes(path), "[RayStyle]\r\n\x91\xAC\x93\x78=100\r\n");

    fs::remove(path);
    fs::create_directory(path);
    style = RayStyle{};
    EXPECT_TRUE(file.initialise_and_load(style).has_value());
    EXPECT_EQ(style, RayStyle{});
}

TEST_F(SettingsFileTest, FirstRunLeavesAFileWithSpeedAlone) {
    const std::string bytes = "[RayStyle]\n\x91\xAC\x93\x78=100\n";
    write_bytes(path, bytes);
    EXPECT_TRUE(file.initialise(RayStyle{}));
    EXPECT_EQ(read_bytes(path), bytes);
    EXPECT_EQ(file.read_setting("RayStyle", "長さ"), "");
    RayStyle loaded;
    file.load_style(loaded, "RayStyle");
    RayStyle expected;
    expected.speed = 100;
    EXPECT_EQ(loaded, expected);
}

TEST(SettingsFile, UnwritablePlaceGivesFalseAndDefaultsStay) {
    TempFolder dir;
    write_bytes(dir / "file", "x");
    SettingsFile file(dir / "file" / utf8_path("もけもけ光線.ini"));
    EXPECT_FALSE(file.initialise(RayStyle{}));
    EXPECT_FALSE(file.write_setting("PRESET", "INDEX", "0"));
    EXPECT_EQ(file.read_setting("RayStyle", "速度"), "");
    RayStyle loaded;
    file.load_style(loaded, "RayStyle");
    EXPECT_EQ(loaded, RayStyle{});
}

TEST(SettingsFile, AFileThatExistsButCannotBeReadIsNeverWritten) {
    TempFolder dir;
    fs::create_directory(dir / "folder.ini");
    SettingsFile file(dir / "folder.ini");
    const auto why = file.unreadable_reason();
    ASSERT_TRUE(why.has_value());
    EXPECT_FALSE(why->empty());
    EXPECT_FALSE(file.initialise(RayStyle{}));
    EXPECT_FALSE(file.write_setting("PRESET", "INDEX", "1"));
    EXPECT_FALSE(file.save_style(RayStyle{}, "RayStyle"));
    EXPECT_EQ(file.read_setting("RayStyle", "速度"), "");
    EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));
    EXPECT_TRUE(fs::is_empty(dir / "folder.ini"));

    write_bytes(dir / "plain.ini", "[a]\r\n");
    EXPECT_FALSE(SettingsFile(dir / "plain.ini").unreadable_reason().has_value());
    EXPECT_FALSE(SettingsFile(dir / "missing.ini").unreadable_reason().has_value());
}

TEST_F(SettingsFileTest, SaveStyleWritesInPlaceAndKeepsOtherKeys) {
    write_bytes(path, "[RayStyle]\r\nextra=1\r\n\x91\xAC\x93\x78=1\r\n[other]\r\nk=v\r\n");
    RayStyle style;
    style.speed = 20.2f;
    style.turn_chance = 0.07f;
    style.pen_width = -3;
    style.speed_change_max = -0.5f;
    EXPECT_TRUE(file.save_style(style, "RayStyle"));

    const auto doc = ProfileDocument::parse(read_bytes(path));
    std::vector<std::string> expected_keys{"extra"};
    for (const auto key : parameter_keys) expected_keys.emplace_back(key);
    EXPECT_EQ(doc.key_names("RayStyle"), expected_keys);
    EXPECT_EQ(doc.get("other", "k"), "v");
    EXPECT_EQ(file.read_setting("RayStyle", "速度"), "20.2");
    EXPECT_EQ(file.read_setting("RayStyle", "角変率"), ".07");
    EXPECT_EQ(file.read_setting("RayStyle", "幅"), "-3");
    EXPECT_EQ(file.read_setting("RayStyle", "速変最"), "-.5");

    RayStyle loaded = scrambled();
    file.load_style(loaded, "raystyle");
    EXPECT_EQ(loaded, style);

    // A preset under a Japanese name is a section of its own at the end.
    EXPECT_TRUE(file.save_style(RayStyle{}, "ゆったり"));
    EXPECT_EQ(ProfileDocument::parse(read_bytes(path)).section_names(),
              (std::vector<std::string>{"RayStyle", "other", "ゆったり"}));
    EXPECT_FALSE(file.save_style(RayStyle{}, "\xF0\x9F\x98\x80"));  // not encodable: nothing written
    EXPECT_EQ(ProfileDocument::parse(read_bytes(path)).section_names().size(), 3u);
}

TEST_F(SettingsFileTest, WriteSettingRemovesSectionsAndKeysAndKeepsEmptyValues) {
    ASSERT_TRUE(file.write_setting("PRESET", "INDEX", "2"));
    ASSERT_TRUE(file.write_setting("PRESET", "0", "calm"));
    ASSERT_TRUE(file.write_setting("PRESET", "1", "thin"));
    ASSERT_TRUE(file.write_setting("calm", "速度", "5"));
    ASSERT_TRUE(file.write_setting("calm", "長さ", "6"));
    ASSERT_TRUE(file.write_setting("thin", "幅", "1"));

    EXPECT_TRUE(file.write_setting("CALM", std::nullopt, "ignored"));
    EXPECT_TRUE(file.write_setting("PRESET", " 1", std::nullopt));
    EXPECT_TRUE(file.write_setting("PRESET", "INDEX", ""));
    EXPECT_EQ(read_bytes(path), "[PRESET]\r\nINDEX=\r\n0=calm\r\n[thin]\r\n\x95\x9D=1\r\n");
    EXPECT_EQ(file.read_setting("PRESET", "INDEX"), "");
    EXPECT_EQ(file.read_setting("calm", "速度"), "");

    // Removing what is not there succeeds and touches nothing.
    EXPECT_TRUE(file.write_setting("missing", std::nullopt, std::nullopt));
    EXPECT_TRUE(file.write_setting("PRESET", "7", std::nullopt));
    SettingsFile absent(dir / "absent.ini");
    EXPECT_TRUE(absent.write_setting("PRESET", std::nullopt, std::nullopt));
    EXPECT_FALSE(fs::exists(dir / "absent.ini"));

    EXPECT_FALSE(file.write_setting("PRESET", "0", "\xF0\x9F\x98\x80"));
    EXPECT_EQ(file.read_setting("PRESET", "0"), "calm");
}

TEST_F(SettingsFileTest, ReadSettingCutsAfter63BytesWithoutSplittingACharacter) {
    const std::string a61(61, 'a'), a62(62, 'a'), a63(63, 'a');
    struct Case {
        std::string stored;  // CP932 bytes
        std::string read;    // UTF-8
    };
    const Case cases[] = {
        {a63, a63},
        {a63 + "b", a63},
        {"  " + a63 + "b  ", a63},               // blanks are not part of the value
        {a61 + "\x82\xA0", a61 + "あ"},          // the double-byte character ends at byte 63
        {a62 + "\x82\xA0", a62},                 // it would be split: dropped whole
        {a62 + "\x82\xA0" + "zz", a62},
        {std::string("ab\0cd", 5), "ab"},        // stops at a NUL
        {"\x91\xAC\xFF", "速\xEF\xBF\xBD"},       // an undecodable byte shows as U+FFFD
    };
    for (const Case& c : cases) {
        write_bytes(path, "[s]\r\nk=" + c.stored + "\r\n");
        EXPECT_EQ(file.read_setting("s", "k"), c.read) << c.stored;
    }
}

TEST_F(SettingsFileTest, LoadStyleKeepsTheFieldForTextsItCannotUse) {
    // Keys in file order 0.. : 速度 長さ 消し 幅 角変率 ぐる 変量 最角変 ペン 端 色 淡さ
    write_bytes(path,
                "[RayStyle]\r\n"
                "\x91\xAC\x93\x78=\r\n"                 // 速度: empty
                "\x92\xB7\x82\xB3=abc\r\n"              // 長さ: not a number
                "\x8F\xC1\x82\xB5=13.5\r\n"             // 消し: ties to even
                "\x95\x9D=2147483648\r\n"               // 幅: beyond 32 bits
                "\x8Ap\x95\xCF\x97\xA6=1e39\r\n"        // 角変率: beyond single precision
                "\x82\xAE\x82\xE9= 12.5 \r\n"           // ぐる
                "\x95\xCF\x97\xCA=7e-50\r\n"            // 変量: underflows to zero
                "\x8D\xC5\x8Ap\x95\xCF=nan\r\n"         // 最角変
                "\x83y\x83\x93=0x10\r\n"                // ペン
                "\x92[=-4\r\n"                          // 端
                "\x90\x46=" + std::string(70, '0') + "9\r\n"  // 色: cut to 63 zeros
                "\x92W\x82\xB3=.5\r\n");                // 淡さ
    RayStyle style = scrambled();
    RayStyle expected = style;
    expected.leave_painted = 14;
    expected.keep_spinning = 12;
    expected.turn_divisor = 0.0f;
    expected.edge_mode = -4;
    expected.color_scheme = 0;
    expected.pastel = 0.5f;
    file.load_style(style, "RayStyle");
    EXPECT_EQ(style, expected);
}

std::string utf16(const std::string& utf8, bool big_endian) {
    return std::string(big_endian ? "\xFE\xFF" : "\xFF\xFE") + utf8_to_utf16(utf8, big_endian).value();
}

// What Windows' own profile functions read and write when a file starts with
// a UTF-16 mark: it used to be read as code page 932, found empty, and given
// a first run whose CR LF and Shift-JIS keys went in among its bytes.
TEST_F(SettingsFileTest, AFileInUtf16IsReadAndWrittenInUtf16ByItsMark) {
    const std::string text = "[PRESET]\r\nINDEX=1\r\n0=ゆったり\r\n[RayStyle]\r\n速度=50\r\n[ゆったり]\r\n速度=96\r\n";
    for (const bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
        write_bytes(path, utf16(text, big_endian));
        EXPECT_TRUE(file.initialise(RayStyle{}));
        EXPECT_EQ(read_bytes(path), utf16(text, big_endian)) << "a first run over the user's settings";
        EXPECT_EQ(file.read_setting("PRESET", "0"), "ゆったり");
        RayStyle loaded;
        ASSERT_TRUE(load_preset(file, loaded, "ゆったり"));
        EXPECT_EQ(loaded.speed, 96.0f);

        RayStyle saved;
        saved.trail_length = 7;
        ASSERT_TRUE(file.save_style(saved, "RayStyle"));
        ASSERT_TRUE(file.write_setting("PRESET", "1", "細い"));
        const std::string after = read_bytes(path);
        EXPECT_EQ(detect_encoding(after), big_endian ? TextEncoding::utf16be : TextEncoding::utf16le);
        const auto decoded = utf16_to_utf8(std::string_view(after).substr(2), big_endian);
        ASSERT_TRUE(decoded.has_value()) << "not UTF-16 any more";
        EXPECT_TRUE(decoded->starts_with("[PRESET]\r\nINDEX=1\r\n0=ゆったり\r\n1=細い\r\n[RayStyle]\r\n速度=192\r\n長さ=7\r\n"))
            << *decoded;
        EXPECT_NE(decoded->find("[ゆったり]\r\n速度=96\r\n"), std::string::npos) << *decoded;
    }
}

// Bytes that are not UTF-16 after the mark could not be written back as they
// were: such a file is read, and never written.
TEST_F(SettingsFileTest, AFileWithAUtf16MarkThatIsNotUtf16IsReadButNeverWritten) {
    const std::string text = utf16("[RayStyle]\r\n長さ=7\r\nk=", false);
    const std::string lone_surrogate = std::string("\x3D\xD8", 2) + utf16("\r\n", false).substr(2);
    for (const std::string& broken : {text + lone_surrogate + "x", text + lone_surrogate, text + "x"}) {
        write_bytes(path, broken);
        EXPECT_FALSE(file.write_setting("RayStyle", "長さ", "8"));
        EXPECT_EQ(file.write_error(),
                  "its text after the UTF-16 mark is not whole UTF-16 (an odd byte or a lone surrogate), so it is "
                  "left as it is");
        EXPECT_EQ(read_bytes(path), broken);
    }
    const std::string broken = text + lone_surrogate + "x";  // a lone surrogate, an odd last byte
    write_bytes(path, broken);
    EXPECT_EQ(file.read_setting("RayStyle", "長さ"), "7");
    EXPECT_FALSE(file.initialise(RayStyle{}));
    EXPECT_FALSE(file.write_setting("RayStyle", "長さ", "8"));
    EXPECT_FALSE(file.save_style(RayStyle{}, "RayStyle"));
    EXPECT_EQ(read_bytes(path), broken);
    RayStyle style;
    EXPECT_EQ(file.initialise_and_load(style), std::nullopt);
    EXPECT_EQ(style.trail_length, 7);
    EXPECT_EQ(read_bytes(path), broken);
}

// The file a Linux editor leaves after converting it to UTF-8 and setting
// 速度=50: every key must still be found, and nothing rewritten in the
// other encoding.
TEST_F(SettingsFileTest, AFileInUtf8IsReadAndWrittenInUtf8) {
    const std::string utf8 =
        "[PRESET]\r\nINDEX=1\r\n0=ゆったり\r\n[RayStyle]\r\n速度=50\r\n長さ=7\r\n[ゆったり]\r\n速度=96\r\n";
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        write_bytes(path, mark + utf8);
        EXPECT_TRUE(file.initialise(RayStyle{}));
        EXPECT_EQ(read_bytes(path), mark + utf8) << "a first run over the user's settings";

        RayStyle loaded;
        file.load_style(loaded, "RayStyle");
        EXPECT_EQ(loaded.speed, 50.0f);
        EXPECT_EQ(loaded.trail_length, 7);
        EXPECT_EQ(file.read_setting("PRESET", "0"), "ゆったり");
        file.load_style(loaded, "ゆったり");
        EXPECT_EQ(loaded.speed, 96.0f);

        RayStyle saved;
        saved.pen_width = 3;
        ASSERT_TRUE(file.save_style(saved, "RayStyle"));
        ASSERT_TRUE(file.write_setting("新しい", "幅", "5"));
        const std::string after = read_bytes(path);
        EXPECT_EQ(after.substr(0, mark.size()), mark);
        EXPECT_EQ(detect_encoding(after), mark.empty() ? TextEncoding::utf8 : TextEncoding::utf8_with_bom);
        EXPECT_NE(after.find("\r\n幅=3\r\n"), std::string::npos);
        EXPECT_NE(after.find("[新しい]\r\n幅=5\r\n"), std::string::npos);
        EXPECT_EQ(after.find("\x95\x9D"), std::string::npos) << "幅 in code page 932";
        EXPECT_EQ(file.read_setting("RayStyle", "速度"), "192");
    }
}

TEST_F(SettingsFileTest, AWriteThatWouldMakeTheFileReadAsUtf8IsRefused) {
    // Code page 932 because of あ (82 A0); ﾃｩ (C3 A9) alone would pass for
    // UTF-8 "é", so replacing あ would change what the rest of it says.
    const std::string bytes = "[s]\r\nk=\x82\xA0\r\nn=\xC3\xA9\r\n";
    write_bytes(path, bytes);
    EXPECT_EQ(file.read_setting("s", "n"), "ﾃｩ");
    EXPECT_FALSE(file.write_setting("s", "k", "x"));
    EXPECT_FALSE(file.write_setting("s", "k", std::nullopt));
    EXPECT_EQ(read_bytes(path), bytes);
    EXPECT_TRUE(file.write_setting("s", "k", "い"));  // still code page 932
    EXPECT_EQ(file.read_setting("s", "n"), "ﾃｩ");
}

TEST_F(SettingsFileTest, TheCutCountsCodePage932BytesInEitherEncoding) {
    // 40 あ are 80 bytes in code page 932 and 120 in UTF-8: both read 31.
    std::string long_utf8, long_cp932;
    for (int i = 0; i < 40; ++i) {
        long_utf8 += "あ";
        long_cp932 += "\x82\xA0";
    }
    std::string expected;
    for (int i = 0; i < 31; ++i) expected += "あ";
    write_bytes(path, "[s]\r\nk=" + long_cp932 + "\r\n");
    EXPECT_EQ(file.read_setting("s", "k"), expected);
    write_bytes(path, "[s]\r\nk=" + long_utf8 + "\r\n");
    EXPECT_EQ(file.read_setting("s", "k"), expected);
    write_bytes(path, "[s]\r\nk=a" + long_utf8 + "\r\n");
    EXPECT_EQ(file.read_setting("s", "k"), "a" + expected);
    write_bytes(path, "[s]\r\nk=" + std::string(62, 'a') + "あ\r\n");
    EXPECT_EQ(file.read_setting("s", "k"), std::string(62, 'a'));
}

// This test program's own answer: beside it in a folder of the user's,
// the user's own file when the build lies in one of root's.
TEST(SettingsPath, IsBesideAPortableProgramElseTheUsersOwn) {
    const fs::path path = settings_path();
    EXPECT_EQ(path.filename(), utf8_path("もけもけ光線.ini"));
    EXPECT_TRUE(path.is_absolute());
    const auto program = program_folder();
    ASSERT_TRUE(program.has_value());
    if (is_system_folder(*program)) {
        EXPECT_EQ(path, *user_config_folder() / "mokemoke" / utf8_path("もけもけ光線.ini"));
    } else {
        EXPECT_TRUE(fs::exists(path.parent_path() / "settings_tests") ||
                    fs::exists(path.parent_path() / "settings_tests.exe"));
    }
}

}  // namespace
}  // namespace mokemoke
