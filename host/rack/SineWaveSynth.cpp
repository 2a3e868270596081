/*
 * Turns incoming MIDI into sine tones through a juce::Synthesiser. The constructor gives it the
 * voices and one sound that fits every note and channel; processBlock then lets it hand notes to
 * voices and mix them. A voice keeps its state between blocks in four numbers, where delta 0 means
 * silent and tail above 0 means releasing.
 */
#include "rack/SineWaveSynth.h"

namespace sonaro
{

namespace
{
struct SineSound : juce::SynthesiserSound
{
    bool appliesToNote(int) override { return true; }
    bool appliesToChannel(int) override { return true; }
};

/** One voice: a sine at the note's pitch, with a short release tail. */
class SineVoice : public juce::SynthesiserVoice
{
public:
    bool canPlaySound(juce::SynthesiserSound* sound) override
    {
        return dynamic_cast<SineSound*>(sound) != nullptr;
    }

    void startNote(int note, float velocity, juce::SynthesiserSound*, int) override
    {
        angle = 0.0;
        level = velocity * 0.15;
        tail = 0.0;
        const double hz = juce::MidiMessage::getMidiNoteInHertz(note);
        // The phase step per sample in radians: 440 Hz at 44100 Hz gives about 0.0627.
        delta = hz * juce::MathConstants<double>::twoPi / getSampleRate();
    }

    void stopNote(float, bool allowTailOff) override
    {
        // The tail starts only if none is running, so a second stop does not bring a fading note
        // back to full level.
        if (allowTailOff && tail == 0.0)
            tail = 1.0;
        else if (!allowTailOff)
        {
            clearCurrentNote();
            delta = 0.0;
        }
    }

    void pitchWheelMoved(int) override {}
    void controllerMoved(int, int) override {}

    void renderNextBlock(juce::AudioBuffer<float>& out, int start, int samples) override
    {
        if (delta == 0.0)
            return;
        while (--samples >= 0)
        {
            const double gain = tail > 0.0 ? level * tail : level;
            const auto sample = float(std::sin(angle) * gain);
            for (int channel = out.getNumChannels(); --channel >= 0;)
                out.addSample(channel, start, sample);
            angle += delta;
            ++start;
            if (tail > 0.0)
            {
                // The factor falls to 0.005 after 528 samples, about 12 ms at 44100 Hz.
                tail *= 0.99;
                if (tail <= 0.005)
                {
                    // Hands the voice back to the synthesiser for new notes; until then it counts
                    // as busy.
                    clearCurrentNote();
                    delta = 0.0;
                    break;
                }
            }
        }
    }

private:
    double angle = 0.0, delta = 0.0, level = 0.0, tail = 0.0;
};
} // namespace

SineWaveSynth::SineWaveSynth() : InternalProcessor(identifier, true, true)
{
    // The synthesiser takes ownership of the voices and holds a counted reference to the sound.
    for (int i = 0; i < voiceCount; ++i)
        synth.addVoice(new SineVoice());
    synth.addSound(new SineSound());
}

void SineWaveSynth::prepareToPlay(double sampleRate, int)
{
    synth.setCurrentPlaybackSampleRate(sampleRate);
}

void SineWaveSynth::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Voices add to the buffer, so whatever it held before would otherwise be mixed into the
    // output.
    buffer.clear();
    synth.renderNextBlock(buffer, midi, 0, buffer.getNumSamples());
}

} // namespace sonaro
