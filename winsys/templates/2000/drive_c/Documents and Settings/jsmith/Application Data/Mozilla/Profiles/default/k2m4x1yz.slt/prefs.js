// Netscape 7 preferences of this user profile.

user_pref("browser.startup.homepage", "http://intranet.example.com/");
user_pref("mail.identity.useremail", "jsmith@example.com");
user_pref("mail.identity.username", "John Smith");
user_pref("network.proxy.autoconfig_url", "");
user_pref("network.proxy.http", "proxy.example.com");
user_pref("network.proxy.http_port", 8080);
user_pref("network.proxy.no_proxies_on", "localhost, 127.0.0.1");
user_pref("network.proxy.socks", "socks.example.com");
user_pref("network.proxy.socks_port", 1080);
user_pref("network.proxy.ssl", "proxy.example.com");
user_pref("network.proxy.ssl_port", 8443);
user_pref("network.proxy.type", 1);
