// The core's render: the record it assembles, the trace it writes, what it
// refuses and the picture's file, without any front end's formats.
#include "core/render/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/utf8_path.h"
#include "core/options/argument_text.h"
#include "core/render/trace_format.h"
#include "support/temp_folder.h"

namespace mokemoke {
namespace {

using test::TempFolder;

// ADD_FAILURE records the failure but does not end the function, so a result is still due. The
// empty optional with its message tells render_picture that there is no background.
std::optional<Background> no_reader(const std::filesystem::path&, std::string& message) {
    ADD_FAILURE() << "the background was read without --background";
    message = "no background";
    return std::nullopt;
}

// Ticks and seed come from the caller and the size is fixed, so two renders that differ in one
// option can be compared pixel for pixel. Calls with the same folder share one settings.ini.
RenderOptions small(const TempFolder& dir, std::int64_t ticks, std::uint64_t seed) {
    RenderOptions options;
    options.output = dir / "out.png";
    options.width = 96;
    options.height = 64;
    options.ticks = ticks;
    options.seed = seed;
    // Never the saver's own file, whatever this machine holds.
    options.settings = dir / "settings.ini";
    // An empty file stands for settings with nothing saved. It is written only when none is there:
    // a test that wrote its own settings.ini keeps it through each later call.
    if (!std::filesystem::exists(*options.settings)) test::write_bytes(*options.settings, "");
    return options;
}

// Copies width times height values, 6144 for the 96 by 64 picture of small(), so the result
// outlives a temporary RenderResult. A refused render has no picture, and calling this on one
// would dereference nothing.
std::vector<std::uint32_t> pixels_of(const RenderResult& r) {
    const FramebufferSurface& s = *r.picture;
    return {s.pixels(), s.pixels() + static_cast<std::size_t>(s.width()) * static_cast<std::size_t>(s.height())};
}

std::vector<std::vector<std::string>> rows_of(const std::string& trace) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(trace);
    std::string line;
    // Drops the header line; rows[0] is then the first step.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        // getline yields no cell after a final comma: "a,b," gives two cells, not three. A row
        // whose last column is empty would therefore fail the check for nine cells.
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Tracing must not change what is drawn, also where a tick's steps are capped.
TEST(Render, TheTraceIsALinePerStepAndChangesNoPixel) {
    TempFolder dir;
    // 5 runs as asked; 100000 is above the limit for one tick and is cut to 65536. Over three
    // ticks that makes 15 and 196608 rows.
    for (const std::string steps : {"5", "100000"}) {
        SCOPED_TRACE(steps);
        RenderOptions plain = small(dir, 3, 7);
        plain.overrides = {{"steps_per_tick", steps}, {"pen_width", "3"}};
        // Copied after the overrides are set, so the trace path is the only difference between the
        // two renders.
        RenderOptions traced = plain;
        traced.trace = dir / "t.csv";
        const RenderResult a = render_picture(plain, no_reader), b = render_picture(traced, no_reader);
        ASSERT_EQ(a.status, 0) << a.message;
        ASSERT_EQ(b.status, 0) << b.message;
        EXPECT_EQ(pixels_of(a), pixels_of(b));
        const std::string trace = test::read_bytes(dir / "t.csv");
        EXPECT_TRUE(trace.starts_with(trace_header));
        // A stream in text mode on Windows would write each line end as two bytes; the trace must
        // have the same bytes on every system.
        EXPECT_EQ(trace.find('\r'), std::string::npos);
        const auto rows = rows_of(trace);
        const std::size_t per_tick = steps == "5" ? 5 : 65536;
        ASSERT_EQ(rows.size(), 3 * per_tick);
        // The picks are the first two steps, the first step of tick 2 and the very last. With 5
        // steps a tick, row 5 must read tick 2 step 1, and row 14 tick 3 step 5: both numbers
        // count from 1, and the step starts again with each tick.
        for (std::size_t r : {std::size_t{0}, std::size_t{1}, per_tick, rows.size() - 1}) {
            ASSERT_EQ(rows[r].size(), 9u);
            EXPECT_EQ(rows[r][0], std::to_string(r / per_tick + 1));
            EXPECT_EQ(rows[r][1], std::to_string(r % per_tick + 1));
            EXPECT_EQ(rows[r][6], "3");
            EXPECT_EQ(rows[r][8], r == 0 ? "0" : "3");  // the first step draws no join
        }
    }
}

// The record is the file's "RayStyle", then the preset, then each --set.
TEST(Render, TheRecordIsTheSavedSettingsThePresetAndTheSets) {
    TempFolder dir;
    // The keys are given as bytes, so they do not depend on the encoding the compiler assumes for
    // this source.
    const std::string width_key = "\x95\x9d", speed_key = "\x91\xac\x93\x78";
    // Each layer holds a different pen width, 5 in the saved style and 1 in the preset, so the
    // width in the trace tells which layer won. INDEX=1 with the entry "thin" must not apply that
    // preset by itself: without options.preset the width stays 5.
    const std::string ini = "[PRESET]\r\nINDEX=1\r\n0=thin\r\n[RayStyle]\r\n" + width_key + "=5\r\n[thin]\r\n" +
                            speed_key + "=192\r\n" + width_key + "=1\r\n";
    test::write_bytes(dir / "settings.ini", ini);
    struct Case {
        std::optional<std::string> preset;
        std::vector<std::pair<std::string, std::string>> sets;
        std::string width;
    };
    // The last case sets the same key twice: the sets apply in order and the later one, 4, stands.
    const Case cases[] = {
        {std::nullopt, {}, "5"},
        {"thin", {}, "1"},
        {"thin", {{"pen_width", "3"}}, "3"},
        {std::nullopt, {{"pen_width", "3"}, {"pen_width", "4"}}, "4"},
    };
    for (const Case& c : cases) {
        RenderOptions options = small(dir, 1, 1);
        options.preset = c.preset;
        options.overrides = c.sets;
        options.trace = dir / "t.csv";
        const RenderResult r = render_picture(options, no_reader);
        ASSERT_EQ(r.status, 0) << r.message;
        const auto rows = rows_of(test::read_bytes(dir / "t.csv"));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0][6], c.width) << c.preset.value_or("no preset") << " " << c.sets.size();
    }
    // Rendering with a preset and overrides only reads the settings; the file keeps its bytes.
    EXPECT_EQ(test::read_bytes(dir / "settings.ini"), ini);
}

// With 0 ticks no step is drawn, so the picture must equal the background in every pixel. The
// background has the size small() asks for.
TEST(Render, ABackgroundIsTheFirstPicture) {
    TempFolder dir;
    Background background;
    background.width = 96;
    background.height = 64;
    // The product wraps at 32 bits and the shift leaves its upper 24 bits as the colour, under a
    // top byte of FF: i = 1 gives 0xFF9E3779. The scattered values make a moved row or swapped
    // colour channels show up.
    for (std::uint32_t i = 0; i < 96 * 64; ++i) background.pixels.push_back(0xFF000000u | (i * 2654435761u >> 8));
    RenderOptions options = small(dir, 0, 1);
    options.background = dir / "bg.bmp";
    std::filesystem::path asked;
    // The reader notes the path it is asked for; it must be the one in the options, unchanged.
    const RenderResult r = render_picture(options, [&](const std::filesystem::path& path, std::string&) {
        asked = path;
        return std::optional<Background>(background);
    });
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(asked, dir / "bg.bmp");
    EXPECT_EQ(pixels_of(r), background.pixels);
}

// Each refusal is one line that names what it refuses; none leaves a trace.
TEST(Render, UnusableArgumentsAreRefusedWithTheirLine) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    const std::string folder = in_single_quotes(utf8_text(dir / "folder"));
    // Only the background case names a background. Its expected line is the reader's own message,
    // passed on without additions.
    const auto reader = [](const std::filesystem::path&, std::string& message) {
        message = "--background: cannot read it";
        return std::optional<Background>();
    };
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, which is why the folder
        // comes in as a parameter.
        void (*change)(RenderOptions&, const TempFolder&);
        std::string line;
    };
    const Case cases[] = {
        {"a missing --settings", [](RenderOptions& o, const TempFolder& d) { o.settings = d / "missing.ini"; },
         "--settings: cannot read " + in_single_quotes(utf8_text(dir / "missing.ini")) +
             ": give a settings file that is there"},
        {"a folder as the settings", [](RenderOptions& o, const TempFolder& d) { o.settings = d / "folder"; },
         "--settings: cannot read " + folder + ": it is a folder"},
        {"a missing preset", [](RenderOptions& o, const TempFolder&) { o.preset = "calm"; },
         "--preset: no preset named 'calm' in " + in_single_quotes(utf8_text(dir / "settings.ini"))},
        {"a background", [](RenderOptions& o, const TempFolder& d) { o.background = d / "bg.png"; },
         "--background: cannot read it"},
        {"a folder as the trace", [](RenderOptions& o, const TempFolder& d) { o.trace = d / "folder"; },
         "--trace: cannot write " + folder + " (it is a folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderOptions options = small(dir, 1, 1);
        c.change(options, dir);
        const RenderResult r = render_picture(options, reader);
        // Status 2 marks arguments that cannot be used; a failure while frames are handed out
        // gives 1, as the clip test shows.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.message, c.line);
        EXPECT_FALSE(r.picture);
    }
    // Both names were made by the test and small(). Anything more would be something a refused
    // render left behind.
    EXPECT_EQ(test::folder_listing(dir.path()), (std::vector<std::string>{"folder", "settings.ini"}));
}

// A front end that names its own file before its first run has made it
// renders with the defaults; what is there but is no file is still refused.
TEST(Render, SettingsOrDefaultsTakesNothingThereAsTheDefaults) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    // The reference picture: small() gives it an empty settings file, which must mean the same as
    // no file at all.
    const RenderResult empty = render_picture(small(dir, 40, 3), no_reader);
    ASSERT_EQ(empty.status, 0) << empty.message;

    RenderOptions fresh = small(dir, 40, 3);
    fresh.settings = dir / "missing.ini";
    fresh.settings_or_defaults = true;
    const RenderResult r = render_picture(fresh, no_reader);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(pixels_of(r), pixels_of(empty));
    // Falling back to the defaults must not create the settings file.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.ini"));

    fresh.settings = dir / "folder";
    const RenderResult folder = render_picture(fresh, no_reader);
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.message,
              "--settings: cannot read " + in_single_quotes(utf8_text(dir / "folder")) + ": it is a folder");
}

TEST(Render, APictureIsWrittenWholeOrNotAtAll) {
    TempFolder dir;
    // An empty optional means success; otherwise it holds the message to show.
    EXPECT_EQ(write_picture(dir / "p.bmp", "picture bytes"), std::nullopt);
    EXPECT_EQ(test::read_bytes(dir / "p.bmp"), "picture bytes");

    // The folder "no" does not exist, so the file cannot be made there.
    const auto failed = write_picture(dir / "no" / "p.bmp", "picture bytes");
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->starts_with("cannot write the picture " + in_single_quotes(utf8_text(dir / "no" / "p.bmp"))))
        << *failed;
    EXPECT_EQ(failed->find('\n'), std::string::npos);
    // The reason holds a real line break, which must come out as a backslash and an n to keep the
    // message on one line.
    EXPECT_EQ(picture_write_failure(dir / "p.png", "disk\nfull"),
              "cannot write the picture " + in_single_quotes(utf8_text(dir / "p.png")) + ": disk\\nfull");
    // The failed write may leave neither the folder "no" nor a partial file, and
    // picture_write_failure only builds text, so there is no p.png.
    EXPECT_EQ(test::folder_listing(dir.path()), std::vector<std::string>{"p.bmp"});
}

}  // namespace
}  // namespace mokemoke

namespace mokemoke {
namespace {

// Each frame of a clip is the still of its ticks, timed by the pace; the
// trace of a clip is the still's, numbered on across the frames.
TEST(RenderClip, FrameKIsTheStillOfKTimesEveryTicksAtThePace) {
    TempFolder dir;
    RenderOptions clip = small(dir, 12, 7);
    // 12 ticks with a frame every 4 give three frames, after ticks 4, 8 and 12.
    clip.every = 4;
    // Replaces the empty file small() has just made. The stills below use the same folder, so they
    // read this file too and differ from the clip only in what is being tested.
    test::write_bytes(*clip.settings, "[mokemoke]\r\nTicksPerSecond=18.2\r\n");
    clip.trace = dir / "clip.csv";
    std::vector<ClipFrame> timed;
    std::vector<std::vector<std::uint32_t>> pictures;
    const RenderResult done = render_picture(clip, no_reader, [&](const FramebufferSurface& s, const ClipFrame& f) {
        timed.push_back(f);
        // The pixels are copied during the call, which keeps each frame as it was when it was
        // handed over.
        pictures.emplace_back(s.pixels(), s.pixels() + static_cast<std::size_t>(s.width()) * s.height());
        return std::optional<std::string>{};
    });
    ASSERT_EQ(done.status, 0) << done.message;
    ASSERT_EQ(timed.size(), 3u);
    // 4 ticks at 18.2 a second are 219.78 ms: frames from 0, 220, 440 to 659 ms.
    const std::int64_t bounds[] = {0, 220, 440, 659};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(timed[k].number, static_cast<std::int64_t>(k) + 1);
        EXPECT_EQ(timed[k].count, 3);
        EXPECT_EQ(timed[k].ticks, 4 * static_cast<std::int64_t>(k + 1));
        // Each bound is rounded from the start of the clip: 8 ticks are 439.56 ms, so 440, and 12
        // are 659.34, so 659. Adding up rounded lengths of 220 would drift to 660. A frame ends
        // where the next one starts, without gap or overlap.
        EXPECT_EQ(timed[k].start_ms, bounds[k]);
        EXPECT_EQ(timed[k].end_ms, bounds[k + 1]);
        RenderOptions still = small(dir, timed[k].ticks, 7);
        EXPECT_EQ(pictures[k], pixels_of(render_picture(still, no_reader)));
    }
    RenderOptions still = small(dir, 12, 7);
    still.trace = dir / "still.csv";
    ASSERT_EQ(render_picture(still, no_reader).status, 0);
    EXPECT_EQ(test::read_bytes(*clip.trace), test::read_bytes(*still.trace));

    // --ticks-per-second rules over the file; an encoder's failure ends it.
    clip.ticks_per_second = 64;
    // Without this the run below would write to clip.csv again.
    clip.trace.reset();
    // The returned text ends the clip at its first frame. A second call would also fail the check
    // inside, since 8 ticks at 64 a second end at 125 ms.
    const RenderResult refused = render_picture(clip, no_reader, [&](const FramebufferSurface&, const ClipFrame& f) {
        EXPECT_EQ(f.end_ms, 62) << "4 ticks at 64 a second are 62.5 ms: ties to even";
        return std::optional<std::string>{"the encoder gave up"};
    });
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.message, "the encoder gave up");
}

}  // namespace
}  // namespace mokemoke
