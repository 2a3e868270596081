/*
 * Drives the registry through handles and checks the result code of each kind of answer: type
 * mismatch, missing key, deleted key, missing value. The fixture hands each of its tests a fresh
 * registry that is already initialised and releases it afterwards. The last two tests create their
 * own, because one needs the state before initialise() and the other follows the reference count
 * down to zero.
 */
#include "registry/QLRegistry.h"
#include "registry/REGBoolKey.h"

#include <gtest/gtest.h>

using namespace Tessera;

namespace
{
struct RegistryFixture : testing::Test
{
    RegistryFixture() { registry->initialise(); }
    ~RegistryFixture() override { registry->Release(); }

    // Uses EXPECT rather than ASSERT because a gtest ASSERT can only stand in a function returning
    // void; after a failure the test goes on with whatever handle h holds.
    REGKeyHandle create(REGKeyHandle parent, const char* name, std::uint32_t type)
    {
        REGKeyHandle h = 0;
        EXPECT_EQ(registry->createKey(parent, name, type, &h), Result::ok) << name;
        return h;
    }

    // Member initialisers run before the constructor body, so the registry exists by the time
    // initialise() is called on it.
    QLRegistry* registry = QLRegistry::create();
};
} // namespace

TEST_F(RegistryFixture, OpeningAKeyAsAnotherTypeFails)
{
    const auto effects = create(rootKeyHandle, "Effects", REGType::folder);
    REGKeyHandle h = 0;
    EXPECT_EQ(registry->openKey(rootKeyHandle, "Effects", REGType::longInt, &h), Result::keyTypeMismatch);
    EXPECT_EQ(registry->createKey(rootKeyHandle, "Effects", REGType::longInt, &h), Result::keyTypeMismatch);
    ASSERT_EQ(registry->openKey(rootKeyHandle, "Effects", REGType::folder, &h), Result::ok);
    EXPECT_EQ(h, effects);
    // Names are compared byte for byte, so a change of case names another key.
    EXPECT_EQ(registry->openKey(rootKeyHandle, "effects", REGType::folder, &h), Result::keyNotFound);
    EXPECT_EQ(registry->createKey(rootKeyHandle, "X", fourCC("KXyz"), &h), Result::keyNotFound);
}

TEST_F(RegistryFixture, ValuesGoThroughTheRawForm)
{
    const auto flag = create(rootKeyHandle, "EnableSupportMenu", REGType::boolean);
    const std::uint8_t on[4] = {1, 0, 0, 0};
    ASSERT_EQ(registry->setValue(flag, on, 4), Result::ok);
    EXPECT_TRUE(static_cast<REGBoolKey*>(registry->keyOf(flag))->getValue());

    // The buffer is deliberately shorter than the four-byte value. size goes in as the capacity,
    // 2, and comes back as the length of the value, 4.
    std::uint8_t out[2] = {};
    std::int32_t size = 2;
    ASSERT_EQ(registry->getValue(flag, out, &size), Result::ok);
    EXPECT_EQ(size, 4); // the full size is reported, only what fits is copied
    EXPECT_EQ(out[0], 1);

    std::uint32_t type = 0;
    // Eight characters leave room for seven of the name and the terminator, hence "EnableS".
    char name[8];
    ASSERT_EQ(registry->getKeyInfo(flag, &type, name, sizeof name), Result::ok);
    EXPECT_EQ(type, REGType::boolean);
    EXPECT_STREQ(name, "EnableS");

    size = 0;
    EXPECT_EQ(registry->getValue(rootKeyHandle, nullptr, &size), Result::keyHasNoValue);
}

TEST_F(RegistryFixture, DeletedKeysAnswerDeletedAndLeaveTheListing)
{
    const auto a = create(rootKeyHandle, "A", REGType::folder);
    const auto child = create(a, "Child", REGType::longInt);
    create(rootKeyHandle, "B", REGType::folder);
    ASSERT_EQ(registry->deleteKey(a), Result::ok);

    std::uint32_t count = 0;
    ASSERT_EQ(registry->getChildCount(rootKeyHandle, &count), Result::ok);
    EXPECT_EQ(count, 1u);
    // Index 0 is B although A was created first: the index counts only children that are not
    // deleted.
    REGKeyHandle first = 0;
    ASSERT_EQ(registry->getChildKey(rootKeyHandle, 0, &first), Result::ok);
    char name[4];
    registry->getKeyInfo(first, nullptr, name, sizeof name);
    EXPECT_STREQ(name, "B");

    // Deleting A reaches the keys below it too, so the handle of its child answers the same way.
    EXPECT_EQ(registry->setValue(child, "\0\0\0\0", 4), Result::keyDeleted);
    EXPECT_EQ(registry->getChildCount(a, &count), Result::keyDeleted);
    EXPECT_EQ(registry->deleteKey(a), Result::keyDeleted);
    REGKeyHandle again = 0;
    EXPECT_EQ(registry->openKey(rootKeyHandle, "A", REGType::folder, &again), Result::keyNotFound);
    // A deleted key no longer holds its name, so "A" can be created again, even with another type.
    // It gets a new handle, and the old one cannot reach the new key.
    ASSERT_EQ(registry->createKey(rootKeyHandle, "A", REGType::longInt, &again), Result::ok);
    EXPECT_NE(again, a);
}

TEST_F(RegistryFixture, HandlesDoNotOutliveAReset)
{
    const auto a = create(rootKeyHandle, "A", REGType::folder);
    registry->initialise();
    std::uint32_t count = 0;
    // A reset forgets the handle altogether, so the answer is keyNotFound and not keyDeleted; the
    // root handle stays usable.
    EXPECT_EQ(registry->getChildCount(a, &count), Result::keyNotFound);
    EXPECT_EQ(registry->getChildCount(rootKeyHandle, &count), Result::ok);
    EXPECT_EQ(count, 0u);
}

TEST(QLRegistry, AnswersNotInitialisedUntilInitialised)
{
    auto* registry = QLRegistry::create();
    REGKeyHandle h = 0;
    EXPECT_EQ(registry->createKey(rootKeyHandle, "A", REGType::folder, &h), Result::registryNotInitialised);
    EXPECT_EQ(registry->loadPersistent("QLPluginRegistry"), Result::registryFormat);
    EXPECT_EQ(registry->savePersistent("QLPluginRegistry"), Result::valueNotStored);
    registry->Release();
}

TEST(QLRegistry, OffersBothInterfacesOnOneCount)
{
    auto* registry = QLRegistry::create();
    void* access = nullptr;
    ASSERT_EQ(registry->QueryInterface(IID_IQLRegistryAccess, &access), Result::ok);
    EXPECT_EQ(static_cast<IQLRegistryAccess*>(access)->initialise(), Result::ok);
    void* other = nullptr;
    EXPECT_EQ(registry->QueryInterface(IID_ICommonStream, &other), Result::notSupported);
    // create() gave one reference and QueryInterface added a second, so the releases answer 1 and
    // then 0, whichever interface they go through.
    EXPECT_EQ(static_cast<IQLRegistryAccess*>(access)->Release(), 1u);
    EXPECT_EQ(registry->Release(), 0u);
}
