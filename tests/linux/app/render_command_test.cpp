// Runs the built program's headless render as a user would, and checks what
// it leaves behind: the picture, the trace, the exit status and the message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>

#include <algorithm>
#include <map>
#include <variant>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <webp/demux.h>

#include "core/options/render_options.h"
#include "core/settings/number_text.h"
#include "core/settings/ray_style.h"
#include "settings_kinds.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string error;
};

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');) out.push_back(cell);
    return out;
}

class RenderCommand : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mm-render-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `prefix` is shell text run first in the same shell, e.g. a ulimit.
    Result run(const std::vector<std::string>& args, const std::string& program = MM_PROGRAM,
               const std::string& prefix = "") {
        std::string cmd = prefix + quoted(program);
        for (const auto& a : args) cmd += " " + quoted(a);
        const fs::path err = dir / "stderr.txt";
        cmd += " 2>" + quoted(err.string()) + " >/dev/null";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(err)};
    }
    fs::path file(const std::string& name) const { return dir / name; }

    // `args` refused in one line with status 2, none of `not_made` written.
    void expect_refused(const std::vector<std::string>& args, const std::vector<fs::path>& not_made) {
        const Result r = run(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(std::count(r.error.begin(), r.error.end(), '\n'), 1) << shown << r.error;
        for (const fs::path& path : not_made) EXPECT_FALSE(fs::exists(path)) << shown << path;
    }
};

TEST_F(RenderCommand, SameSeedSamePictureAndTraceOtherSeedOther) {
    const std::vector<std::string> common{"--size", "320x200", "--ticks", "40"};
    auto render = [&](const std::string& name, const std::string& seed) {
        auto args = common;
        args.insert(args.end(), {"--render", file(name + ".png").string(), "--seed", seed, "--trace",
                                 file(name + ".csv").string(), "--set", "edge_mode=1"});
        return run(args);
    };
    ASSERT_EQ(render("a", "7").status, 0);
    ASSERT_EQ(render("b", "7").status, 0);
    ASSERT_EQ(render("c", "8").status, 0);
    EXPECT_EQ(slurp(file("a.png")), slurp(file("b.png")));
    EXPECT_EQ(slurp(file("a.csv")), slurp(file("b.csv")));
    EXPECT_NE(slurp(file("a.csv")), slurp(file("c.csv")));

    QImage picture(QString::fromStdString(file("a.png").string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 320);
    EXPECT_EQ(picture.height(), 200);
}

TEST_F(RenderCommand, TraceHasOneLinePerStepAfterTheStep) {
    ASSERT_EQ(run({"--render", file("t.png").string(), "--size", "200x100", "--ticks", "3", "--seed",
                   "1", "--set", "steps_per_tick=5", "--set", "pen_width=3", "--trace",
                   file("t.csv").string()})
                  .status,
              0);
    std::ifstream in(file("t.csv"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "tick,step,head_x,head_y,heading,current_speed,pen_width,pen_color,trail_width");
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        rows.push_back(cells(line));
        ASSERT_EQ(rows.back().size(), 9u) << line;
    }
    ASSERT_EQ(rows.size(), 15u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][0], std::to_string(r / 5 + 1));
        EXPECT_EQ(rows[r][1], std::to_string(r % 5 + 1));
        EXPECT_EQ(rows[r][6], "3");                  // the width walk is off by default
        EXPECT_EQ(rows[r][5], "6");                  // speed 192 / 32
        EXPECT_EQ(rows[r][8], r == 0 ? "0" : "3");  // the first step draws no join
    }
    // The first step moves 6 pixels from the centre (100, 50).
    const double dx = std::stod(rows[0][2]) - 100.0, dy = std::stod(rows[0][3]) - 50.0;
    EXPECT_NEAR(dx * dx + dy * dy, 36.0, 1e-3);
}

// Tracing must not change what is drawn, also where a tick's steps are capped.
TEST_F(RenderCommand, TracingDrawsTheSamePictureEvenForAHostileStepCount) {
    const std::vector<std::string> common{"--size", "64x48", "--ticks", "1", "--seed", "3",
                                          "--set", "steps_per_tick=100000"};
    auto plain = common, traced = common;
    plain.insert(plain.end(), {"--render", file("plain.png").string()});
    traced.insert(traced.end(), {"--render", file("traced.png").string(), "--trace", file("t.csv").string()});
    ASSERT_EQ(run(plain).status, 0);
    ASSERT_EQ(run(traced).status, 0);
    EXPECT_EQ(slurp(file("plain.png")), slurp(file("traced.png")));
    const std::string trace = slurp(file("t.csv"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1 + 65536) << "the header and one capped tick";
}

TEST_F(RenderCommand, BadArgumentsSayWhichAndTouchNothing) {
    const std::string out = file("never.png").string();
    const std::vector<std::vector<std::string>> cases{
        {"--render"},
        {"--render", out, "--size", "0x10"},
        {"--render", out, "--size", "12"},
        {"--render", out, "--ticks", "-1"},
        {"--render", out, "--seed", "x"},
        {"--render", out, "--set", "no_such_field=1"},
        {"--render", out, "--set", "pen_width=wide"},
        {"--render", out, "--set", "pen_width"},
        {"--render", out, "--bogus"},
        {"--render", out, "--settings", file("missing.ini").string()},
        {"--render", out, "--background", file("missing.png").string()},
        // An argument's line break is shown escaped, not repeated.
        {"--render", out, "--preset", "two\nlines"},
        {"--render", out, "--seed", "1\n2"},
        {"--seed", "1\n2"},
        // The render's options without --render say where they belong.
        {"--trace", file("t.csv").string()},
        {"--render", out, "--window"},
    };
    for (const auto& args : cases) expect_refused(args, {out});
    EXPECT_NE(run({"--render", out, "--size", "0x10"}).error.find("--size"), std::string::npos);
    const std::string unknown = run({"--render", out, "--set", "no_such_field=1"}).error;
    EXPECT_NE(unknown.find("no_such_field"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("--help lists the fields"), std::string::npos) << unknown;
    const std::string trace = run({"--trace", file("t.csv").string()}).error;
    EXPECT_NE(trace.find("give it after --render FILE.png"), std::string::npos) << trace;
    EXPECT_FALSE(fs::exists(file("t.csv")));
}

// The saver modes and the render read a seed alike: 0x10 is 16 in both.
TEST_F(RenderCommand, AHexadecimalSeedIsTheSeedItNames) {
    const std::string hex = file("hex.png").string(), decimal = file("decimal.png").string();
    ASSERT_EQ(run({"--render", hex, "--size", "64x48", "--ticks", "20", "--seed", "0x10"}).status, 0);
    ASSERT_EQ(run({"--render", decimal, "--size", "64x48", "--ticks", "20", "--seed", "16"}).status, 0);
    EXPECT_EQ(slurp(hex), slurp(decimal));
}

// A FIFO nobody opens from the other side used to block the render for
// ever; what is not a regular file is refused at once, as what it is.
TEST_F(RenderCommand, BackgroundTraceAndSettingsMustBeRegularFiles) {
    const std::string out = file("never.png").string();
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0644), 0);
    fs::create_directory(file("folder"));
    for (const char* name : {"fifo", "folder"}) {
        for (const char* option : {"--background", "--trace", "--settings"}) {
            SCOPED_TRACE(std::string(option) + " " + name);
            const Result r = run({"--render", out, "--ticks", "1", option, file(name).string()}, MM_PROGRAM,
                                 "timeout 10 ");
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(std::count(r.error.begin(), r.error.end(), '\n'), 1) << r.error;
            EXPECT_NE(r.error.find(std::string(option) + ": cannot"), std::string::npos) << r.error;
            const std::string what = name == std::string("fifo") ? "it is not a regular file" : "it is a folder";
            EXPECT_NE(r.error.find(what), std::string::npos) << r.error;
            EXPECT_FALSE(fs::exists(out));
        }
    }
    EXPECT_EQ(fs::status(file("fifo")).type(), fs::file_type::fifo);
}

// A picture larger than the memory allowed: one line and status 1, no
// abort and no picture. (Not for a sanitized build, whose shadow memory
// needs terabytes of address space.)
TEST_F(RenderCommand, RunningOutOfMemoryIsOneLineAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized build cannot run under an address-space limit";
#endif
    const std::string out = file("huge.png").string();
    for (const char* limit : {"120000", "200000"}) {
        SCOPED_TRACE(limit);
        const Result r = run({"--render", out, "--size", "8000x8000", "--ticks", "1"}, MM_PROGRAM,
                             std::string("ulimit -v ") + limit + "; ");
        EXPECT_EQ(r.status, 1) << r.error;
        EXPECT_EQ(r.error, "mokemoke: out of memory (see ulimit -v)\n");
        EXPECT_FALSE(fs::exists(out));
    }
}

// Every field --set takes is in --help, with its type, default, range and caption.
TEST_F(RenderCommand, HelpListsEveryFieldWithTypeDefaultRangeAndCaption) {
    const fs::path out = file("help.txt");
    const std::string cmd = quoted(MM_PROGRAM) + " --help >" + quoted(out.string());
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(slurp(out));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (row.size() >= 5) rows[row[0]] = row;
    }
    const mokemoke::RayStyle defaults;
    for (int i = 0; i < mokemoke::parameter_count; ++i) {
        const mokemoke::ParameterInfo& info = mokemoke::parameter_table[i];
        SCOPED_TRACE(std::string(info.name));
        ASSERT_EQ(rows.count(std::string(info.name)), 1u);
        const auto& row = rows[std::string(info.name)];
        EXPECT_EQ(row[1], mokemoke::is_float_parameter(i) ? "float" : "int");
        EXPECT_EQ(row[2], std::visit([&](auto m) { return mokemoke::number_text(defaults.*m); }, info.field));
        EXPECT_EQ(row[3], mokemoke::range_text(info));
        EXPECT_EQ(row[4], std::string(info.caption));
    }
    EXPECT_EQ(rows["turn_chance"][2], ".9");
    EXPECT_EQ(rows["width_change_max"][3], ".01..1");
    EXPECT_EQ(rows["pen_width"][3], "1..1023");
    EXPECT_EQ(rows["pen_width"][4], "太さ");
}

TEST_F(RenderCommand, StartsFromTheBackgroundAndNeverWritesSettings) {
    QImage background(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) background.setPixel(x, y, qRgb(x * 4, y * 5, 77));
    ASSERT_TRUE(background.save(QString::fromStdString(file("bg.png").string())));

    // A copy of the program in a folder of its own: the settings file would
    // be created beside it.
    const fs::path program = file("mokemoke");
    fs::copy_file(MM_PROGRAM, program);
    ASSERT_EQ(run({"--render", file("zero.png").string(), "--size", "64x48", "--ticks", "0",
                   "--background", file("bg.png").string()},
                  program.string())
                  .status,
              0);
    const QImage zero = QImage(QString::fromStdString(file("zero.png").string()))
                            .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(zero, background);
    EXPECT_FALSE(fs::exists(dir / "もけもけ光線.ini"));
}

TEST_F(RenderCommand, ReadsSettingsAndPresetsWithoutChangingThem) {
    // Shift-JIS keys: 実行速度 (steps per tick) and 幅 (pen width).
    const std::string steps_key = "\x8e\xc0\x8d\x73\x91\xac\x93\x78", width_key = "\x95\x9d";
    const std::string ini = "[PRESET]\r\nINDEX=1\r\n0=thin\r\n[RayStyle]\r\n" + steps_key +
                            "=2\r\n[thin]\r\n\x91\xac\x93\x78=192\r\n" + width_key + "=1\r\n";
    {
        std::ofstream(file("s.ini"), std::ios::binary) << ini;
    }
    const std::string settings = file("s.ini").string();
    ASSERT_EQ(run({"--render", file("p.png").string(), "--ticks", "2", "--settings", settings,
                   "--preset", "thin", "--trace", file("p.csv").string()})
                  .status,
              0);
    std::ifstream in(file("p.csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);  // two ticks of two steps
    const auto first = cells(lines[1]);
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[6], "1");  // the preset's width
    EXPECT_EQ(first[8], "0");  // no join in the first step
    EXPECT_EQ(slurp(file("s.ini")), ini);

    const Result missing = run({"--render", file("q.png").string(), "--settings", settings,
                                "--preset", "nothing"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.error.find("nothing"), std::string::npos);
    EXPECT_EQ(slurp(file("s.ini")), ini);
}

TEST_F(RenderCommand, ASettingsFileThatCannotBeReadIsABadArgument) {
    // Each kind stands beside a copy of the program (the default place) and
    // is named by --settings; a --preset lookup must not say "no preset".
    ::chmod(dir.c_str(), 0755);
    for (const auto& kind : mokemoke::test::unreadable_kinds()) {
        const fs::path folder = file(kind.name == "mode 000" ? "mode-000" : kind.name);
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0777);
        // A portable copy's folder, so the file beside the program is used:
        // one of root's would be a system folder.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        }
        const fs::path program = folder / "mokemoke";
        fs::copy_file(MM_PROGRAM, program);
        const fs::path settings = folder / "もけもけ光線.ini";
        ASSERT_TRUE(mokemoke::test::make_unreadable(settings, kind.name)) << kind.name;
        const std::string out = (folder / "out.png").string();
        const std::vector<std::vector<std::string>> cases{
            {"--render", out, "--ticks", "1"},
            {"--render", out, "--ticks", "1", "--preset", "calm"},
            {"--render", out, "--ticks", "1", "--settings", settings.string()},
        };
        for (const auto& args : cases) {
            const Result r = run(args, program.string(), kind.runner);
            EXPECT_EQ(r.status, 2) << kind.name << " " << args.size();
            EXPECT_EQ(std::count(r.error.begin(), r.error.end(), '\n'), 1) << kind.name << ": " << r.error;
            EXPECT_NE(r.error.find(settings.string()), std::string::npos) << kind.name << ": " << r.error;
            EXPECT_FALSE(fs::exists(out)) << kind.name;
        }
    }
}

std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RenderCommand, AFullDiskLeavesNoPictureAndSaysSoOnce) {
    // The old picture must survive a failed render, and a new name must not
    // appear at all. SIGXFSZ is ignored so that the write fails with EFBIG,
    // as on a full disk.
    const std::string old_picture = "an older picture";
    {
        std::ofstream(file("old.png"), std::ios::binary) << old_picture;
    }
    for (const std::string name : {"old.png", "new.png", "new.bmp"}) {
        const Result r = run({"--render", file(name).string(), "--size", "600x400", "--ticks", "50",
                              "--seed", "1"},
                             MM_PROGRAM, "trap '' XFSZ; ulimit -f 2; ");
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(std::count(r.error.begin(), r.error.end(), '\n'), 1) << name << ": " << r.error;
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
    }
    EXPECT_EQ(slurp(file("old.png")), old_picture);
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"old.png", "stderr.txt"}));
}

TEST_F(RenderCommand, TheExtensionChoosesTheFormat) {
    struct Case {
        std::string name;
        std::string magic;
    };
    const Case cases[] = {
        {"a.png", "\x89PNG"}, {"b.PNG", "\x89PNG"}, {"c.jpg", "\xFF\xD8\xFF"},
        {"d.jpeg", "\xFF\xD8\xFF"}, {"e.bmp", "BM"}, {"f", "\x89PNG"},  // no extension: PNG
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run({"--render", file(c.name).string(), "--size", "32x24", "--ticks", "3"}).status, 0)
            << c.name;
        EXPECT_EQ(slurp(file(c.name)).substr(0, c.magic.size()), c.magic) << c.name;
        EXPECT_FALSE(QImage(QString::fromStdString(file(c.name).string())).isNull()) << c.name;
    }

    for (const std::string name : {"x.foo", "x.png.txt", "x."}) {
        const Result r = run({"--render", file(name).string(), "--size", "32x24", "--ticks", "3"});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(std::count(r.error.begin(), r.error.end(), '\n'), 1) << r.error;
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
        EXPECT_FALSE(fs::exists(file(name))) << name;
    }
}

// A clip decoded as a viewer shows it: each frame's whole picture (B, G, R,
// A bytes) and the time it ends.
struct DecodedClip {
    bool ok = false;
    std::uint32_t loop_count = 99;
    std::vector<std::pair<std::vector<std::uint8_t>, int>> frames;
};

DecodedClip decode_clip(const std::string& bytes) {
    DecodedClip clip;
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return clip;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    clip.loop_count = info.loop_count;
    const std::size_t size = std::size_t{info.canvas_width} * info.canvas_height * 4;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* pixels = nullptr;
        int end = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &end)) break;
        clip.frames.emplace_back(std::vector<std::uint8_t>(pixels, pixels + size), end);
    }
    WebPAnimDecoderDelete(decoder);
    clip.ok = true;
    return clip;
}

std::vector<std::uint8_t> still_pixels(const fs::path& png) {
    const QImage image = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < image.height(); ++y)
        out.insert(out.end(), image.constScanLine(y), image.constScanLine(y) + image.width() * 4);
    return out;
}

}  // namespace

// Frame k of a clip is exactly the still of its ticks, timed by the pace;
// the same seed and settings give the same bytes.
TEST_F(RenderCommand, AClipsFramesAreTheStillsOfTheirTicksAtThePace) {
    {
        std::ofstream settings(file("s.ini"), std::ios::binary);
        settings << "[mokemoke]\r\nTicksPerSecond=18.2\r\n";
    }
    const std::vector<std::string> common{"--size", "96x64", "--seed", "5", "--settings", file("s.ini").string()};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        return args;
    };
    ASSERT_EQ(run(with({"--render", file("c.webp").string(), "--ticks", "12", "--frames", "3"})).status, 0);
    ASSERT_EQ(run(with({"--render", file("d.webp").string(), "--ticks", "12", "--every", "4"})).status, 0);
    EXPECT_EQ(slurp(file("c.webp")), slurp(file("d.webp"))) << "the same clip, both ways, byte for byte";

    const DecodedClip clip = decode_clip(slurp(file("c.webp")));
    ASSERT_TRUE(clip.ok);
    EXPECT_EQ(clip.loop_count, 0u) << "loops for ever";
    ASSERT_EQ(clip.frames.size(), 3u);
    const int ends[] = {220, 440, 659};  // 4, 8 and 12 ticks at 18.2 a second
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const fs::path still = file("still" + std::to_string(k) + ".png");
        ASSERT_EQ(run(with({"--render", still.string(), "--ticks", std::to_string(4 * k)})).status, 0);
        EXPECT_TRUE(clip.frames[k - 1].first == still_pixels(still)) << "frame " << k << " is the still of its ticks";
        EXPECT_EQ(clip.frames[k - 1].second, ends[k - 1]);
    }
    // --ticks-per-second times the frames instead of the file.
    ASSERT_EQ(run(with({"--render", file("e.webp").string(), "--ticks", "12", "--frames", "3",
                        "--ticks-per-second", "100"})).status, 0);
    EXPECT_EQ(decode_clip(slurp(file("e.webp"))).frames.back().second, 120);
}

TEST_F(RenderCommand, AClipsBadArgumentsAreOneLineAndWriteNothing) {
    const std::vector<std::vector<std::string>> cases{
        {"--render", file("a.webp").string(), "--frames", "0"},
        {"--render", file("a.webp").string(), "--size", "16384x10", "--frames", "10"},
        {"--render", file("a.webp").string(), "--ticks", "10", "--frames", "3"},
        {"--render", file("a.webp").string()},  // a clip needs its frames
        {"--render", file("a.gif").string(), "--frames", "10"},
        {"--render", file("a.png").string(), "--frames", "10"},  // a still holds one picture
    };
    for (const auto& args : cases) expect_refused(args, {file("a.webp"), file("a.gif"), file("a.png")});
}

// A clip that takes more than a second says how far it is on a terminal,
// and nothing where standard error is not one.
TEST_F(RenderCommand, ALongClipShowsItsProgressOnATerminalOnly) {
    const std::vector<std::string> args{"--render", file("long.webp").string(), "--size", "1600x1200", "--ticks",
                                        "400", "--frames", "400", "--seed", "3", "--settings", file("s.ini").string()};
    std::ofstream(file("s.ini")).close();
    const Result quiet = run(args);
    ASSERT_EQ(quiet.status, 0) << quiet.error;
    EXPECT_EQ(quiet.error, "");

    // script(1) gives the program a terminal and copies what it shows.
    std::string command = ::quoted(MM_PROGRAM);
    for (const auto& a : args) command += " " + ::quoted(a);
    const fs::path shown = file("terminal.txt");
    const std::string script = "script -qec " + ::quoted(command) + " " + ::quoted(shown.string()) + " >/dev/null";
    ASSERT_EQ(std::system(script.c_str()), 0);
    const std::string text = slurp(shown);
    EXPECT_NE(text.find("mokemoke: frame "), std::string::npos) << text;
    EXPECT_NE(text.find(" of 400"), std::string::npos) << text;
}

// scripts/measure-saver takes the engine's cost from this figure: the CPU
// of the ticks alone, so no ticks cost next to nothing whatever the size.
TEST_F(RenderCommand, TheMeasureFileGetsTheTicksCpuAndOnlyTheirs) {
    const auto tick_cpu = [&](const std::string& ticks) {
        const fs::path measure = file("measure-" + ticks);
        const Result r = run({"--render", file("m.png").string(), "--size", "800x600", "--ticks", ticks,
                              "--seed", "3"},
                             MM_PROGRAM, "MOKEMOKE_MEASURE_FILE=" + quoted(measure.string()) + " ");
        EXPECT_EQ(r.status, 0) << r.error;
        std::istringstream in(slurp(measure));
        std::string key;
        double seconds = -1;
        in >> key >> seconds;
        EXPECT_EQ(key, "tick_cpu");
        return seconds;
    };
    const double none = tick_cpu("0"), many = tick_cpu("20000");
    EXPECT_GE(none, 0.0);
    EXPECT_LT(none, 0.01);
    EXPECT_GT(many, 10 * none + 0.02);

    // A measure file that cannot be written leaves the render as it was.
    const Result r = run({"--render", file("n.png").string(), "--size", "64x64", "--ticks", "5"}, MM_PROGRAM,
                         "MOKEMOKE_MEASURE_FILE=" + quoted((dir / "no" / "such" / "file").string()) + " ");
    EXPECT_EQ(r.status, 0) << r.error;
    EXPECT_TRUE(fs::exists(file("n.png")));
}
