#include "engine/MyAudioManager.h"

#include "engine/MyASIOAudioIODeviceType.h"
#include "engine/testing/FakeVirtualCardDriver.h"
#include "engine/testing/TestEngineDriver.h"
#include "platform/testing/FakeCardService_linux.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <thread>

namespace
{
using namespace sonaro;
constexpr int n = engine_test::testDriverBufferSize;

/** Multiplies the voice by one half. */
class HalfGain final : public juce::AudioIODeviceCallback
{
public:
    void audioDeviceIOCallbackWithContext(const float* const* in, int ins, float* const* out, int outs, int frames,
                                          const juce::AudioIODeviceCallbackContext&) override
    {
        for (int c = 0; c < outs; ++c)
            for (int i = 0; i < frames; ++i)
                out[c][i] = c < ins ? 0.5f * in[c][i] : 0.0f;
    }
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override { preparedRate = device->getCurrentSampleRate(); }
    void audioDeviceStopped() override { ++stops; }

    double preparedRate = 0.0;
    int stops = 0;
};

class MyAudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("engine-" + juce::Uuid().toString(), "");
        folder.createDirectory();
        ASSERT_TRUE(juce::File(SONARO_TEST_DRIVER).copyFileTo(folder.getChildFile("rirUdizo.so")));
        auto card = std::make_unique<FakeVirtualCardDriver>();
        card->present = false; // no virtual card: the link keeps the virtual microphone's ring
        manager = std::make_unique<MyAudioManager>(folder, std::move(card), engine_test::testDriverClassId);
    }

    void TearDown() override
    {
        manager.reset();
        folder.deleteRecursively();
    }

    /** One buffer of the device with inputs of the given levels whose sign alternates
        from sample to sample (+ at even samples: the highest frequency, which the offset
        remover after the effects passes at unity once settled); false when the device
        does not run. */
    bool pump(float left, float right, std::vector<float>& outL, std::vector<float>& outR)
    {
        void* handle = dlopen(folder.getChildFile("rirUdizo.so").getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr)
            return false;
        const auto run = reinterpret_cast<engine_test::TestDriverPump>(dlsym(handle, engine_test::testDriverPumpName));
        std::vector<float> inL(n), inR(n);
        for (int i = 0; i < n; ++i)
        {
            inL[std::size_t(i)] = i % 2 == 0 ? left : -left;
            inR[std::size_t(i)] = i % 2 == 0 ? right : -right;
        }
        outL.assign(n, -9.0f);
        outR.assign(n, -9.0f);
        const float* const in[2] = {inL.data(), inR.data()};
        float* const out[2] = {outL.data(), outR.data()};
        const bool ran = run != nullptr && run(in, out);
        dlclose(handle);
        return ran;
    }

    juce::File folder;
    std::unique_ptr<MyAudioManager> manager;
};

TEST_F(MyAudioManagerTest, OpensTheDefaultDeviceOfTypeSaoAtTheEngineRate)
{
    EXPECT_EQ(manager->openEngineDevice(2, 2), "");
    auto* device = manager->getCurrentAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getTypeName(), "SAO");
    EXPECT_EQ(device->getName(), "Test DOZERU");
    EXPECT_EQ(device->getCurrentBufferSizeSamples(), n);
    EXPECT_EQ(device->getCurrentSampleRate(), 48000.0);
    EXPECT_TRUE(manager->link().isThreadRunning());
    EXPECT_TRUE(manager->isEngineRunning());

    manager->closeEngineDevice();
    EXPECT_EQ(manager->getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE(manager->link().isThreadRunning());
    EXPECT_FALSE(manager->isEngineRunning());
}

TEST_F(MyAudioManagerTest, AnotherRateThanTheEnginesIsReported)
{
    EXPECT_FALSE(manager->isEngineRunning());
    manager->setSampleRate(96000);
    EXPECT_EQ(manager->openEngineDevice(2, 2), "----");
}

TEST_F(MyAudioManagerTest, BlocksRunTheMixerWithTheFirstCallbackAsEffects)
{
    HalfGain effects, second;
    manager->addEngineCallback(&effects);
    manager->addEngineCallback(&second); // only the first is the effect stage
    manager->setMicVolume(100);
    manager->setMonitor(true);
    manager->setMonitorVolume(50);
    manager->setRecordVolume(100);
    manager->setMicChannelCopy(2); // the right input feeds both channels
    ASSERT_EQ(manager->openEngineDevice(2, 2), "");
    EXPECT_EQ(effects.preparedRate, 48000.0);

    std::vector<float> left, right;
    // Half a second of blocks until the offset remover after the effects has settled.
    ASSERT_EQ(n % 2, 0);
    for (int b = 0; b < 24000 / n; ++b)
        ASSERT_TRUE(pump(0.9f, 0.5f, left, right));
    manager->link().micRing().clear();
    ASSERT_TRUE(pump(0.9f, 0.5f, left, right));
    // Voice 0.5 on both channels, effects 0.25, headphones at 50 %: 0.125.
    EXPECT_FLOAT_EQ(manager->getMicPeakLeft(), 0.5);
    EXPECT_FLOAT_EQ(manager->getMicPeakRight(), 0.5);
    for (int i = 0; i < n; ++i)
    {
        const float expected = i % 2 == 0 ? 0.125f : -0.125f;
        ASSERT_FLOAT_EQ(left[std::size_t(i)], expected) << i;
        ASSERT_FLOAT_EQ(right[std::size_t(i)], expected) << i;
    }
    // The virtual microphone's ring: the processed voice at record volume 100.
    std::vector<std::int32_t> mic(2 * n);
    ASSERT_EQ(manager->link().micRing().take(mic.data(), mic.size() * 4), mic.size() * 4);
    EXPECT_EQ(mic.front(), 536870912); // 0.25 × 2^31
    EXPECT_EQ(mic.back(), -536870912); // the last frame is an odd one

    manager->closeEngineDevice();
    EXPECT_FALSE(pump(0.5f, 0.5f, left, right));
    EXPECT_GE(effects.stops, 1);
    manager->removeEngineCallback(&second);
    manager->removeEngineCallback(&effects);
}

TEST_F(MyAudioManagerTest, OtherChannelCountsRenderTheCallbacksAsJuceDoes)
{
    std::vector<float> left, right;
    ASSERT_EQ(manager->openEngineDevice(1, 1), "");
    // No callbacks: silence.
    ASSERT_TRUE(pump(0.5f, 0.5f, left, right));
    EXPECT_EQ(left[0], 0.0f);

    HalfGain first, second;
    manager->addEngineCallback(&first);
    manager->addEngineCallback(&second);
    ASSERT_TRUE(pump(0.5f, 0.3f, left, right));
    EXPECT_FLOAT_EQ(left[0], 0.5f); // 0.25 from each callback, added
    EXPECT_EQ(right[0], 0.0f);     // the inactive output
    manager->removeEngineCallback(&second);
    manager->removeEngineCallback(&first);
}
} // namespace

namespace
{
/** The real socket backend against a local card service, restarted while the link
    thread talks to it and another thread asks whether the link is open. Under
    ThreadSanitizer a driver closed under the link thread's call (or its descriptor
    closed while in use) is reported. */
TEST(MyAudioManagerLink, RestartsWhileTheLinkRunsAgainstTheRealBackend)
{
    std::atomic<int> requests {0};
    sonaro::testing::FakeService service([&](const std::vector<std::uint8_t>& request) {
        ++requests;
        std::int32_t command = 0;
        std::memcpy(&command, request.data() + 4, 4);
        // Music and listen-only: 8 frames of a small value; the microphone: a count of 0.
        std::vector<std::int32_t> reply {0};
        if (command == VAD::readMusic || command == VAD::readListenOnly)
        {
            reply[0] = 64;
            reply.resize(1 + 16, 1000);
        }
        std::vector<std::uint8_t> bytes(reply.size() * 4);
        std::memcpy(bytes.data(), reply.data(), bytes.size());
        return bytes;
    });

    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("engine-link-" + juce::Uuid().toString(), "");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(juce::File(SONARO_TEST_DRIVER).copyFileTo(folder.getChildFile("rirUdizo.so")));
    {
        MyAudioManager manager(folder, VirtualCardDriver::create(), engine_test::testDriverClassId);
        std::atomic<bool> done {false};
        std::atomic<int> seenOpen {0};
        std::thread asker([&] {
            while (!done)
            {
                if (manager.link().isDriverOpen())
                    ++seenOpen;
                std::this_thread::yield();
            }
        });
        for (int round = 0; round < 4; ++round)
        {
            ASSERT_EQ(manager.openEngineDevice(2, 2), "");
            EXPECT_TRUE(manager.link().isDriverOpen());
            // Waits for the link thread's calls: a few passes of this start.
            const int before = requests.load();
            while (requests.load() < before + 6)
                std::this_thread::yield();
            manager.closeEngineDevice();
            EXPECT_FALSE(manager.link().isDriverOpen());
        }
        done = true;
        asker.join();
        EXPECT_GT(seenOpen.load(), 0);
    }
    folder.deleteRecursively();
}

/** The same with the in-memory card, whose connection is no more thread-safe than
    the socket's: a close under a call in flight shows here too. */
TEST(MyAudioManagerLink, RestartsWhileTheLinkRunsAgainstTheFakeCard)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("engine-link-" + juce::Uuid().toString(), "");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(juce::File(SONARO_TEST_DRIVER).copyFileTo(folder.getChildFile("rirUdizo.so")));
    {
        auto owned = std::make_unique<FakeVirtualCardDriver>();
        auto* card = owned.get();
        card->queue(VAD::readMusic, 64, std::vector<std::int32_t>(16, 1000));
        card->repeat = true;
        MyAudioManager manager(folder, std::move(owned), engine_test::testDriverClassId);
        for (int round = 0; round < 4; ++round)
        {
            ASSERT_EQ(manager.openEngineDevice(2, 2), "");
            // Waits for the link thread's calls: a few passes of this start.
            std::size_t seen = 0;
            while (seen < 6)
            {
                seen += card->takeRequests().size();
                std::this_thread::yield();
            }
            manager.closeEngineDevice();
        }
    }
    folder.deleteRecursively();
}
} // namespace
