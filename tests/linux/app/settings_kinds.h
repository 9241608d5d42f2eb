// Things that can stand where the settings file should be but cannot be
// read, for tests that run the program against each.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace mokemoke::test {

struct UnreadableKind {
    std::string name;
    // Shell text that runs the program as a user who cannot read the file
    // (empty: as we are).
    std::string runner;
};

// Makes `path` into the kind named; false when it cannot here.
inline bool make_unreadable(const std::filesystem::path& path, const std::string& kind) {
    namespace fs = std::filesystem;
    if (kind == "folder") return fs::create_directory(path);
    if (kind == "fifo") return ::mkfifo(path.c_str(), 0644) == 0;
    if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    if (kind == "mode 000") {
        std::ofstream(path, std::ios::binary) << "[PRESET]\r\nINDEX=1\r\n0=calm\r\n";
        return ::chmod(path.c_str(), 0) == 0;
    }
    return false;
}

// Every kind; "mode 000" only where the test can run the program as a user
// other than root (root reads anything).
inline std::vector<UnreadableKind> unreadable_kinds() {
    std::vector<UnreadableKind> kinds{{"folder", ""}, {"fifo", ""}, {"socket", ""}};
    if (::geteuid() != 0)
        kinds.push_back({"mode 000", ""});
    else if (::access("/usr/bin/setpriv", X_OK) == 0)
        kinds.push_back({"mode 000", "setpriv --reuid=65534 --regid=65534 --clear-groups "});
    return kinds;
}

}  // namespace mokemoke::test
