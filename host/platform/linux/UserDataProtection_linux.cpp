/*
 * Seals and opens blocks of bytes with libsodium's XChaCha20-Poly1305, under a random key kept in
 * a file of the user's. protect makes that key on first use, while unprotect only reads it, so
 * data can be opened only as long as the key file stays in place with its owner and mode. A
 * failure of either gives an empty optional, and the key is wiped from the local copy after use.
 */
#include "platform/UserDataProtection.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonaro
{
namespace
{
using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

// "SNP1", then the nonce, then the sealed data with its tag. The header is
// authenticated with the data.
constexpr unsigned char magic[4] = {'S', 'N', 'P', '1'};
constexpr std::size_t nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

std::string keyPath(const std::string& folder)
{
    return folder + "/user-data.key";
}

/** Reads the key; a file that is not ours alone, or not a key, is none. */
std::optional<Key> readKey(const std::string& folder)
{
    // O_NOFOLLOW refuses a key file that is a link.
    const int fd = ::open(keyPath(folder).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    Key key{};
    struct stat info{};
    // The checks are made on the open descriptor, so they concern the very file that is read. Any
    // permission bit for group or others (077) rules it out, and the read comes last, after owner
    // and size have passed.
    const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 &&
                        info.st_size == static_cast<off_t>(key.size()) &&
                        ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    if (!usable)
    {
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

/** Makes the folder (0700) and a new random key file (0600) unless one exists. */
std::optional<Key> readOrMakeKey(const std::string& folder)
{
    if (auto key = readKey(folder))
        return key;
    // Each missing parent folder as well; only the last one is the key's.
    for (std::size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
        ::mkdir(folder.substr(0, at).c_str(), 0700);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat info{};
    // mkdir also gets here when the name existed already, so owner and mode are checked now. lstat
    // does not follow a link, which therefore fails as not a folder.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return std::nullopt;

    Key key{};
    randombytes_buf(key.data(), key.size());
    // O_EXCL lets only one caller create the file; another that comes at the same moment must use
    // that key and not overwrite it.
    const int fd =
        ::open(keyPath(folder).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return readKey(folder); // made by someone else meanwhile, or not to be had
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    // A file cut short would be refused by readKey and would also block O_EXCL, so no key could be
    // made again; it is removed.
    if (!written)
    {
        ::unlink(keyPath(folder).c_str());
        return std::nullopt;
    }
    return key;
}
} // namespace

UserDataProtection::UserDataProtection(std::string keyFolder) : folder(std::move(keyFolder)) {}

// Takes an absolute $XDG_CONFIG_HOME, then .config under an absolute $HOME, then a folder named by
// user id: for user 1000, /tmp/sonaro-1000/sonaro-keys.
UserDataProtection UserDataProtection::forCurrentUser()
{
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::string(home) + "/.config";
    else
        base = "/tmp/sonaro-" + std::to_string(::geteuid());
    return UserDataProtection(base + "/sonaro-keys");
}

std::optional<std::vector<std::uint8_t>>
UserDataProtection::protect(const std::vector<std::uint8_t>& plain) const
{
    // sodium_init gives 1 when it has run before, so only a negative value is a failure.
    if (sodium_init() < 0)
        return std::nullopt;
    auto key = readOrMakeKey(folder);
    if (!key)
        return std::nullopt;
    // For 7 bytes of data: 4 for the magic, 24 for the nonce, 7 sealed and 16 for the tag, 51 in
    // all.
    std::vector<std::uint8_t> sealed(sizeof magic + nonceBytes + plain.size() + tagBytes);
    std::memcpy(sealed.data(), magic, sizeof magic);
    unsigned char* nonce = sealed.data() + sizeof magic;
    randombytes_buf(nonce, nonceBytes);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceBytes, &length, plain.data(),
                                               plain.size(), sealed.data(), sizeof magic, nullptr,
                                               nonce, key->data());
    sodium_memzero(key->data(), key->size());
    sealed.resize(sizeof magic + nonceBytes + length);
    return sealed;
}

std::optional<std::vector<std::uint8_t>>
UserDataProtection::unprotect(const std::vector<std::uint8_t>& sealed) const
{
    // The size comes first: it keeps memcmp inside the data and the subtraction of tagBytes below
    // from wrapping. Sealed empty data has exactly this least size, 44 bytes.
    if (sodium_init() < 0 || sealed.size() < sizeof magic + nonceBytes + tagBytes ||
        std::memcmp(sealed.data(), magic, sizeof magic) != 0)
        return std::nullopt;
    // A missing key is not made here, since a new one could not open data sealed before.
    auto key = readKey(folder);
    if (!key)
        return std::nullopt;
    const unsigned char* nonce = sealed.data() + sizeof magic;
    const unsigned char* cipher = nonce + nonceBytes;
    const std::size_t cipherBytes = sealed.size() - sizeof magic - nonceBytes;
    std::vector<std::uint8_t> plain(cipherBytes - tagBytes);
    unsigned long long length = 0;
    const int result = crypto_aead_xchacha20poly1305_ietf_decrypt(
        plain.data(), &length, nullptr, cipher, cipherBytes, sealed.data(), sizeof magic, nonce,
        key->data());
    sodium_memzero(key->data(), key->size());
    // A wrong key, nonce, header or changed byte fails the tag check, and all end in the same
    // answer.
    if (result != 0)
        return std::nullopt;
    plain.resize(length);
    return plain;
}

} // namespace sonaro
