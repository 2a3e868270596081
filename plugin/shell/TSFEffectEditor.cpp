/*
 * Gives the effect's notifications empty bodies, so a derived editor overrides only those it has a
 * use for.
 */
#include "shell/TSFEffectEditor.h"

#include "shell/TSFAudioEffectX.h"

namespace Tessera
{

TSFEffectEditor::TSFEffectEditor(TSFAudioEffectX* effect) : AEffEditor(effect), tsfEffect(effect) {}

void TSFEffectEditor::setParameter(int, float) {}

void TSFEffectEditor::postUpdate() {}

void TSFEffectEditor::programChanged() {}

void TSFEffectEditor::setChannelCounts(int, int) {}

} // namespace Tessera
