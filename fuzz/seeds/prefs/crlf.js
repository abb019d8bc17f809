user_pref("a",12);
user_pref("b", "b)c");
// end