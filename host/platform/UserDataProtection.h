#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonaro
{

/** Per-user protection of small secrets (the credential cache): data that
    only the same user on the same machine can read back, and whose change is
    noticed.

    Linux: XChaCha20-Poly1305 (libsodium) under a random 32-byte key kept in
    a file of its own (mode 0600) in a folder of its own (mode 0700) in the
    user's config folder; the key is made at the first protect. A key file
    that others may read or write, or of the wrong size, is not used. Any
    thread. */
class UserDataProtection
{
public:
    /** The current user's key, in $XDG_CONFIG_HOME (else ~/.config)
        + "/sonaro-keys/user-data.key". */
    static UserDataProtection forCurrentUser();
    /** A key in keyFolder + "/user-data.key" (tests). */
    explicit UserDataProtection(std::string keyFolder);

    /** The protected form of plain; nothing when no key can be had. */
    std::optional<std::vector<std::uint8_t>> protect(const std::vector<std::uint8_t>& plain) const;
    /** The plain data; nothing when sealed is not the protected form made
        with this user's key (another user's, changed, cut off, other data). */
    std::optional<std::vector<std::uint8_t>> unprotect(const std::vector<std::uint8_t>& sealed) const;

    const std::string& keyFolder() const { return folder; }

private:
    std::string folder;
};

} // namespace sonaro
