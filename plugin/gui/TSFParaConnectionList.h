#pragma once

#include "gui/TSFParaConnection.h"

#include <memory>
#include <vector>

namespace Tessera
{

class TSFAudioEffectX;
class TSFControl;

/** The editor's ties between parameters and controls: at most one connection per
    parameter index, in the order of first use. Parameter changes reach the controls
    through refresh; the modified level of a parameter counts the refreshes it still
    needs. Thread: the host's user-interface thread. */
class TSFParaConnectionList
{
public:
    /** Index that refreshes every connection. */
    static constexpr int allParameters = -1;

    explicit TSFParaConnectionList(TSFAudioEffectX* effect) : listEffect(effect) {}
    virtual ~TSFParaConnectionList() = default;

    /** Adds control to the connection of index (TSFControl::ownTag: its tag), made when
        missing; answers the number of connections. */
    int connect(TSFControl* control, int index);
    /** Removes control from the first connection holding it. */
    void disconnect(TSFControl* control);
    /** Deletes every connection (the controls stay). */
    void deleteConnections();
    const std::vector<std::unique_ptr<TSFParaConnection>>& getConnections() const
    {
        return connections;
    }

    /** Brings the controls of index (allParameters: of all) up to the parameter's value
        when it is marked modified, and lowers the mark. One index: true while it is still
        marked. allParameters: answers -1. */
    int refresh(int index);
    /** Each connected control's default value becomes its parameter's current value. */
    void storeDefaults();

private:
    TSFParaConnection* find(int index) const;
    bool refreshOne(TSFParaConnection& connection, bool& stillModified);

    TSFAudioEffectX* listEffect;
    std::vector<std::unique_ptr<TSFParaConnection>> connections;
};

} // namespace Tessera
