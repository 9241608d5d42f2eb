// The single-instance marker: a per-user lock that the saver window holds
// while it exists under its designed title. A window title can be spoofed by
// any program and outlives nothing, while an flock-ed file is private to the
// user and is dropped by the kernel when the holder dies, so a crash never
// leaves a stale lock.
#pragma once

#include <filesystem>
#include <optional>

namespace mokemoke::qt {

// The lock file, "saver.lock" in $XDG_RUNTIME_DIR/mokemoke/ when that folder
// is usable, else in the user's cache folder, $XDG_CACHE_HOME/mokemoke/ or
// ~/.cache/mokemoke/. The folder is created with mode 0700 and must be a real
// directory owned by the user with no access for group or others; nullopt
// when no such folder can be had.
std::optional<std::filesystem::path> instance_lock_path();

class InstanceLock {
public:
    // The lock at instance_lock_path().
    InstanceLock();
    // The lock at `lock_file`, whose folder must already exist; none when
    // no safe lock folder could be had.
    explicit InstanceLock(std::optional<std::filesystem::path> lock_file);
    ~InstanceLock();

    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;

    // Takes the lock without waiting for a holder. True when it is held
    // afterwards (also when it already was); false when another lock holds
    // it, or when the lock file cannot be opened safely. Each lock opens its
    // own file, so two locks in one process exclude each other as two
    // processes do.
    bool acquire();

    // Drops the lock; does nothing when it is not held.
    void release();

    bool held() const { return fd_ >= 0; }

    // False when there is no safe lock file: then no saver of this user can
    // hold the lock, and acquire() always fails.
    bool usable() const { return path_.has_value(); }

private:
    std::optional<std::filesystem::path> path_;
    int fd_ = -1;
};

// True when some lock holds the file at instance_lock_path(), or at
// `lock_file`; the test does not keep the lock. False when nobody holds it,
// when the file does not exist, and when no safe lock folder exists (then no
// saver of this user can hold a lock either).
bool saver_instance_running();
bool saver_instance_running(const std::filesystem::path& lock_file);

}  // namespace mokemoke::qt
