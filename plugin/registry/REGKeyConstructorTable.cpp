/*
 * Builds key objects from type codes. Each key class is wrapped in a small constructor object, and
 * create() walks these in the order they were added until a code matches. The table starts empty,
 * so registerStandardTypes() or add() must run before create() can make anything.
 */
#include "registry/REGKeyConstructorTable.h"

#include "registry/REGBoolKey.h"
#include "registry/REGByteKey.h"
#include "registry/REGChunkKey.h"
#include "registry/REGClassIDKey.h"
#include "registry/REGDefaultKey.h"
#include "registry/REGFloatKey.h"
#include "registry/REGInt32Key.h"
#include "registry/REGLongKey.h"
#include "registry/REGStringKey.h"

namespace Tessera
{

namespace
{
template <class Key>
class KeyConstructor : public IREGKeyConstructor
{
public:
    // Asks a temporary key for its code, so the code is written down only in the key class itself.
    std::uint32_t typeCode() const override { return Key().getTypeInfo(); }
    std::unique_ptr<REGKeyBase> create() const override { return std::make_unique<Key>(); }
};
} // namespace

void REGKeyConstructorTable::registerStandardTypes()
{
    add(std::make_unique<KeyConstructor<REGDefaultKey>>());
    add(std::make_unique<KeyConstructor<REGBoolKey>>());
    add(std::make_unique<KeyConstructor<REGByteKey>>());
    add(std::make_unique<KeyConstructor<REGLongKey>>());
    add(std::make_unique<KeyConstructor<REGInt32Key>>());
    add(std::make_unique<KeyConstructor<REGFloatKey>>());
    add(std::make_unique<KeyConstructor<REGStringKey>>());
    add(std::make_unique<KeyConstructor<REGChunkKey>>());
    add(std::make_unique<KeyConstructor<REGClassIDKey>>());
    // Stream and file spec keys behave as chunks but are registered under their own codes, so the
    // type survives being made through the table.
    add(std::make_unique<KeyConstructor<REGStreamKey>>());
    add(std::make_unique<KeyConstructor<REGFileSpecKey>>());
}

void REGKeyConstructorTable::add(std::unique_ptr<IREGKeyConstructor> constructor)
{
    // Must not be null, because create() calls it unchecked. If two share a code, the one added
    // first wins.
    constructors.push_back(std::move(constructor));
}

std::unique_ptr<REGKeyBase> REGKeyConstructorTable::create(std::uint32_t typeCode) const
{
    for (const auto& c : constructors)
        if (c->typeCode() == typeCode)
            return c->create();
    return nullptr;
}

} // namespace Tessera
