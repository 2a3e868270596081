#pragma once

namespace Tessera
{

/** Told by a master parameter each time it has moved one of its slaves, with the
    slave's parameter index and its new normalised value. Called on the thread that
    set the master. */
class TSFLinkObserver
{
public:
    virtual void slaveChanged(int index, float normalized) = 0;

protected:
    ~TSFLinkObserver() = default;
};

} // namespace Tessera
