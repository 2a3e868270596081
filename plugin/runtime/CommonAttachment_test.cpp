/*
 * Tests how attachments, their owner and the wrapper share references and pass messages.
 * LoggingAttachment records each attach, detach, notify and delete in a log owned by the test, so
 * comparing the log checks both what happened and in which order. Each test declares its log
 * first, because attachments still write to it while they are being destroyed.
 */
#include "runtime/CommonAttachment.h"
#include "runtime/CommonAttachmentWrapper.h"
#include "runtime/CommonOwnerListElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessera
{
namespace
{

/** Writes what happens to it into a shared log. */
class LoggingAttachment : public CommonAttachment
{
public:
    LoggingAttachment(std::uint32_t kind, std::string name, std::vector<std::string>& log,
                      CommonResult answer = Result::ok)
        : CommonAttachment(kind), name(std::move(name)), log(log), answer(answer)
    {
    }

    void attachedTo(CommonOwnerListElement&) override { log.push_back("attach " + name); }
    void detachedFrom(CommonOwnerListElement&) override { log.push_back("detach " + name); }
    CommonResult notify(std::uint32_t message, void* sender, void* context) override
    {
        log.push_back("notify " + name + " " + std::to_string(message));
        lastSender = sender;
        lastContext = context;
        // Detaching drops the owner's reference in the middle of this call. The answer member is
        // still read afterwards, so the caller of notify must keep the object alive until it
        // returns.
        if (detachOnNotify)
            detachOnNotify->detach(this);
        return answer;
    }

    // When set, the attachment removes itself from this owner on its next message. The pointer is
    // not owning.
    CommonOwnerListElement* detachOnNotify = nullptr;
    void* lastSender = nullptr;
    void* lastContext = nullptr;

private:
    // Private, so a test cannot delete the object directly or put it on the stack; it goes through
    // its last Release.
    ~LoggingAttachment() override { log.push_back("delete " + name); }

    std::string name;
    std::vector<std::string>& log;
    CommonResult answer;
};

constexpr std::uint32_t menuKind = fourCC("Menu");
constexpr std::uint32_t otherKind = fourCC("Othr");

TEST(CommonAttachment, OwnerHoldsAReferenceUntilItGoes)
{
    std::vector<std::string> log;
    {
        // The inner scope destroys the owner before the final log is compared.
        CommonOwnerListElement owner;
        auto* attachment = new LoggingAttachment(menuKind, "a", log);
        EXPECT_TRUE(owner.attach(attachment));
        attachment->Release(); // the creator's reference; the owner keeps it alive
        EXPECT_EQ(owner.getAttachmentCount(), 1);
        EXPECT_EQ(owner.getAttachment(0), attachment);
        EXPECT_EQ(log, (std::vector<std::string>{"attach a"}));
    }
    // The detach entry comes before the delete entry: the attachment is told while the owner's
    // reference still keeps it alive.
    EXPECT_EQ(log, (std::vector<std::string>{"attach a", "detach a", "delete a"}));
}

TEST(CommonAttachment, OwnerFindsAttachmentsByKindInAttachOrder)
{
    std::vector<std::string> log;
    CommonOwnerListElement owner;
    // The wrappers keep their own references, so the pointers stay valid for comparison after the
    // owner has let go.
    const auto a = CommonAttachmentWrapper::adopt(new LoggingAttachment(menuKind, "a", log));
    const auto b = CommonAttachmentWrapper::adopt(new LoggingAttachment(otherKind, "b", log));
    const auto c = CommonAttachmentWrapper::adopt(new LoggingAttachment(menuKind, "c", log));
    for (const auto* held : {&a, &b, &c})
        EXPECT_TRUE(owner.attach(held->get()));
    // Attaching the same object twice, or null, is refused and leaves the list at three entries,
    // which the lookups below rely on.
    EXPECT_FALSE(owner.attach(a.get()));
    EXPECT_FALSE(owner.attach(nullptr));

    EXPECT_EQ(owner.findAttachment(menuKind), a.get());
    // The second argument counts matches of that kind only: b lies between a and c but is skipped,
    // so match 1 is c.
    EXPECT_EQ(owner.findAttachment(menuKind, 1), c.get());
    EXPECT_EQ(owner.findAttachment(menuKind, 2), nullptr);
    EXPECT_EQ(owner.findAttachment(otherKind), b.get());
    EXPECT_EQ(owner.findAttachment(fourCC("None")), nullptr);
    EXPECT_EQ(owner.getAttachment(3), nullptr);
    EXPECT_EQ(owner.getAttachment(-1), nullptr);

    EXPECT_TRUE(owner.detach(a.get()));
    EXPECT_FALSE(owner.detach(a.get()));
    // With a gone, c moves up to be the first match of its kind.
    EXPECT_EQ(owner.findAttachment(menuKind), c.get());

    log.clear();
    owner.detachAll();
    // No delete entries appear, since the wrappers still hold a, b and c.
    EXPECT_EQ(log, (std::vector<std::string>{"detach c", "detach b"})); // last attached first
    EXPECT_EQ(owner.getAttachmentCount(), 0);
}

TEST(CommonAttachment, NotifyReachesEveryAttachmentAndAnswersTheFirstFailure)
{
    std::vector<std::string> log;
    CommonOwnerListElement owner;
    const auto a = CommonAttachmentWrapper::adopt(new LoggingAttachment(menuKind, "a", log));
    // Two different failures are used, so that the answer shows which of them was kept.
    const auto b = CommonAttachmentWrapper::adopt(
        new LoggingAttachment(menuKind, "b", log, Result::notSupported));
    const auto c = CommonAttachmentWrapper::adopt(
        new LoggingAttachment(menuKind, "c", log, Result::generalFailure));
    owner.attach(a.get());
    owner.attach(b.get());
    owner.attach(c.get());
    log.clear();

    int context = 0;
    // The code of b comes back, not the later one of c, and the log shows that c was still
    // notified after b had failed.
    EXPECT_EQ(owner.notifyAttachments(7, &context), Result::notSupported);
    EXPECT_EQ(log, (std::vector<std::string>{"notify a 7", "notify b 7", "notify c 7"}));
    const auto* first = static_cast<LoggingAttachment*>(a.get());
    EXPECT_EQ(first->lastSender, &owner);
    EXPECT_EQ(first->lastContext, &context);
}

TEST(CommonAttachment, AnAttachmentMayDetachItselfWhileNotified)
{
    std::vector<std::string> log;
    CommonOwnerListElement owner;
    auto* a = new LoggingAttachment(menuKind, "a", log);
    auto* b = new LoggingAttachment(menuKind, "b", log);
    owner.attach(a);
    owner.attach(b);
    // After these calls the owner holds the only references, so detaching a would delete it at
    // once unless the notifying loop held one too.
    a->Release();
    b->Release();
    a->detachOnNotify = &owner;
    log.clear();

    EXPECT_EQ(owner.notifyAttachments(1), Result::ok);
    // The delete of a comes after the notify of b: the loop keeps a alive beyond its own turn, and
    // removing a does not make it skip b.
    EXPECT_EQ(log, (std::vector<std::string>{"notify a 1", "detach a", "notify b 1", "delete a"}));
    EXPECT_EQ(owner.getAttachmentCount(), 1);
    EXPECT_EQ(owner.getAttachment(0), b);
}

TEST(CommonAttachment, WrapperThrowsFailuresAndAnswersQueries)
{
    std::vector<std::string> log;
    const auto failing = CommonAttachmentWrapper::adopt(
        new LoggingAttachment(menuKind, "f", log, Result::generalFailure));
    EXPECT_THROW(
        {
            try
            {
                failing.notify(3);
            }
            catch (CommonResult code)
            {
                // The code is checked inside the handler and then thrown on, because EXPECT_THROW
                // sees only the exception's type.
                EXPECT_EQ(code, Result::generalFailure);
                throw;
            }
        },
        CommonResult);
    // An empty wrapper throws too, instead of calling through null.
    EXPECT_THROW(CommonAttachmentWrapper().notify(3), CommonResult);

    const auto fine = CommonAttachmentWrapper::adopt(new LoggingAttachment(menuKind, "ok", log));
    EXPECT_EQ(fine.notify(4), Result::ok);

    void* object = nullptr;
    ASSERT_EQ(fine->QueryInterface(IID_CommonAttachment, &object), Result::ok);
    // QueryInterface stores an ICommonUnknown pointer in the void pointer, so the expected side is
    // cast to that type before comparing.
    EXPECT_EQ(object, static_cast<ICommonUnknown*>(fine.get()));
    EXPECT_EQ(fine->Release(), 1u); // the reference the query took
    EXPECT_EQ(fine->QueryInterface(CommonGUID{1, 2, 3, {}}, &object), Result::notSupported);
    // The earlier successful query left a pointer here, so null shows that the failed query
    // cleared it.
    EXPECT_EQ(object, nullptr);
}

} // namespace
} // namespace Tessera
