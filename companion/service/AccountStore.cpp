/*
 * Stores accounts and sessions through short-lived prepared statements on one SQLite connection.
 * open() must succeed before the other calls. Each operation takes the lock for its database work
 * only, while passwords are hashed and verified outside it. The lock is not recursive, so
 * checkPassword(), which takes it through storedHash(), must be called without holding it.
 * Sessions store their end as a time in whole seconds, and each use moves it on.
 */
#include "service/AccountStore.h"

#include <sodium.h>
#include <sqlite3.h>


namespace
{
/** One prepared statement, finalised when it goes out of scope. */
struct Statement
{
    // A failed prepare leaves the handle null: ok() then tells the caller, and finalising null
    // does nothing. Callers create statements after taking the lock, so they are finalised before
    // it is released.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    bool ok() const { return handle != nullptr; }
    void bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string can be bound.
        // Parameters count from 1, while result columns count from 0.
        sqlite3_bind_text(handle, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int index, long long value) { sqlite3_bind_int64(handle, index, value); }
    int step() { return sqlite3_step(handle); }
    std::string text(int column) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
        return p != nullptr ? std::string(p) : std::string();
    }
    long long integer(int column) const { return sqlite3_column_int64(handle, column); }

    sqlite3_stmt* handle = nullptr;
};
} // namespace

AccountStore::~AccountStore()
{
    if (db != nullptr)
        sqlite3_close(db);
}

// Wall-clock time rather than a steady clock, because the values are stored and must still mean
// the same after a restart.
long long AccountStore::now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes no lock itself, so the caller must hold it. For fixed SQL without bound values.
bool AccountStore::execute(const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool AccountStore::open(const std::string& path, std::chrono::seconds sessionLifetime)
{
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0)
        return false;
    std::lock_guard guard(lock);
    lifetime = sessionLifetime;
    // SQLite can hand back a connection even when opening fails; db keeps it and the destructor
    // closes it.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    // Waits up to 5 seconds for another connection's lock on the database before a statement fails
    // as busy.
    sqlite3_busy_timeout(db, 5000);
    return execute("CREATE TABLE IF NOT EXISTS accounts ("
                   " email TEXT PRIMARY KEY NOT NULL,"
                   " password_hash TEXT NOT NULL,"
                   " created INTEGER NOT NULL)") &&
           execute("CREATE TABLE IF NOT EXISTS sessions ("
                   " id TEXT PRIMARY KEY NOT NULL,"
                   " email TEXT NOT NULL REFERENCES accounts(email) ON DELETE CASCADE,"
                   " expires INTEGER NOT NULL)");
}

bool AccountStore::createAccount(const std::string& email, const std::string& password)
{
    if (email.empty() || password.empty())
        return false;
    char hash[crypto_pwhash_STRBYTES];
    // The result is a string that holds the salt and cost settings with the hash, so verifying
    // needs nothing else stored. It fails mainly when the memory it needs cannot be had.
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    std::lock_guard guard(lock);
    Statement insert(db, "INSERT OR IGNORE INTO accounts (email, password_hash, created) "
                         "VALUES (?1, ?2, ?3)");
    if (!insert.ok())
        return false;
    insert.bind(1, email);
    insert.bind(2, std::string(hash));
    insert.bind(3, now());
    // An address already taken is ignored without an error and the step still ends as done, so the
    // count of changed rows, 0 instead of 1, is what reveals it.
    return insert.step() == SQLITE_DONE && sqlite3_changes(db) == 1;
}

std::optional<std::string> AccountStore::storedHash(const std::string& email)
{
    std::lock_guard guard(lock);
    Statement select(db, "SELECT password_hash FROM accounts WHERE email = ?1");
    if (!select.ok())
        return std::nullopt;
    select.bind(1, email);
    if (select.step() != SQLITE_ROW)
        return std::nullopt;
    return select.text(0);
}

bool AccountStore::checkPassword(const std::string& email, const std::string& password)
{
    // The hash check runs outside the lock: it is meant to be slow.
    const auto hash = storedHash(email);
    return hash.has_value() &&
           crypto_pwhash_str_verify(hash->c_str(), password.data(), password.size()) == 0;
}

bool AccountStore::changePassword(const std::string& email, const std::string& oldPassword,
                                  const std::string& newPassword)
{
    // The check takes and releases the lock on its own, so it has to come before the guard below.
    if (newPassword.empty() || !checkPassword(email, oldPassword))
        return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, newPassword.data(), newPassword.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    std::lock_guard guard(lock);
    Statement update(db, "UPDATE accounts SET password_hash = ?1 WHERE email = ?2");
    if (!update.ok())
        return false;
    update.bind(1, std::string(hash));
    update.bind(2, email);
    // No row changes if the account is missing by now, and the result is then false.
    return update.step() == SQLITE_DONE && sqlite3_changes(db) == 1;
}

std::optional<std::string> AccountStore::startSession(const std::string& email)
{
    // 32 characters need 16 random bytes; the hex buffer has 33 places, one for the closing NUL.
    unsigned char random[AccountStore::sessionIdLength / 2];
    randombytes_buf(random, sizeof random);
    char hex[sizeof random * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    const std::string id(hex);

    std::lock_guard guard(lock);
    // Sessions are cleared out only here. A failure is ignored, as sessionAccount() refuses ended
    // sessions anyway.
    Statement purge(db, "DELETE FROM sessions WHERE expires <= ?1");
    if (purge.ok())
    {
        purge.bind(1, now());
        purge.step();
    }
    // Selecting from accounts makes the insert depend on the account: for an unknown address no
    // row is added, the change count is 0 and no identifier is returned.
    Statement insert(db, "INSERT INTO sessions (id, email, expires) "
                         "SELECT ?1, email, ?3 FROM accounts WHERE email = ?2");
    if (!insert.ok())
        return std::nullopt;
    insert.bind(1, id);
    insert.bind(2, email);
    insert.bind(3, now() + lifetime.count());
    if (insert.step() != SQLITE_DONE || sqlite3_changes(db) != 1)
        return std::nullopt;
    return id;
}

std::optional<std::string> AccountStore::sessionAccount(const std::string& sessionId)
{
    // An identifier of the wrong length is turned away without taking the lock or asking the
    // database.
    if (sessionId.size() != sessionIdLength)
        return std::nullopt;
    std::lock_guard guard(lock);
    Statement select(db, "SELECT email FROM sessions WHERE id = ?1 AND expires > ?2");
    if (!select.ok())
        return std::nullopt;
    select.bind(1, sessionId);
    select.bind(2, now());
    if (select.step() != SQLITE_ROW)
        return std::nullopt;
    const auto email = select.text(0);
    // With a lifetime of 3600, a use at second 1000 moves the end to 4600; at 4600 the session has
    // ended, since the end must be later than now. If this update fails, the account is still
    // returned.
    Statement touch(db, "UPDATE sessions SET expires = ?2 WHERE id = ?1");
    if (touch.ok())
    {
        touch.bind(1, sessionId);
        touch.bind(2, now() + lifetime.count());
        touch.step();
    }
    return email;
}

// An unknown identifier deletes nothing and is not reported.
void AccountStore::endSession(const std::string& sessionId)
{
    std::lock_guard guard(lock);
    Statement remove(db, "DELETE FROM sessions WHERE id = ?1");
    if (!remove.ok())
        return;
    remove.bind(1, sessionId);
    remove.step();
}
