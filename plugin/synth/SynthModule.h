#pragma once

namespace Tessera
{

class SynthModSource;
class SynthModDest;

/** Base of every module of the synthesis network. A concrete module combines this part with
    a `SynthModSource` part (control outputs) and/or a `SynthModDest` part (control inputs),
    both of which derive virtually from this class, so the parts reach each other through
    `asSource()` and `asDest()`.

    Thread: set-up, connection and `prepare` run on the thread that configures the effect
    while it is suspended; everything else on the audio thread. */
class SynthModule
{
public:
    SynthModule() = default;
    SynthModule(const SynthModule&) = delete;
    SynthModule& operator=(const SynthModule&) = delete;
    virtual ~SynthModule() = default;

    /** Stores the rate; the reciprocal is only recomputed for a positive rate. */
    virtual void setSampleRate(float rate);
    /** Called at the start of each block when `wantsBlockStart()`. */
    virtual void blockStart(int /*frames*/) {}
    /** Called at the end of each block when `wantsBlockEnd()`. */
    virtual void blockEnd() {}
    virtual void activate() { active_ = true; }
    virtual void deactivate() { active_ = false; }
    bool isActive() const { return active_; }
    /** Answers 0 on success; anything else fails the algorithm's block-size change. */
    virtual int setBlockSize(int frames);
    int getBlockSize() const { return blockSize_; }

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_; }

    bool wantsBlockStart() const { return wantsBlockStart_ != 0; }
    bool wantsBlockEnd() const { return wantsBlockEnd_ != 0; }

    bool hasOutputs() const { return hasOutputs_; }
    /** Answers the old value. */
    bool setHasOutputs(bool flag);
    bool hasInputs() const { return hasInputs_; }
    bool setHasInputs(bool flag);

    virtual SynthModSource* asSource() { return nullptr; }
    virtual SynthModDest* asDest() { return nullptr; }

    float getSampleRate() const { return sampleRate_; }

protected:
    float sampleRate_ = 0.0f;
    float sampleRateReciprocal_ = 1.0f;
    int blockSize_ = 0;
    int wantsBlockStart_ = 0;
    int wantsBlockEnd_ = 0;

private:
    bool active_ = false;
    const char* name_ = "";
    bool hasInputs_ = false;
    bool hasOutputs_ = false;
};

} // namespace Tessera
