// A private sway on wlroots' headless backend, with a bar at the top, for the
// tests that need a compositor that tells where its windows are (its IPC) and
// that idle daemons can watch. sway refuses to run as root, so under root it
// and every client started here run as nobody (uid 65534).
#pragma once

#include <QJsonObject>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../x11/x_harness.h"

namespace mokemoke::qt::xtest {

// Gives a folder and everything in it to the user the clients run as.
void give_to_client_user(const std::filesystem::path& folder);

class Sway {
public:
    Sway(int width, int height);
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    bool started() const { return !socket_.empty(); }
    // WAYLAND_DISPLAY for its clients: the socket's full path.
    const std::string& socket() const { return socket_; }

    // A client of this sway, with these environment entries added; as nobody
    // when the tests run as root.
    Process start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  const std::filesystem::path& output_file = "/dev/null") const;
    // sway's tree of outputs, workspaces and windows (swaymsg -t get_tree).
    std::optional<QJsonObject> tree() const;

private:
    TempFolder runtime_;
    Process process_;
    std::string socket_;
    std::string ipc_socket_;
};

// The windows in a tree (nodes and floating nodes at any depth) named `name`.
std::vector<QJsonObject> windows_named(const QJsonObject& tree, const std::string& name);

}  // namespace mokemoke::qt::xtest
