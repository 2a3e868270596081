#pragma once

#include "service/AccountStore.h"
#include "service/Catalogue.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace httplib
{
class Server;
}

/** The account and content service the program talks to, for the demo and
    the tests: an HTTP server on 127.0.0.1 with accounts and sessions in
    SQLite and a catalogue read from a content folder.

    Paths (POST unless said; form parameters in the body):
    - "/login" (email, password): {"code":0,...} and the cookie
      "beegosessionID" (32 characters) after a cookie "lang"; a refused login
      is {"code":1,...}. GET: the login page.
    - "/get-login-status" (session cookie): {"code":0} while the session lasts,
      else {"code":1}; the use extends the session.
    - "/logout" (session cookie): ends the session, {"code":0}.
    - "/get-sound-extra-info", "/get-effect-extra-info" (soundName = Base64 of
      the item name): status 200 with {"code":0} for a sound, the JSON array
      of plug-in names for an effect; 404 for no such item.
    - "/get-sound-content", "/get-effect-content", "/get-dll-content"
      (soundName): the item's ZIP archive; 404 for no such item.
    - "/user-register" (email, password), "/modify-password" (session cookie;
      oldPassword, newPassword): {"code":0|1,"msg":...}. GET: their pages.
    - GET "/down-sound", "/down-effect", "/user-info-static", "/recharge",
      "/retrieve-password", "/bbs": pages (ServicePages).

    Every other path is 404. Answers to bad input are 400 or {"code":1}. */
class ReferenceService
{
public:
    struct Options
    {
        juce::File contentFolder;
        std::string database = ":memory:";
        int port = 0; ///< 0: any free port
        std::chrono::seconds sessionLifetime{3600};
        std::string demoEmail = "demo@sonaro.local";
        std::string demoPassword = "demo1234";
        /** Content answers wait this long first (slow networks, for tests and demos). */
        std::chrono::milliseconds contentDelay{0};
    };

    ReferenceService();
    ~ReferenceService();

    /** Opens the database, makes the demo account (unless it exists) and
        starts serving on its own thread. False when the database or the port
        cannot be opened. */
    bool start(const Options& options);
    /** Stops serving and waits for the server's thread. */
    void stop();

    int port() const { return boundPort; }
    /** "http://127.0.0.1:<port>" */
    std::string address() const;

    AccountStore& accounts() { return store; }

private:
    void addRoutes();

    std::unique_ptr<httplib::Server> server;
    AccountStore store;
    std::unique_ptr<Catalogue> catalogue;
    std::chrono::milliseconds contentDelay{0};
    int boundPort = 0;
    std::thread thread;
};
