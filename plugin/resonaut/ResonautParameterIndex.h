#pragma once

namespace Tessera
{

/** Indices of the effect's parameters in every program. 0-20 are reported to the host;
    21-32 are internal (the editor's own values, never stored in a chunk). */
namespace ResonautParameterIndex
{
constexpr int inLevel = 0;
constexpr int outLevel = 1;
constexpr int softSat = 2;
constexpr int drive = 3;
constexpr int damp = 4;
constexpr int lfoSpeed = 5;
constexpr int lfoDivisor = 6;
constexpr int lfoShape = 7;
constexpr int lfoAmount = 8;
constexpr int lfoSync = 9;
constexpr int resonance = 10;
constexpr int cutOff = 11;
constexpr int slope = 12;
constexpr int phase = 13;
constexpr int lpHp = 14;
constexpr int envAttack = 15;
constexpr int envHold = 16;
constexpr int envDecay = 17;
constexpr int envAverage = 18;
constexpr int envAmount = 19;
/** Reported to the host, read by nothing. */
constexpr int spare = 20;
/** Slaves of LFOAmount, EnvAmount and CutOff (relative links). */
constexpr int lfoAmountShadow = 25;
constexpr int envAmountShadow = 26;
constexpr int cutOffShadow = 27;

/** Parameters the algorithm maps onto its modules (0-19). */
constexpr int soundCount = 20;
/** Parameters the host sees. */
constexpr int hostCount = 21;
/** Parameters of a program. */
constexpr int count = 33;

/** LFOSync values. */
constexpr int syncOff = 0;
constexpr int syncWithoutTempo = 1;
constexpr int synced = 2;
} // namespace ResonautParameterIndex

} // namespace Tessera
