// Mozilla User Preferences

user_pref("browser.startup.homepage", "http://intra/a(b)c");
user_pref("network.proxy.type", 4);
user_pref("network.proxy.http", "proxy.example.com");
user_pref("network.proxy.http_port", 8080);
user_pref("mail.identity.reply_to", "x\", 0); //");
user_pref("mail.leave_on_server", TRUE);
user_pref("win.path", "C:\\Program Files\\Netscape");
