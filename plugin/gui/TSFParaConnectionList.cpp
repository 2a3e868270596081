/*
 * Carries parameter changes to the controls tied to them. Controls are filed under a parameter
 * index by connect; refresh then looks that index up in the effect's current preset, updates the
 * controls and lowers the parameter's mark. Values are read from the preset at each pass, so the
 * list holds no copy of them. Controls get a pointer back to the list in connect and lose it in
 * deleteConnections.
 */
#include "gui/TSFParaConnectionList.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"
#include "shell/TSFAudioEffectX.h"
#include "shell/TSFVstPreset.h"

namespace Tessera
{

int TSFParaConnectionList::connect(TSFControl* control, int index)
{
    // The tag is resolved before the lookup, so a control connected by its tag joins one connected
    // by the same explicit index.
    if (index == TSFControl::ownTag)
        index = control && control->getControl() ? control->getControl()->getTag() : index;
    TSFParaConnection* connection = find(index);
    if (!connection)
    {
        connections.push_back(std::make_unique<TSFParaConnection>(index, this));
        connection = connections.back().get();
    }
    connection->add(control);
    if (control)
        control->setConnectionList(this);
    return int(connections.size());
}

void TSFParaConnectionList::disconnect(TSFControl* control)
{
    for (const auto& c : connections)
        if (c->remove(control))
            return;
}

void TSFParaConnectionList::deleteConnections()
{
    // The back pointers are reset first, because clearing the connections also discards the lists
    // of controls needed to reach them.
    for (const auto& c : connections)
        for (TSFControl* control : c->getControls())
            control->setConnectionList(nullptr);
    connections.clear();
}

TSFParaConnection* TSFParaConnectionList::find(int index) const
{
    for (const auto& c : connections)
        if (c->getIndex() == index)
            return c.get();
    return nullptr;
}

bool TSFParaConnectionList::refreshOne(TSFParaConnection& connection, bool& stillModified)
{
    stillModified = false;
    TSFVstPreset* program = listEffect ? listEffect->getCurrentPreset() : nullptr;
    TSFParameterBase* parameter = program ? program->getParameter(connection.getIndex()) : nullptr;
    // Without an effect, preset or parameter, or with the mark at 0, the controls stay untouched
    // and stillModified stays false.
    if (!parameter || parameter->getModified() == 0)
        return false;
    for (TSFControl* control : connection.getControls())
        control->updateFromParameter(*parameter);
    parameter->markModified(false);
    stillModified = parameter->getModified() > 0;
    return true;
}

int TSFParaConnectionList::refresh(int index)
{
    bool still = false;
    if (index != allParameters)
    {
        TSFParaConnection* connection = find(index);
        // An index without a connection answers 0, the same as one with nothing left to refresh.
        if (!connection)
            return 0;
        refreshOne(*connection, still);
        return still ? 1 : 0;
    }
    int modified = 0;
    for (const auto& c : connections)
    {
        refreshOne(*c, still);
        // Counts the parameters still marked after this pass, since refreshOne resets still at
        // each call.
        modified += still ? 1 : 0;
    }
    // The preset's own mark is lowered only when no connected parameter is still marked.
    if (modified == 0 && listEffect && listEffect->getCurrentPreset() &&
        listEffect->getCurrentPreset()->getModified() > 0)
        listEffect->getCurrentPreset()->markModified(false);
    return -1;
}

void TSFParaConnectionList::storeDefaults()
{
    TSFVstPreset* program = listEffect ? listEffect->getCurrentPreset() : nullptr;
    if (!program)
        return;
    for (const auto& c : connections)
        if (const TSFParameterBase* parameter = program->getParameter(c->getIndex()))
            for (TSFControl* control : c->getControls())
                control->setDefaultValue(parameter->getNormalized());
}

} // namespace Tessera
