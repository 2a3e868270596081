#pragma once

#include "registry/REGKeyBase.h"

#include <memory>
#include <vector>

namespace Tessera
{

/** Makes keys of one type code. */
class IREGKeyConstructor
{
public:
    virtual ~IREGKeyConstructor() = default;
    virtual std::uint32_t typeCode() const = 0;
    virtual std::unique_ptr<REGKeyBase> create() const = 0;
};

/** The key types a registry knows, by type code. Every stored tree is read
    back through this table. */
class REGKeyConstructorTable
{
public:
    /** Registers the eleven key types, "KDef" first. */
    void registerStandardTypes();
    void add(std::unique_ptr<IREGKeyConstructor> constructor);
    void clear() { constructors.clear(); }
    bool empty() const { return constructors.empty(); }

    /** Null for a type code that is not registered. */
    std::unique_ptr<REGKeyBase> create(std::uint32_t typeCode) const;

private:
    std::vector<std::unique_ptr<IREGKeyConstructor>> constructors;
};

} // namespace Tessera
