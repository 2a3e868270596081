/*
 * Serves two kinds of store behind one interface, chosen by comparing the path with
 * RegistryHive::rootName: the system registry when they are equal, a text file otherwise. For the
 * registry, a read copies the owned keys into a tree, and an update reads them twice, lets the
 * edit change one tree and writes the differences from the other. For a file, an update parses the
 * whole text and replaces it after the edit. An update holds one StoreLock from its first reading
 * to its last write, so that two updates do not undo each other's changes.
 */
#include "common/RegistryStore.h"

#include "common/WholeFile.h"
#include "common/WideText_windows.h"

#include <string_view>

namespace Tessera::Platform
{

namespace
{
// 64 << 20 is 67,108,864 bytes. The limit applies to file stores; reading the system registry does
// not use it.
constexpr std::size_t maxStoreBytes = std::size_t(64) << 20;

/** The keys of HKEY_CURRENT_USER that belong to this code base: the system registry store
    reads and writes these and never touches anything else of the user's registry. */
constexpr std::string_view ownedKeys[] = {"Software\\Quillon", "Software\\Sonaro m"};

/** One lock for every process of the user, held for the life of the object: a named
    mutex for the system registry, a locked "<file>.lock" for a file store. */
class StoreLock
{
public:
    explicit StoreLock(const std::string& store, bool exclusive)
    {
        if (store == RegistryHive::rootName)
        {
            // A mutex has one owner at a time, so exclusive plays no part here and readers also
            // wait for each other.
            mutex = ::CreateMutexW(nullptr, FALSE, L"Local\\Tessera.RegistryStore");
            // Any result but WAIT_FAILED counts as locked. That includes an abandoned mutex: when
            // its owner ended without releasing it, the next waiter becomes the owner.
            locked = mutex && ::WaitForSingleObject(mutex, INFINITE) != WAIT_FAILED;
            return;
        }
        file = ::CreateFileW(toWide(store + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
        OVERLAPPED at{};
        // Locks the single byte at offset 0, which works on an empty file too, as a locked range
        // may lie past the end. Without LOCKFILE_FAIL_IMMEDIATELY the call waits until the lock is
        // granted.
        locked = ::LockFileEx(file, exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, 1, 0, &at) != 0;
    }
    ~StoreLock()
    {
        if (mutex)
        {
            // Closing the handle does not give up ownership, so the mutex is released first.
            // Windows ties ownership to the thread, so the lock must be destroyed on the thread
            // that made it.
            if (locked)
                ::ReleaseMutex(mutex);
            ::CloseHandle(mutex);
        }
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file); // closing drops the lock
    }
    bool held() const { return locked; }

private:
    HANDLE mutex = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool locked = false;
};

bool makeParentFolders(const std::string& file)
{
    // Makes each folder from the top down: for "C:\a\s.reg" the cuts give "C:", which is skipped,
    // and then "C:\a". The last part has no separator after it and is left to be the file.
    for (auto cut = file.find_first_of("/\\", 1); cut != std::string::npos;
         cut = file.find_first_of("/\\", cut + 1))
    {
        const auto folder = file.substr(0, cut);
        if (folder.size() == 2 && folder[1] == ':')
            continue; // a drive
        if (!::CreateDirectoryW(toWide(folder).c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

// --- The system registry ---------------------------------------------------------------

/** Reads the values and subkeys of an open key into into; false on a read error. */
bool readKey(HKEY key, RegistryKey& into, std::size_t depth)
{
    // Depth counts keys below the root, so 512 is still read and 513 fails the whole read.
    if (depth > RegistryHive::maxDepth)
        return false;
    DWORD subkeys = 0, values = 0, longestSubkey = 0, longestName = 0, longestData = 0;
    if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr,
                           &values, &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    // The reported name lengths leave out the terminator, hence the extra character. The buffers
    // are sized once for the longest entry and reused for every value.
    std::wstring name(longestName + 1, L'\0');
    std::vector<BYTE> data(longestData + 2);
    for (DWORD i = 0; i < values; ++i)
    {
        // The sizes are set anew in each round because the call overwrites them with the actual
        // lengths. An entry that has outgrown the buffers since the query gives an error, and the
        // read fails instead of cutting it short.
        DWORD nameLength = DWORD(name.size()), type = 0, size = DWORD(data.size());
        if (::RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            return false;
        const std::string valueName = toUtf8(std::wstring_view(name.data(), nameLength));
        switch (type)
        {
        // The bytes are put together lowest first: 4B 44 65 66 becomes 0x6665444B. A REG_DWORD of
        // another size is left out of the tree.
        case REG_DWORD:
            if (size == 4)
                into.setValue(valueName, RegistryValue::fromDword(std::uint32_t(data[0]) |
                                                                  std::uint32_t(data[1]) << 8 |
                                                                  std::uint32_t(data[2]) << 16 |
                                                                  std::uint32_t(data[3]) << 24));
            break;
        case REG_SZ:
        {
            std::wstring_view text(reinterpret_cast<const wchar_t*>(data.data()),
                                   size / sizeof(wchar_t));
            // Stored text may end with a terminator or not, while the tree holds text without one;
            // writeValue adds it again.
            while (!text.empty() && text.back() == L'\0')
                text.remove_suffix(1);
            into.setValue(valueName, RegistryValue::fromString(toUtf8(text)));
            break;
        }
        case REG_BINARY:
            into.setValue(valueName, RegistryValue::fromBinary(data.data(), size));
            break;
        default:
            break; // types the programs never write are not part of the tree
        }
    }
    std::wstring subName(longestSubkey + 1, L'\0');
    for (DWORD i = 0; i < subkeys; ++i)
    {
        DWORD length = DWORD(subName.size());
        if (::RegEnumKeyExW(key, i, subName.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            return false;
        HKEY child = nullptr;
        if (::RegOpenKeyExW(key, subName.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS)
            return false;
        // The result is kept until the child handle is closed, so that a failure below does not
        // leak it.
        const bool ok = readKey(child, into.createSubkey(toUtf8(std::wstring_view(subName.data(), length))),
                                depth + 1);
        ::RegCloseKey(child);
        if (!ok)
            return false;
    }
    return true;
}

bool writeValue(HKEY key, const std::string& name, const RegistryValue& value)
{
    const std::wstring wideName = toWide(name);
    if (value.type == RegistryValue::string)
    {
        // The size passed on is in bytes and includes the terminator: four characters give (4 + 1)
        // * 2 = 10 bytes.
        const std::wstring text = toWide(std::string_view(
            reinterpret_cast<const char*>(value.data.data()), value.data.size()));
        return ::RegSetValueExW(key, wideName.c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(text.c_str()),
                                DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    // A dword is already held as four little-endian bytes, the layout of REG_DWORD, so the data
    // goes out unchanged.
    const DWORD type = value.type == RegistryValue::dword ? REG_DWORD : REG_BINARY;
    return ::RegSetValueExW(key, wideName.c_str(), 0, type, value.data.data(),
                            DWORD(value.data.size())) == ERROR_SUCCESS;
}

/** Makes the open key hold exactly what wanted holds; was is what it held when read. */
bool writeKey(HKEY key, const RegistryKey& wanted, const RegistryKey* was)
{
    // Deletes what was read before and is no longer wanted. Values that readKey skipped are not in
    // was, so they are not deleted here one by one; they go when their key is removed. A null was
    // means the key is new to the store and there is nothing to delete.
    if (was)
    {
        for (const auto& [name, value] : was->values())
            if (!wanted.value(name) &&
                ::RegDeleteValueW(key, toWide(name).c_str()) != ERROR_SUCCESS)
                return false;
        for (const auto& [name, child] : was->subkeys())
            if (!wanted.subkey(name) &&
                ::RegDeleteTreeW(key, toWide(name).c_str()) != ERROR_SUCCESS)
                return false;
    }
    for (const auto& [name, value] : wanted.values())
    {
        const RegistryValue* old = was ? was->value(name) : nullptr;
        // Unchanged values are not written again. With A=1, B=2 before and A=1, C=3 wanted, B is
        // deleted above, A is passed over and C is written.
        if ((!old || !(*old == value)) && !writeValue(key, name, value))
            return false;
    }
    for (const auto& [name, child] : wanted.subkeys())
    {
        HKEY sub = nullptr;
        // Opens the subkey if it exists and creates it otherwise, so new and old keys take the
        // same path.
        if (::RegCreateKeyExW(key, toWide(name).c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                              nullptr, &sub, nullptr) != ERROR_SUCCESS)
            return false;
        const bool ok = writeKey(sub, *child, was ? was->subkey(name) : nullptr);
        ::RegCloseKey(sub);
        if (!ok)
            return false;
    }
    return true;
}

bool readSystemRegistry(RegistryHive& hive)
{
    for (const auto path : ownedKeys)
    {
        HKEY key = nullptr;
        const LSTATUS opened =
            ::RegOpenKeyExW(HKEY_CURRENT_USER, toWide(path).c_str(), 0, KEY_READ, &key);
        // An owned key that does not exist is normal on a first start and just stays out of the
        // tree; other errors fail the read.
        if (opened == ERROR_FILE_NOT_FOUND)
            continue;
        if (opened != ERROR_SUCCESS)
            return false;
        auto* into = hive.create(path);
        // Both owned paths have two parts, so the key being filled is at depth 2 below the root.
        const bool ok = into && readKey(key, *into, 2);
        ::RegCloseKey(key);
        if (!ok)
            return false;
    }
    return true;
}

/** Writes the owned keys of hive (anything else in it is not the store's to write). */
bool writeSystemRegistry(const RegistryHive& hive, const RegistryHive& before)
{
    for (const auto path : ownedKeys)
    {
        const RegistryKey* wanted = hive.find(path);
        const RegistryKey* was = before.find(path);
        if (!wanted)
        {
            // If the key was not there before either, nothing needs to be done.
            if (was && ::RegDeleteTreeW(HKEY_CURRENT_USER, toWide(path).c_str()) != ERROR_SUCCESS)
                return false;
            // The result is not checked, so a key that is already gone does not fail the update.
            if (was)
                ::RegDeleteKeyW(HKEY_CURRENT_USER, toWide(path).c_str());
            continue;
        }
        HKEY key = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, toWide(path).c_str(), 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        const bool ok = writeKey(key, *wanted, was);
        ::RegCloseKey(key);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

RegistryStore::RegistryStore(std::string path) : file(std::move(path)) {}

// The path returned is no file name but the marker that StoreLock, read and update compare with to
// choose the system registry.
RegistryStore RegistryStore::forCurrentUser()
{
    return RegistryStore(std::string(RegistryHive::rootName));
}

RegistryStore::Status RegistryStore::read(RegistryHive& hive) const
{
    if (file == RegistryHive::rootName)
    {
        StoreLock lock(file, false);
        RegistryHive loaded;
        if (!readSystemRegistry(loaded))
            return Status::ioError;
        // Creating an owned key in the tree also creates the Software key above it, so the root is
        // empty exactly when neither owned key was found. An owned key without values still counts
        // as a store.
        const bool empty = loaded.root().subkeys().empty();
        // The caller's tree is replaced even when the answer is missing, and is then empty. A
        // missing file store leaves it as it was.
        hive = std::move(loaded);
        return empty ? Status::missing : Status::ok;
    }
    std::string text;
    WholeFileRead loaded = WholeFileRead::missing;
    {
        // The lock covers just the loading; parsing works on the private copy in text and need not
        // hold up writers.
        StoreLock lock(file, false);
        loaded = readWholeFile(file, text, maxStoreBytes);
    }
    if (loaded != WholeFileRead::ok)
        return loaded == WholeFileRead::missing ? Status::missing : Status::ioError;
    // Parsing goes into a separate object, so hive keeps its content when the text is corrupt.
    auto parsed = RegistryHive::fromText(text);
    if (!parsed)
        return Status::corrupt;
    hive = std::move(*parsed);
    return Status::ok;
}

RegistryStore::Status RegistryStore::update(const std::function<bool(RegistryHive&)>& edit)
{
    if (file == RegistryHive::rootName)
    {
        StoreLock lock(file, true);
        if (!lock.held())
            return Status::ioError;
        // The edit works on a second reading; only the differences reach the registry.
        RegistryHive before, hive;
        // A hive cannot be copied, since its keys own their subkeys through unique_ptr, so the
        // untouched tree for the comparison comes from another reading under the same lock.
        if (!readSystemRegistry(before) || !readSystemRegistry(hive))
            return Status::ioError;
        if (!edit(hive))
            return Status::ok;
        return writeSystemRegistry(hive, before) ? Status::ok : Status::ioError;
    }

    // The folders come before the lock, because the lock file lies beside the store and could not
    // be created without them.
    if (!makeParentFolders(file))
        return Status::ioError;
    StoreLock lock(file, true);
    if (!lock.held())
        return Status::ioError;

    RegistryHive hive;
    std::string text;
    switch (readWholeFile(file, text, maxStoreBytes))
    {
    case WholeFileRead::failed:
        return Status::ioError;
    case WholeFileRead::missing:
        break;
    case WholeFileRead::ok:
        // After a corrupt file the edit starts from an empty tree. The old text is saved before
        // edit is asked, so the copy is made even when the edit then declines.
        if (auto parsed = RegistryHive::fromText(text))
            hive = std::move(*parsed);
        else if (!replaceWholeFile(file + ".corrupt", text, 0600))
            return Status::ioError;
        break;
    }
    if (!edit(hive))
        return Status::ok;
    // Unlike the registry branch, this writes the whole tree anew, not just the differences.
    return replaceWholeFile(file, hive.toText(), 0600) ? Status::ok : Status::ioError;
}

} // namespace Tessera::Platform
