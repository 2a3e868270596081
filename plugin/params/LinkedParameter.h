#pragma once

#include "params/TSFScaledFloat.h"
#include "runtime/CommonResult.h"

#include <vector>

namespace Tessera
{

class TSFLinkObserver;

/** A scaled float that drags other parameters (its slaves) along when its value
    changes: by the same difference (relative link, the default) or to the same
    value (copy link). Links may form cycles; a re-entry guard stops a change from
    coming back to a parameter that is still passing it on. Links, switches and
    the observer belong to the user-interface thread. */
class LinkedParameter : public TSFScaledFloat
{
public:
    /** Link mode bits. */
    static constexpr int copyValue = 1; ///< slaves take this value instead of the difference
    static constexpr int copyName = 2;  ///< slaves also take this parameter's name

    LinkedParameter(int index, float defaultValue, float min, float max, const char* name = nullptr,
                    const char* unit = nullptr, const char* displayFormat = nullptr,
                    const char* scanFormat = nullptr, std::uint32_t flags = 0);
    /** Leaves every link it is part of, so no master or slave keeps a dangling
        pointer. */
    ~LinkedParameter() override;

    /** Starts with no links and the switches at their defaults. */
    std::unique_ptr<TSFParameterBase> clone() const override;

    /** Unless the guard is set: stores the value (clamped), then propagates the
        difference between the new and the old value. NaN is ignored. */
    void setPlain(float value) override;

    /** Appends slave and makes this parameter one of its masters. Refused with
        Result::generalFailure when slave is null, this parameter, or already a
        slave. */
    virtual CommonResult link(LinkedParameter* slave);
    /** Removes both entries; Result::generalFailure when slave is not a slave. */
    virtual CommonResult unlink(LinkedParameter* slave);
    virtual bool hasSlave(const LinkedParameter* p) const;
    virtual bool hasMaster(const LinkedParameter* p) const;
    /** Switches the link-enabled switch of the first slave whose parameter index
        is slaveIndex; false when there is none. */
    virtual bool setSlaveLinkEnabled(int slaveIndex, bool on);
    /** Whether masters move this parameter (default on). */
    virtual bool getLinkEnabled() const { return linkEnabled; }
    virtual void setLinkEnabled(bool on) { linkEnabled = on; }
    /** Whether this parameter moves its slaves (default on). */
    virtual void setPropagate(bool on) { propagateOn = on; }
    virtual bool getPropagate() const { return propagateOn; }
    virtual void setLinkMode(int mode) { linkMode = mode; }
    virtual int getLinkMode() const { return linkMode; }
    /** Told of every slave change this parameter makes; null for none. Not owned. */
    virtual void setObserver(TSFLinkObserver* o) { observer = o; }
    virtual void addMaster(LinkedParameter* master);
    virtual void removeMaster(LinkedParameter* master);
    /** Moves every enabled slave, in the order linked, by delta (or to this value
        with copyValue), when the propagate switch is on. */
    virtual void propagate(float delta);

    std::size_t slaveCount() const { return slaves.size(); }

protected:
    LinkedParameter(const LinkedParameter& other);

private:
    std::vector<LinkedParameter*> slaves;
    std::vector<LinkedParameter*> masters;
    bool guard = false;
    bool linkEnabled = true;
    bool propagateOn = true;
    int linkMode = 0;
    TSFLinkObserver* observer = nullptr;
};

} // namespace Tessera
