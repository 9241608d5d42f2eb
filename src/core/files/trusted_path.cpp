/*
 * Resolves a path by hand, holding a descriptor of the folder reached so far and a queue of names
 * still to take. A folder's name moves the descriptor on; a link's text is put at the front of the
 * queue, so its names pass through the same checks as the path's own. Once a link has been
 * followed, that fact sticks and the owners of what comes after are checked. The file walk hands
 * back the last folder with a name in it, the folder walk just the folder.
 */
#include "core/files/trusted_path.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

namespace mokemoke {

namespace fs = std::filesystem;

namespace {

// The names of a path, in order; empty names and "." are dropped except a
// last ".", which must still be refused as a folder.
void push_names(std::deque<std::string>& names, const std::string& text) {
    // For example "a//./b/" becomes "a", "b", ".", where the last one keeps the demand for a
    // folder that the closing slash made.
    std::deque<std::string> parts;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t slash = text.find('/', at);
        if (slash == std::string::npos) slash = text.size();
        const std::string part = text.substr(at, slash - at);
        if (!part.empty() && part != ".") parts.push_back(part);
        at = slash + 1;
    }
    if (!text.empty() && (text.back() == '/' || text.ends_with("/.") || text == ".")) parts.push_back(".");
    // A link's names go before those still waiting: with "c" left and a target of "x/y", the queue
    // becomes "x", "y", "c".
    names.insert(names.begin(), parts.begin(), parts.end());
}

Descriptor open_start(bool absolute) {
    return Descriptor(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool trusted_owner(uid_t owner, uid_t me) { return owner == me || owner == 0; }

// A link's text, read from the link itself, opened without following it.
std::optional<std::string> link_text(int folder, const std::string& name, uid_t me, bool& trusted) {
    // O_PATH with O_NOFOLLOW opens the link itself, so the owner checked and the text read belong
    // to the same link.
    const Descriptor link(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!link) return std::nullopt;
    struct stat st {};
    if (::fstat(link.get(), &st) != 0) return std::nullopt;
    if (!S_ISLNK(st.st_mode)) {
        errno = EAGAIN;  // it changed since it was looked at
        return std::nullopt;
    }
    trusted = trusted_owner(st.st_uid, me);
    // One byte more than the link's size, because a full buffer cannot be told from a cut-off
    // text. For a size of 10 the buffer holds 11: 10 bytes read are the whole, 11 mean doubling it
    // and reading again.
    std::string text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(link.get(), "", text.data(), text.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

}  // namespace

namespace {

// Only to_file treats the last name apart, returning it unopened even when it is missing; the
// other two enter every name as a folder.
enum class Walk { to_file, to_folder, making_folders };

std::optional<WalkedPath> walk(const fs::path& path, Walk kind, std::string* why) {
    const auto fail = [&](int error, const char* text = nullptr) -> std::optional<WalkedPath> {
        if (why) *why = text ? text : std::strerror(error);
        errno = error;
        return std::nullopt;
    };
    const bool to_file = kind == Walk::to_file;
    const uid_t me = ::geteuid();
    const std::string text = path.string();
    if (text.empty()) return fail(ENOENT);
    std::deque<std::string> names;
    push_names(names, text);
    if (names.empty() && to_file) return fail(EISDIR, "it is a folder");

    Descriptor folder = open_start(text.front() == '/');
    if (!folder) return fail(errno);
    bool through_link = false;
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        // Worked out anew for each name, since a link taken as the last one may put more names in
        // the queue.
        const bool last = names.empty() && to_file;
        if ((name == "." || name == "..") && last) return fail(EISDIR, "it is a folder");
        if (name == ".") continue;

        struct stat st {};
        if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Reached for a dangling link's target as well; the caller can create the name
            // relative to the folder returned.
            if (errno == ENOENT && last) return WalkedPath{std::move(folder), name, false, {}, through_link};
            if (errno != ENOENT || kind != Walk::making_folders || name == "..") return fail(errno);
            // EEXIST means that someone else made the name in the meantime; the second look below
            // finds out what it is, and the usual checks follow.
            if (::mkdirat(folder.get(), name.c_str(), 0700) != 0 && errno != EEXIST) return fail(errno);
            if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno);
        }
        if (S_ISLNK(st.st_mode)) {
            // The fortieth link is still followed and the next one refused, which also ends a link
            // that leads to itself.
            if (++links > 40) return fail(ELOOP);
            bool trusted = false;
            const auto target = link_text(folder.get(), name, me, trusted);
            if (!target) return fail(errno == EAGAIN ? EAGAIN : errno);
            if (!trusted) return fail(EPERM, not_yours_text);
            if (target->empty()) return fail(ENOENT);
            through_link = true;
            // A relative target needs no new start, as it counts from the folder holding the link,
            // which is still open.
            if (target->front() == '/') {
                folder = open_start(true);
                if (!folder) return fail(errno);
            }
            push_names(names, *target);
            if (names.empty() && to_file) return fail(EISDIR, "it is a folder");
            continue;
        }
        if (last) {
            // Stricter than for folders: behind a link, root's file is refused too unless the user
            // is root.
            if (through_link && st.st_uid != me) return fail(EPERM, not_yours_text);
            return WalkedPath{std::move(folder), name, true, st, through_link};
        }
        if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
        // O_NOFOLLOW makes the open fail if a link took the name since the look above, and fstat
        // then replaces `st`, so the owner checked below is that of the folder really entered.
        Descriptor next(::openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next || ::fstat(next.get(), &st) != 0) return fail(errno);
        if (through_link && !trusted_owner(st.st_uid, me)) return fail(EPERM, not_yours_text);
        folder = std::move(next);
    }
    if (to_file) return fail(ENOENT);  // not reached: the last name returns above
    return WalkedPath{std::move(folder), ".", true, {}, through_link};
}

}  // namespace

bool may_use_opened(const WalkedPath& walked, const struct stat& opened) {
    // The effective user is compared, as in the walk itself.
    return !walked.through_link || opened.st_uid == ::geteuid();
}

std::optional<WalkedPath> walk_path(const fs::path& path, std::string* why) { return walk(path, Walk::to_file, why); }

std::optional<Descriptor> walk_folder(const fs::path& path, bool make_missing, std::string* why) {
    auto walked = walk(path, make_missing ? Walk::making_folders : Walk::to_folder, why);
    if (!walked) return std::nullopt;
    return std::move(walked->folder);
}

}  // namespace mokemoke
