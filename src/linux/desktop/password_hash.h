// Whether a stored text is a yescrypt hash that a password can be checked
// against at no more cost than the hashes this program writes.
#pragma once

#include <string_view>

namespace mokemoke::qt {

// "$y$" PARAMETERS "$" SALT "$" HASH, as libcrypt writes it, and nothing
// more: libcrypt accepts the text as a setting (crypt_checksalt), the
// parameters ask for no more memory and time than those of a fresh setting
// (no more blocks, no larger blocks, no parallelism or other extras), the
// salt is non-empty, and the hash is the 43 characters of a 256-bit value in
// crypt's base-64 alphabet.
bool well_formed_hash(std::string_view stored);

}  // namespace mokemoke::qt
