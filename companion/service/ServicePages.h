#pragma once

#include <string>
#include <vector>

/** The reference service's web pages, as the program's embedded browser
    shows them. The pages talk to the program through two functions the
    browser puts into every page:

    - NativeLogin(email, password, autoLogin): after a successful login on
      "/login", with autoLogin "on" when the box is ticked (else "");
    - NativeDownload(kind, name, prefix): a download click on "/down-sound"
      (kind "1") or "/down-effect" (kind "2"); prefix is the address the
      content is fetched from (this service's own address).

    Outside the program (a plain browser) the functions are missing and the
    pages say so instead of calling them. Text from clients or the content
    folder is HTML-escaped. */
namespace ServicePages
{
std::string login();
std::string downloads(int kind, const std::vector<std::string>& names, const std::string& prefix,
                      const std::string& account);
std::string userRegister();
std::string userInfo(const std::string& account);
std::string recharge(const std::string& account);
std::string modifyPassword();
std::string retrievePassword();
std::string forum();

std::string escape(const std::string& text);
} // namespace ServicePages
