// Netscape Communicator preferences of this user profile.

user_pref("browser.startup.homepage", "http://intranet.example.com/");
user_pref("mail.identity.organization", "Example Ltd");
user_pref("mail.identity.useremail", "jsmith@example.com");
user_pref("mail.identity.username", "John Smith");
user_pref("mail.leave_on_server", true);
user_pref("mail.pop_name", "jsmith");
user_pref("network.hosts.pop_server", "mail.example.com");
user_pref("network.hosts.smtp_server", "smtp.example.com");
user_pref("network.hosts.socks_server", "socks.example.com");
user_pref("network.hosts.socks_serverport", 1080);
user_pref("network.proxy.ftp", "proxy.example.com");
user_pref("network.proxy.ftp_port", 8080);
user_pref("network.proxy.http", "proxy.example.com");
user_pref("network.proxy.http_port", 8080);
user_pref("network.proxy.no_proxies_on", "localhost, .example.com");
user_pref("network.proxy.type", 1);
