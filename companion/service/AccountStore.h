#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

/** The reference service's accounts and sessions in one SQLite database.

    Passwords are kept only as libsodium password hashes (crypto_pwhash_str);
    a session is a random 32-character identifier (16 random bytes in hex),
    the value of the "beegosessionID" cookie, that ends a set time after its
    last use. Every statement is prepared with bound values: nothing a client
    sends becomes SQL text. Any thread (one lock around the database). */
class AccountStore
{
public:
    AccountStore() = default;
    ~AccountStore();

    /** Opens (creating) the database at path (":memory:" for none on disk);
        sessions end sessionLifetime after their last use. */
    bool open(const std::string& path, std::chrono::seconds sessionLifetime);

    /** A new account; false when the e-mail address is taken or either text is empty. */
    bool createAccount(const std::string& email, const std::string& password);
    /** Sets the password when oldPassword is right. */
    bool changePassword(const std::string& email, const std::string& oldPassword,
                        const std::string& newPassword);
    /** True when the account exists and the password is its own. */
    bool checkPassword(const std::string& email, const std::string& password);

    /** A new session for the account (which must exist): its identifier. */
    std::optional<std::string> startSession(const std::string& email);
    /** The account of a session that has not ended; its use moves its end on. */
    std::optional<std::string> sessionAccount(const std::string& sessionId);
    void endSession(const std::string& sessionId);

    /** Length of a session identifier, as the program reads it after "beegosessionID=". */
    static constexpr std::size_t sessionIdLength = 32;

private:
    bool execute(const char* sql);
    std::optional<std::string> storedHash(const std::string& email);
    static long long now();

    std::mutex lock;
    sqlite3* db = nullptr; ///< guarded by lock
    std::chrono::seconds lifetime{3600};
};
