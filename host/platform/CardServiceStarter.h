#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sonaro
{

/** Starts the virtual sound card's service for the user when the engine is
    switched on and its devices are not there: through the service's systemd user
    unit where the user's service manager answers, else as a process of the user
    detached from the program (it keeps running after the program quits, so that a
    recorder's device does not vanish). Then waits for the devices. Called on the
    engine thread. */
class CardServiceStarter
{
public:
    struct Options
    {
        /** The user unit ("sonaro-snvad.service"); none when empty. */
        std::string unit;
        /** The service's program, started detached when the unit cannot be;
            none when empty or missing. */
        std::string program;
        /** How long the devices are waited for after a start. */
        int waitMs = 10000;
    };

    virtual ~CardServiceStarter() = default;

    /** The backend of this platform. */
    static std::unique_ptr<CardServiceStarter> create(Options options);
    /** Options for the running program: its unit, and snvad_srv in its install folder. */
    static Options forThisProgram();

    /** True when devicesThere() holds, at once or after the service was started
        within the wait; false when it could not be started or its devices did
        not come. */
    virtual bool start(const std::function<bool()>& devicesThere) = 0;

    /** The message for a start that failed. */
    static std::string failedText();
};

} // namespace sonaro
