/*
 * Holds both ends of the page bridge: the script that posts messages from a page, and the check
 * that takes them apart again in the helper. bridgeMessage parses the JSON text, has fourStrings
 * test its shape and sizes, and lets just the two names the script sends through.
 */
#include "BridgeScript.h"

#include <json-glib/json-glib.h>

namespace BridgeScript
{
// Without the message handler the script returns early and defines neither function. The 1024 in
// it is written out by hand and must stay equal to maxBridgeArgument.
const char* userScript()
{
    // The handler is looked up once, before any page script runs, so a page
    // cannot swap it for its own.
    return R"js((function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var bridge = handlers && handlers.sonaroBridge;
  if (!bridge) return;
  var post = bridge.postMessage.bind(bridge);
  function strings(args) {
    if (args.length !== 3) return null;
    for (var i = 0; i < 3; ++i)
      if (typeof args[i] !== "string" || args[i].length > 1024) return null;
    return [args[0], args[1], args[2]];
  }
  window.NativeLogin = function () {
    var s = strings(arguments);
    if (!s) return 2;
    post(["login_msg"].concat(s));
    return 0;
  };
  window.NativeDownload = function () {
    var s = strings(arguments);
    if (!s) return 2;
    post(["DownSomething"].concat(s));
    return 0;
  };
})();)js";
}

namespace
{
/** The strings of a JSON array of exactly four strings, the last three of at
    most maxBridgeArgument UTF-16 units. */
std::optional<std::vector<std::string>> fourStrings(JsonNode* root)
{
    if (root == nullptr || !JSON_NODE_HOLDS_ARRAY(root))
        return std::nullopt;
    JsonArray* array = json_node_get_array(root);
    if (json_array_get_length(array) != 4)
        return std::nullopt;
    std::vector<std::string> fields;
    for (guint i = 0; i < 4; ++i)
    {
        JsonNode* node = json_array_get_element(array, i);
        // Arrays, objects and null are not value nodes; numbers and booleans are, and fail on the
        // type.
        if (!JSON_NODE_HOLDS_VALUE(node) || json_node_get_value_type(node) != G_TYPE_STRING)
            return std::nullopt;
        const char* text = json_node_get_string(node);
        glong units = 0;
        // Converted just to count: "雨" is three UTF-8 bytes but one unit. Text that is not valid
        // UTF-8 gives null and is refused.
        gunichar2* utf16 = g_utf8_to_utf16(text, -1, nullptr, &units, nullptr);
        if (utf16 == nullptr)
            return std::nullopt;
        g_free(utf16);
        // The name at index 0 has no limit here, as bridgeMessage compares it with the known
        // names.
        if (i > 0 && std::size_t(units) > maxBridgeArgument)
            return std::nullopt;
        fields.emplace_back(text);
    }
    return fields;
}
} // namespace

std::optional<std::vector<std::string>> bridgeMessage(const std::string& json)
{
    JsonParser* parser = json_parser_new();
    std::optional<std::vector<std::string>> fields;
    if (json_parser_load_from_data(parser, json.c_str(), gssize(json.size()), nullptr))
        fields = fourStrings(json_parser_get_root(parser));
    // The fields are copies by now, so they outlive the parser and its nodes.
    g_object_unref(parser);
    if (fields && (*fields)[0] != "login_msg" && (*fields)[0] != "DownSomething")
        fields.reset();
    return fields;
}
} // namespace BridgeScript
