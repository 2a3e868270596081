/*
 * Stores a value and passes the change on to linked parameters. setPlain stores through the base
 * class, measures how far the value really moved and hands that to propagate, which calls setPlain
 * on each enabled slave, so a change runs down chains depth first. Each link is held twice, in the
 * master's slaves and in the slave's masters, and link, unlink and the destructor must keep both
 * lists in step. The guard flag ends the recursion when links form a cycle.
 */
#include "params/LinkedParameter.h"

#include "params/TSFLinkObserver.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{

LinkedParameter::LinkedParameter(int index, float defaultValue, float min, float max,
                                 const char* name, const char* unit, const char* displayFormat,
                                 const char* scanFormat, std::uint32_t flags)
    : TSFScaledFloat(index, defaultValue, min, max, name, unit, displayFormat, scanFormat, flags)
{
}

// Only the base part is copied; the lists, switches, guard and observer take their in-class
// defaults, because copied pointers would have no matching entry on the other side.
LinkedParameter::LinkedParameter(const LinkedParameter& other) : TSFScaledFloat(other) {}

LinkedParameter::~LinkedParameter()
{
    for (auto* slave : slaves)
        std::erase(slave->masters, this);
    for (auto* master : masters)
        std::erase(master->slaves, this);
}

std::unique_ptr<TSFParameterBase> LinkedParameter::clone() const
{
    return std::unique_ptr<TSFParameterBase>(new LinkedParameter(*this));
}

void LinkedParameter::setPlain(float value)
{
    if (guard || std::isnan(value))
        return;
    // Cleared on every way out, so a failure further down never freezes the value.
    struct Guard
    {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } entered(guard);
    // Read before the store: the difference of two stored values includes clamping, so with a
    // maximum of 100 a move from 90 to 130 passes on 10.
    const float old = getValue();
    TSFScaledFloat::setPlain(value);
    propagate(getValue() - old);
}

CommonResult LinkedParameter::link(LinkedParameter* slave)
{
    if (!slave || slave == this || hasSlave(slave))
        return Result::generalFailure;
    slaves.push_back(slave);
    slave->addMaster(this);
    return Result::ok;
}

CommonResult LinkedParameter::unlink(LinkedParameter* slave)
{
    if (!slave || !hasSlave(slave))
        return Result::generalFailure;
    std::erase(slaves, slave);
    slave->removeMaster(this);
    return Result::ok;
}

bool LinkedParameter::hasSlave(const LinkedParameter* p) const
{
    return std::find(slaves.begin(), slaves.end(), p) != slaves.end();
}

bool LinkedParameter::hasMaster(const LinkedParameter* p) const
{
    return std::find(masters.begin(), masters.end(), p) != masters.end();
}

bool LinkedParameter::setSlaveLinkEnabled(int slaveIndex, bool on)
{
    const auto it = std::find_if(slaves.begin(), slaves.end(),
                                 [slaveIndex](auto* s) { return s->getIndex() == slaveIndex; });
    if (it == slaves.end())
        return false;
    (*it)->setLinkEnabled(on);
    return true;
}

void LinkedParameter::addMaster(LinkedParameter* master)
{
    if (master && !hasMaster(master))
        masters.push_back(master);
}

void LinkedParameter::removeMaster(LinkedParameter* master)
{
    std::erase(masters, master);
}

void LinkedParameter::propagate(float delta)
{
    if (!propagateOn)
        return;
    // By position: an observer may link or unlink while being told.
    for (std::size_t i = 0; i < slaves.size(); ++i)
    {
        LinkedParameter* slave = slaves[i];
        if (!slave->getLinkEnabled())
            continue;
        // The slave's own setPlain clamps to its range and moves its slaves in turn before the
        // observer hears of this one.
        slave->setPlain((linkMode & copyValue) ? getValue() : slave->getValue() + delta);
        if (linkMode & copyName)
            slave->setName(getName());
        if (observer)
            observer->slaveChanged(slave->getIndex(), slave->getNormalized());
    }
}

} // namespace Tessera
