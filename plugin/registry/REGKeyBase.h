#pragma once

#include "registry/QLRegistryResult.h"
#include "runtime/CommonStreamWrapper.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tessera
{

namespace REGType
{
constexpr std::uint32_t deleted = fourCC("NULL");
constexpr std::uint32_t folder = fourCC("KDef");
constexpr std::uint32_t boolean = fourCC("KBoo");
constexpr std::uint32_t byte = fourCC("KByt");
constexpr std::uint32_t longInt = fourCC("KLng");
constexpr std::uint32_t int32 = fourCC("KI32");
constexpr std::uint32_t floating = fourCC("KFlt");
constexpr std::uint32_t string = fourCC("KStr");
constexpr std::uint32_t chunk = fourCC("KCnk");
constexpr std::uint32_t classID = fourCC("CLID");
constexpr std::uint32_t stream = fourCC("KStm");
constexpr std::uint32_t fileSpec = fourCC("KFSp");

/** The four characters of a type code in reading order. */
std::string toText(std::uint32_t code);
} // namespace REGType

/** One key of the preference tree: a type, a name unique among its siblings,
    the children in creation or load order, and a typed value.

    Every value has three forms: raw bytes (the value's memory image,
    little-endian, as the system registry stores it), the binary stream form
    (big-endian, for chunks) and a text form (for preference files). */
class REGKeyBase
{
public:
    explicit REGKeyBase(std::uint32_t typeCode) : type(typeCode) {}
    virtual ~REGKeyBase() = default;
    REGKeyBase(const REGKeyBase&) = delete;
    REGKeyBase& operator=(const REGKeyBase&) = delete;

    /** The type code; REGType::deleted once the key has been deleted. */
    virtual std::uint32_t getTypeInfo() const { return type; }
    /** Replaces the value with a copy of size bytes (0 empties it). */
    virtual CommonResult setRaw(const void* bytes, std::int32_t size) = 0;
    virtual CommonResult getRaw(std::vector<std::uint8_t>& bytes) const = 0;
    /** Binary stream form; failures are thrown as result codes. */
    virtual void readFromStream(const CommonStreamWrapper& stream) = 0;
    virtual void writeToStream(const CommonStreamWrapper& stream) const = 0;
    /** Text form; Result::registryFormat for text the type cannot read. */
    virtual CommonResult fromText(std::string_view text) = 0;
    virtual CommonResult toText(std::string& text) const = 0;

    bool isDeleted() const { return type == REGType::deleted; }
    /** The key and everything below it leave the stored forms. */
    void markDeleted() { type = REGType::deleted; }

    const std::string& getName() const { return name; }
    void setName(std::string_view newName) { name = newName; }
    REGKeyBase* getParent() const { return parent; }
    const std::vector<std::unique_ptr<REGKeyBase>>& children() const { return childKeys; }
    /** The first child of that name that is not deleted (exact bytes). */
    REGKeyBase* findChild(std::string_view childName) const;
    REGKeyBase& addChild(std::unique_ptr<REGKeyBase> child);
    /** Children not deleted. */
    std::uint32_t liveChildCount() const;

private:
    std::uint32_t type;
    std::string name;
    REGKeyBase* parent = nullptr;
    std::vector<std::unique_ptr<REGKeyBase>> childKeys;
};

} // namespace Tessera
