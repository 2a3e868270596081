#pragma once

#include "platform/EngineDriver.h"

namespace sonaro::engine_test
{

/** The class of the test driver library (testing/TestEngineDriver.cpp). */
constexpr EngineDriverAbi::Guid testDriverClassId {
    0x0B1E55ED, 0x7E57, 0x4D21, {0x9A, 0x10, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
/** Its buffer size; it accepts 48000 Hz only. */
constexpr int testDriverBufferSize = 240;

/** Exported by the test driver: runs one buffer of the started driver on the
    caller's thread (inputs and outputs: two channels of testDriverBufferSize
    samples); false when the driver is not started. */
using TestDriverPump = bool (*)(const float* const* inputs, float* const* outputs);
constexpr const char* testDriverPumpName = "testDriverPump";

} // namespace sonaro::engine_test
