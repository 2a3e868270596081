/*
 * Builds registry trees for tests and compares two trees through gtest expectations. The fill
 * functions create a folder first and hang typed keys below the handle it returns. The compare
 * functions walk a pair of trees recursively, one matching children by position and the other by
 * name, and both pass over deleted keys.
 */
#pragma once

// A registry holding one key of every type, for the stored-form tests.

#include "registry/QLRegistry.h"
#include "registry/REGBoolKey.h"
#include "registry/REGByteKey.h"
#include "registry/REGChunkKey.h"
#include "registry/REGClassIDKey.h"
#include "registry/REGFloatKey.h"
#include "registry/REGInt32Key.h"
#include "registry/REGLongKey.h"
#include "registry/REGStringKey.h"

#include <gtest/gtest.h>

namespace Tessera::testing
{

template <class Key>
Key& addKey(QLRegistry& r, REGKeyHandle parent, const char* name, REGKeyHandle* handle = nullptr)
{
    REGKeyHandle h = 0;
    // A default-constructed Key supplies the type tag; the cast below relies on createKey building
    // that same class for it.
    EXPECT_EQ(r.createKey(parent, name, Key().getTypeInfo(), &h), Result::ok);
    if (handle)
        *handle = h;
    return *static_cast<Key*>(r.keyOf(h));
}

/** Effects (KDef) { EnableSupportMenu (KBoo, true) }. */
inline void fillSupportMenuTree(QLRegistry& r)
{
    REGKeyHandle effects = 0;
    r.createKey(rootKeyHandle, "Effects", REGType::folder, &effects);
    addKey<REGBoolKey>(r, effects, "EnableSupportMenu").setValue(true);
}

// Puts five keys inside a folder and five at the root, so a round trip covers nesting as well as
// the encodings.
inline void fillEveryType(QLRegistry& r)
{
    REGKeyHandle folder = 0;
    r.createKey(rootKeyHandle, "Folder", REGType::folder, &folder);
    addKey<REGBoolKey>(r, folder, "bool").setValue(true);
    addKey<REGByteKey>(r, folder, "byte").setValue(0x80);
    addKey<REGLongKey>(r, folder, "long").setValue(-7);
    addKey<REGInt32Key>(r, folder, "int32").setValue(0xCAFEF00D);
    addKey<REGFloatKey>(r, folder, "float").setValue(0.125f);
    addKey<REGStringKey>(r, rootKeyHandle, "string").setValue("Presets/Resonaut");
    addKey<REGChunkKey>(r, rootKeyHandle, "chunk").setValue({0, 1, 0xFE});
    addKey<REGClassIDKey>(r, rootKeyHandle, "clid").setValue({0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}});
    addKey<REGStreamKey>(r, rootKeyHandle, "stream").setValue({4});
    addKey<REGFileSpecKey>(r, rootKeyHandle, "filespec").setValue({});
}

/** Both trees hold the same keys, in the same order, with the same values. */
inline void expectSameTree(const REGKeyBase& a, const REGKeyBase& b)
{
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(a.getTypeInfo(), b.getTypeInfo()) << a.getName();
    // Values are compared as text, which works through the base class without knowing the key's
    // type.
    std::string ta, tb;
    a.toText(ta);
    b.toText(tb);
    EXPECT_EQ(ta, tb) << a.getName();
    // A mismatch leaves the function here, since the last loop indexes cb by the size of ca.
    ASSERT_EQ(a.liveChildCount(), b.liveChildCount()) << a.getName();
    std::vector<const REGKeyBase*> ca, cb;
    // Deleted keys remain in children(), so the live ones are collected first to make equal
    // indices mean equal positions.
    for (const auto& c : a.children())
        if (!c->isDeleted())
            ca.push_back(c.get());
    for (const auto& c : b.children())
        if (!c->isDeleted())
            cb.push_back(c.get());
    for (std::size_t i = 0; i < ca.size(); ++i)
        expectSameTree(*ca[i], *cb[i]);
}

/** Both trees hold the same keys with the same values, in any order. */
inline void expectSameKeys(const REGKeyBase& a, const REGKeyBase& b)
{
    // Names are not compared at this level: the loop matches children by name, and the two
    // starting keys may be named differently.
    EXPECT_EQ(a.getTypeInfo(), b.getTypeInfo()) << a.getName();
    std::string ta, tb;
    a.toText(ta);
    b.toText(tb);
    EXPECT_EQ(ta, tb) << a.getName();
    // With equal counts and unique sibling names, finding each live child of a in b is enough.
    ASSERT_EQ(a.liveChildCount(), b.liveChildCount()) << a.getName();
    for (const auto& child : a.children())
    {
        if (child->isDeleted())
            continue;
        const auto* other = b.findChild(child->getName());
        ASSERT_NE(other, nullptr) << child->getName();
        expectSameKeys(*child, *other);
    }
}

} // namespace Tessera::testing
