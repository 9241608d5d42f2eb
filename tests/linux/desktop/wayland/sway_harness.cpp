/*
 * Runs a private sway in a temporary runtime folder and learns about its windows by running
 * swaymsg and parsing the JSON it prints. The constructor writes the configuration, launches sway
 * and polls until both sockets exist and a tree query succeeds; after that, start() passes the two
 * socket paths to clients. Under root, sway, swaymsg and the clients are all launched through
 * setpriv as another user, so the folder has to change owner first.
 */
#include "sway_harness.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <csignal>
#include <fstream>

#include <unistd.h>

namespace mokemoke::qt::xtest {

namespace fs = std::filesystem;

namespace {

constexpr unsigned client_uid = 65534;

// For example, {"swaymsg", "--raw"} under root becomes setpriv with its three options followed by
// swaymsg --raw. setpriv then executes the command in its own process, so signals and the exit
// status are the command's own. Without --clear-groups root's supplementary groups would not be
// dropped.
std::vector<std::string> as_client_user(const std::vector<std::string>& argv) {
    if (::geteuid() != 0) return argv;
    std::vector<std::string> out{"setpriv", "--reuid=" + std::to_string(client_uid),
                                 "--regid=" + std::to_string(client_uid), "--clear-groups"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

// Depth first, parents before children, and a match does not stop the descent. A missing key
// yields an empty array, which ends the recursion.
void collect(const QJsonObject& node, const QString& name, std::vector<QJsonObject>& out) {
    if (node.value("name").toString() == name) out.push_back(node);
    for (const char* key : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node.value(key).toArray()) collect(child.toObject(), name, out);
}

}  // namespace

void give_to_client_user(const fs::path& folder) {
    if (::geteuid() != 0) return;
    if (::chown(folder.c_str(), client_uid, client_uid) != 0) ADD_FAILURE() << "chown " << folder;
    // Covers what exists at the time of the call; files added later keep their creator as owner.
    // lchown changes a symbolic link itself, not its target.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), client_uid, client_uid) != 0) ADD_FAILURE() << "chown " << entry.path();
}

Sway::Sway(int width, int height) {
    const fs::path config = runtime_.path() / "config";
    std::ofstream(config) << "output HEADLESS-1 resolution " << width << "x" << height << "\n"
                          << "bar {\n    position top\n    status_command echo bar\n}\n";
    fs::permissions(runtime_.path(), fs::perms::owner_all);
    // Comes after the configuration is written, so that file changes hands too, and before sway
    // starts, which must create its sockets here.
    give_to_client_user(runtime_.path());
    process_ = Process(as_client_user({"sway", "--config", config.string()}),
                       {"XDG_RUNTIME_DIR=" + runtime_.path().string(), "WLR_BACKENDS=headless",
                        "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"},
                       runtime_.path() / "sway.log");
    // Ready when both of its sockets are there and it answers.
    wait_until(
        [&] {
            // Stops the wait early when sway has died, instead of using up the 15 seconds.
            if (!process_.running()) return true;
            std::string wayland, ipc;
            for (const auto& entry : fs::directory_iterator(runtime_.path())) {
                const std::string name = entry.path().filename().string();
                // A lock file such as wayland-1.lock sits beside the socket wayland-1 and shares
                // its prefix, so it is skipped.
                if (name.rfind("wayland-", 0) == 0 && entry.path().extension() != ".lock") wayland = entry.path();
                if (name.rfind("sway-ipc.", 0) == 0) ipc = entry.path();
            }
            if (wayland.empty() || ipc.empty()) return false;
            // Must be set before tree(), which hands it to swaymsg as SWAYSOCK.
            ipc_socket_ = ipc;
            if (!tree()) return false;
            // Set last because started() tests this string: after a timeout it is still empty, and
            // sway counts as not started.
            socket_ = wayland;
            return true;
        },
        15s);
    if (!process_.running()) socket_.clear();
}

Sway::~Sway() {
    // Ends sway before the members go; runtime_ is declared before process_, so the folder is
    // destroyed after the process object.
    process_.signal(SIGTERM);
    process_.wait_exit(3s);
}

Process Sway::start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                    const fs::path& output_file) const {
    std::vector<std::string> env = environment;
    env.push_back("WAYLAND_DISPLAY=" + socket_);
    env.push_back("SWAYSOCK=" + ipc_socket_);
    return Process(as_client_user(argv), env, output_file);
}

std::optional<QJsonObject> Sway::tree() const {
    const fs::path out = runtime_.path() / "tree.json";
    {
        std::error_code ignored;
        // Clears the previous reply, so that an old tree cannot be taken for a new one.
        fs::remove(out, ignored);
        Process swaymsg(as_client_user({"swaymsg", "--raw", "--type", "get_tree"}), {"SWAYSOCK=" + ipc_socket_},
                        out);
        // A timeout gives an empty optional, which differs from 0 just as a failing exit code
        // does.
        if (swaymsg.wait_exit(5s) != std::optional<int>(0)) return std::nullopt;
    }
    std::ifstream in(out, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    // Text that does not parse gives a null document, which ends here as well.
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}

std::vector<QJsonObject> windows_named(const QJsonObject& tree, const std::string& name) {
    std::vector<QJsonObject> out;
    collect(tree, QString::fromStdString(name), out);
    return out;
}

}  // namespace mokemoke::qt::xtest
