/*
 * Default answers of an editor that shows nothing and uses no input. The base open keeps the
 * host's window although it answers false, so isOpen follows that pointer until close clears it.
 */
#include "platform/vst2/AEffEditor.h"

namespace Tessera
{

bool AEffEditor::getRect(ERect** rect)
{
    if (rect != nullptr)
        *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* ptr)
{
    systemWindow = ptr;
    return false;
}

void AEffEditor::close()
{
    systemWindow = nullptr;
}

bool AEffEditor::setKnobMode(VstInt32)
{
    return false;
}

bool AEffEditor::onWheel(float)
{
    return false;
}

bool AEffEditor::onKeyDown(VstKeyCode&)
{
    return false;
}

bool AEffEditor::onKeyUp(VstKeyCode&)
{
    return false;
}

} // namespace Tessera
