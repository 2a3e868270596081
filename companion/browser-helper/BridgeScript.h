#pragma once

#include <optional>
#include <string>
#include <vector>

/** The script bridge as pages see it. The user script, injected at document
    start into every frame, defines:

    - NativeLogin(userName, password, autoLogin): with exactly three string
      arguments of at most maxBridgeArgument characters, sends "login_msg"
      with them and returns 0; any other call sends nothing and returns 2;
    - NativeDownload(kind, name, prefix): the shop pages' download call, sends
      "DownSomething" with the same checks and answers.

    Both post to the script message handler bridgeHandlerName as an array
    [message name, three strings]. A page can post to that handler itself, so
    the helper checks every posted message again (bridgeMessage). */
namespace BridgeScript
{
constexpr const char* bridgeHandlerName = "sonaroBridge";
constexpr std::size_t maxBridgeArgument = 1024;

const char* userScript();

/** The message name and its three strings of a posted value given as JSON
    text: only ["login_msg"|"DownSomething", s, s, s] with strings of at most
    maxBridgeArgument characters (UTF-16 units, as the script counts); anything
    else is nothing. */
std::optional<std::vector<std::string>> bridgeMessage(const std::string& json);
} // namespace BridgeScript
