// The settings dialog marks the running instance for its whole life: after
// input on its preview has closed the saver window behind it, another start
// of the saver or of the dialog still ends at once, silently.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "linux/desktop/x11/x_harness.h"
#include "support/guard_skip.h"

namespace mokemoke::qt::xtest {
namespace {

const std::string saver_title = "もけもけポルメナ光線";
const std::string dialog_title = "\u3000 もけもけ! ポルメナ光線 95";

bool have_tool(const std::string& name) {
    return run_command({"sh", "-c", "command -v " + name + " >/dev/null"}, {}) == 0;
}

// The saver window covering the whole screen, viewable.
bool preview_shown(XClient& client) {
    for (const auto w : client.find_viewable(saver_title)) {
        const auto g = client.geometry(w);
        if (g && g->width == 1024 && g->height == 768) return true;
    }
    return false;
}

TEST(DialogInstance, StaysMarkedAfterInputClosedThePreview) {
    XServer server(1024, 768);
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display());
    ASSERT_TRUE(client.connected());
    if (!have_tool("xdotool")) MM_GUARD_SKIP("xdotool is not installed");
    SaverRig rig;
    const auto log = [&] {
        std::ifstream in(rig.folder() / "output.log");
        return "program output:\n" + std::string(std::istreambuf_iterator<char>(in), {});
    };

    // A preview without its window's number is refused while no instance runs.
    {
        Process alone = rig.start(server.display(), {"/p"});
        EXPECT_EQ(alone.wait_exit(5s), std::optional<int>(2)) << log();
        EXPECT_NE(log().find("mokemoke: \"/p\": the preview needs"), std::string::npos) << log();
    }

    Process dialog = rig.start(server.display(), {"/c"});
    const std::uint32_t window = wait_for_window(client, dialog, dialog_title);
    ASSERT_NE(window, 0u) << log();
    const auto g = client.geometry(window);
    ASSERT_TRUE(g);

    // プレビュー lies at 8160, 6480 twips: its box, in pixels.
    rig.xdotool(server.display(), {"mousemove", std::to_string(g->x + 544 + 8), std::to_string(g->y + 432 + 10)});
    rig.xdotool(server.display(), {"click", "1"});
    ASSERT_TRUE(wait_until([&] { return preview_shown(client); }, 5s)) << "the preview did not show\n" << log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // its ray runs a while

    // A click on the saver window outside the dialog closes the preview.
    rig.xdotool(server.display(), {"mousemove", "20", "20"});
    rig.xdotool(server.display(), {"click", "1"});
    ASSERT_TRUE(wait_until([&] { return !preview_shown(client); }, 5s)) << "input did not close the preview\n" << log();
    ASSERT_TRUE(dialog.running()) << log();

    // Each ends at once with status 0 and says nothing: the instance is
    // tested first, even before a preview's missing window.
    const std::vector<std::vector<std::string>> starts = {{"/s"}, {"/c"}, {"/c:1234"}, {}, {"/p"}};
    for (const auto& args : starts) {
        SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
        const std::string said = log();
        Process second = rig.start(server.display(), args);
        EXPECT_EQ(second.wait_exit(5s), std::optional<int>(0)) << log();
        EXPECT_EQ(log(), said);
    }
    EXPECT_FALSE(preview_shown(client));
    EXPECT_EQ(client.find_viewable(dialog_title).size(), 1u);

    dialog.signal(SIGTERM);
    EXPECT_EQ(dialog.wait_exit(3s), std::optional<int>(0)) << log();
}

}  // namespace
}  // namespace mokemoke::qt::xtest
