// The proxy-server text of Internet Explorer: one entry taken apart, a text split into the
// servers, the servers built into a text.

#include <gtest/gtest.h>

#include <string>

#include "browsers/ProxyServerText.h"
#include "tests/browsers/IETestSupport.h"
#include "tests/common/TestMachine.h"

namespace {

using browsers::BuildProxyServer;
using browsers::ParseProxyServer;
using browsers::ProxyServers;
using browsers::SplitProxyServer;

// Puts every member into one string so a single EXPECT_EQ compares whole server sets and shows
// every field on a mismatch; "|" keeps an empty address apart from an empty port, and
// std::to_string prints UseSameProxy as 0 or 1.
std::string Describe(const ProxyServers& s) {
    return "same=" + std::to_string(s.UseSameProxy) + " http=" + s.HTTPAddress + "|" + s.HTTPPort +
           " ftp=" + s.FTPAddress + "|" + s.FTPPort + " gopher=" + s.GopherAddress + "|" +
           s.GopherPort + " secure=" + s.SecureAddress + "|" + s.SecurePort +
           " socks=" + s.SocksAddress + "|" + s.SocksPort;
}

// --- One entry ------------------------------------------------------------------------------

struct ParseCase {
    const char* name;
    // Passed to ParseProxyServer, which leaves the address in it; address holds what the entry
    // should read afterwards.
    const char* entry;
    const char* protocol;
    const char* address;
    const char* port;
};

class ParseProxyServerTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseProxyServerTest, TakesTheEntryApart) {
    const ParseCase& c = GetParam();
    testing_support::TestMachine m("xp");
    std::string entry = c.entry;
    // Starts non-empty so cases such as WithoutPort and Empty prove that the port is overwritten
    // with "" and not left as it was.
    std::string port = "stale";
    EXPECT_EQ(ParseProxyServer(entry, port), c.protocol);
    EXPECT_EQ(entry, c.address);
    EXPECT_EQ(port, c.port);
}

// The lambda turns each case's name into the test's name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseProxyServerTest,
    ::testing::Values(
        ParseCase{"WithProtocolAndPort", "http=proxy1:800", "http", "proxy1", "800"},
        ParseCase{"WithoutProtocol", "proxy1:800", "http", "proxy1", "800"},
        ParseCase{"WithoutPort", "ftp=proxy2", "ftp", "proxy2", ""},
        ParseCase{"SchemeAndPort", "http=http://proxy1:800", "http", "http://proxy1", "800"},
        ParseCase{"SchemeWithoutPort", "http=http://proxy1", "http", "http://proxy1", ""},
        ParseCase{"ProtocolAsWritten", "HTTPS=proxy3:443", "HTTPS", "proxy3", "443"},
        ParseCase{"SecondColonInPort", "http=proxy1:80:81", "http", "proxy1", "80:81"},
        ParseCase{"Empty", "", "http", "", ""},
        ParseCase{"SpacesKept", "ftp= proxy2 : 21", "ftp", " proxy2 ", " 21"},
        // A ":" in front of the "=" belongs to the protocol, not to the port.
        ParseCase{"ColonBeforeEquals", "ftp:21=proxy2", "ftp:21", "proxy2", ""},
        ParseCase{"ColonsOnBothSides", "a:b=host:80", "a:b", "host", "80"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three entries give three ParseProxyServer lines, so each entry is logged once. The later checks
// keep the total at 3: the empty text adds no line, and the build adds no line under the wider
// "clsExplorer" filter either.
TEST(ParseProxyServerLogTest, EveryCallWritesOneLine) {
    testing_support::TestMachine m("xp");
    ProxyServers servers;
    SplitProxyServer("http=a:1;ftp=b:2;gopher=c:3", servers);
    EXPECT_EQ(ie_test::LogTexts(m, "Debug", "clsExplorer - ParseProxyServer").size(), 3u);
    // An empty text has no entry to take apart.
    SplitProxyServer("", servers);
    EXPECT_EQ(ie_test::LogTexts(m, "Debug", "clsExplorer - ParseProxyServer").size(), 3u);
    // After the empty text every member is "" and UseSameProxy is false, as EmptyText shows, so
    // nothing is built.
    EXPECT_EQ(BuildProxyServer(servers), "");
    EXPECT_EQ(ie_test::LogTexts(m, "Debug", "clsExplorer").size(), 3u);
}

// --- Splitting a text -----------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::string text;
    // Stale() fills these servers first, so "old" left in a member means the split did not touch
    // it.
    ProxyServers expected;  // from servers that start with every member "old" and a SOCKS
                            // server old-socks:1080
};

// Every member starts non-empty, so a member the split clears shows as "". The SOCKS pair has its
// own values because split cases that name no SOCKS server expect it kept, while the four other
// servers are cleared (FtpOnlyClearsHttp).
ProxyServers Stale() {
    ProxyServers s;
    s.HTTPAddress = s.HTTPPort = s.FTPAddress = s.FTPPort = s.GopherAddress = s.GopherPort =
        s.SecureAddress = s.SecurePort = "old";
    s.SocksAddress = "old-socks";
    s.SocksPort = "1080";
    s.UseSameProxy = false;
    return s;
}

// Arguments follow the member order. The SOCKS defaults equal Stale's, so a split case only names
// SOCKS when its text sets it; build and round-trip cases pass "" to mean no SOCKS server.
ProxyServers Expect(bool same, const std::string& http, const std::string& httpPort,
                    const std::string& ftp, const std::string& ftpPort, const std::string& gopher,
                    const std::string& gopherPort, const std::string& secure,
                    const std::string& securePort, const std::string& socks = "old-socks",
                    const std::string& socksPort = "1080") {
    ProxyServers s;
    s.UseSameProxy = same;
    s.HTTPAddress = http;
    s.HTTPPort = httpPort;
    s.FTPAddress = ftp;
    s.FTPPort = ftpPort;
    s.GopherAddress = gopher;
    s.GopherPort = gopherPort;
    s.SecureAddress = secure;
    s.SecurePort = securePort;
    s.SocksAddress = socks;
    s.SocksPort = socksPort;
    return s;
}

class SplitProxyServerTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitProxyServerTest, SetsTheServers) {
    const SplitCase& c = GetParam();
    testing_support::TestMachine m("xp");
    // Starting from Stale lets each case tell a cleared member from one that was kept.
    ProxyServers servers = Stale();
    SplitProxyServer(c.text, servers);
    // The Describe strings are compared, not the structs, so a failure prints both sets of
    // servers.
    EXPECT_EQ(Describe(servers), Describe(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitProxyServerTest,
    ::testing::Values(
        SplitCase{"OneServerForAll", "proxy1:800",
                  Expect(true, "proxy1", "800", "proxy1", "800", "proxy1", "800", "proxy1", "800")},
        SplitCase{"OneServerWithoutPort", "proxy1",
                  Expect(true, "proxy1", "", "proxy1", "", "proxy1", "", "proxy1", "")},
        SplitCase{"ColonAlone", ":", Expect(true, "", "", "", "", "", "", "", "")},
        SplitCase{"EmptyText", "", Expect(false, "", "", "", "", "", "", "", "")},
        SplitCase{"FtpOnlyClearsHttp", "ftp=proxy2:21",
                  Expect(false, "", "", "proxy2", "21", "", "", "", "")},
        SplitCase{"AllFiveAnyOrder", "socks=s:5;https=h:443;http=w:80;gopher=g:70;ftp=f:21",
                  Expect(false, "w", "80", "f", "21", "g", "70", "h", "443", "s", "5")},
        SplitCase{"ProtocolsInAnyCase", "FTP=f:21;Https=h:1",
                  Expect(false, "", "", "f", "21", "", "", "h", "1")},
        SplitCase{"SkipsEmptyEntry", "http=proxy1:80;;ftp=proxy2:21",
                  Expect(false, "proxy1", "80", "proxy2", "21", "", "", "", "")},
        SplitCase{"BlanksAroundEntriesDropped", "http=proxy1:80; https=proxy3:443 ;",
                  Expect(false, "proxy1", "80", "", "", "", "", "proxy3", "443")},
        SplitCase{"BlanksAroundPartsDropped", "http = proxy1 : 80;https =proxy3: 443",
                  Expect(false, "proxy1", "80", "", "", "", "", "proxy3", "443")},
        SplitCase{"LeadingEmptyEntrySkipped", ";;ftp=proxy2:21",
                  Expect(false, "", "", "proxy2", "21", "", "", "", "")},
        SplitCase{"TrailingSemicolon", "ftp=proxy2:21;",
                  Expect(false, "", "", "proxy2", "21", "", "", "", "")},
        SplitCase{"UnknownProtocolDropped", "wais=x:1;http=w:80",
                  Expect(false, "w", "80", "", "", "", "", "", "")},
        SplitCase{"LaterEntryWins", "http=a:1;http=b:2",
                  Expect(false, "b", "2", "", "", "", "", "", "")},
        // The first entry is always taken, even empty; the walk goes on after it.
        SplitCase{"LeadingSemicolon", ";ftp=proxy2:21",
                  Expect(false, "", "", "proxy2", "21", "", "", "", "")},
        SplitCase{"DamagedEntryDoesNotStopTheRest", "ftp:21=x;http=w:80",
                  Expect(false, "w", "80", "", "", "", "", "", "")}),
    [](const auto& info) { return std::string(info.param.name); });

// "ftp=f:21;" and "http=" take 14 characters, so the host ends and the ":8080" colon sits at index
// 40014. That is past 32767, the largest signed 16-bit value, and the port must still be found
// there.
TEST(SplitProxyServerLongTest, TextsBeyondSixteenBitPositionsSplit) {
    testing_support::TestMachine m("xp");
    const std::string longHost(40000, 'h');
    ProxyServers servers = Stale();
    SplitProxyServer("ftp=f:21;http=" + longHost + ":8080", servers);
    EXPECT_EQ(servers.HTTPAddress, longHost);
    EXPECT_EQ(servers.HTTPPort, "8080");
    EXPECT_EQ(servers.FTPAddress, "f");
}

// --- Texts the servers cannot hold whole ---------------------------------------------------

struct WholeCase {
    const char* name;
    const char* text;
    bool whole;
};

class ProxyServerReadsWholeTest : public ::testing::TestWithParam<WholeCase> {};

// A text that reads whole gives servers whose built text reads as the same servers; one
// that does not names something those servers lose.
TEST_P(ProxyServerReadsWholeTest, TellsTextsThatLoseAnEntry) {
    const WholeCase& c = GetParam();
    testing_support::TestMachine m("xp");
    // Checking a text must not write to the debug log, which the next line confirms; "<< c.text"
    // names the failing text.
    EXPECT_EQ(browsers::ProxyServerReadsWhole(c.text), c.whole) << c.text;
    EXPECT_TRUE(ie_test::LogTexts(m, "Debug", "clsExplorer").empty());
    // Only texts that read whole are round-tripped. Build from what was read, split again, and
    // expect the same servers; a text that does not read whole loses something by definition.
    if (c.whole) {
        ProxyServers read;
        SplitProxyServer(c.text, read);
        ProxyServers back;
        // Both splits go into default servers, so any SOCKS member left out of the built text
        // compares as "" on both sides.
        SplitProxyServer(BuildProxyServer(read), back);
        EXPECT_EQ(Describe(back), Describe(read));
    }
}

// "http=" reads whole because an empty server is built and read back as empty. "ftp=:21" does not,
// because building leaves out an entry with a blank address (see BlankAddressLeavesProtocolOut),
// so its port would be lost. Texts with no protocol name before "=", or with a ":" in front of it,
// are not whole either.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyServerReadsWholeTest,
    ::testing::Values(
        WholeCase{"Empty", "", true}, WholeCase{"OneServerForAll", "proxy1:80", true},
        WholeCase{"OneServerForAllPortOnly", ":21", true}, WholeCase{"ColonAlone", ":", true},
        WholeCase{"EntryWithoutServer", "http=", true}, WholeCase{"EqualsAlone", " = ", true},
        WholeCase{"BlankAfterSemicolon", "http=a:1; ftp=b:2", true},
        WholeCase{"EmptyEntries", ";;http=a:1;;", true},
        WholeCase{"UnknownProtocol", "wais=w:1;http=a:1", true},
        WholeCase{"LaterEntryWins", "http=a:1;http=b:2", true},
        WholeCase{"SchemeAndPort", "http=http://p:80", true},
        WholeCase{"BlanksAroundParts", " ftp = f : 21 ", true},
        WholeCase{"ServerWithoutPort", "socks=s", true},
        WholeCase{"ColonBeforeEquals", "a:1=b", false}, WholeCase{"NoProtocolName", "=a:1", false},
        WholeCase{"NoProtocolNameAddressOnly", " =b", false},
        WholeCase{"ServerBeforeEqualsOnly", "a:1=", false},
        WholeCase{"PortWithoutAddress", "ftp=:21", false},
        WholeCase{"BlankAddressWithPort", "socks= :1080", false},
        WholeCase{"PortWithoutAddressInCapitals", "HTTPS=:443", false},
        WholeCase{"DamagedSecondEntry", "http=a:1;x:2=y", false},
        WholeCase{"EntryWithoutProtocolPortOnly", "http=a:1;:2", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Building a text ------------------------------------------------------------------------

struct BuildCase {
    const char* name;
    ProxyServers servers;
    const char* text;
};

class BuildProxyServerTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildProxyServerTest, MakesTheText) {
    // The name and servers come from the same parameter as the expected text, so each case checks
    // one build only.
    EXPECT_EQ(BuildProxyServer(GetParam().servers), GetParam().text);
}

// With UseSameProxy only the HTTP pair is built, and the ":" is always kept, so empty servers give
// ":". Without it, entries follow the fixed order ftp, gopher, http, https, socks, with "https"
// for the secure server. A blank address drops its entry, and a blank port drops its colon. A
// non-blank address keeps its blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildProxyServerTest,
    ::testing::Values(
        BuildCase{"SameProxy",
                  Expect(true, "proxy1", "800", "f", "21", "g", "70", "h", "443", "s", "5"),
                  "proxy1:800"},
        BuildCase{"SameProxyEmptyPort", Expect(true, "proxy1", "", "", "", "", "", "", ""),
                  "proxy1:"},
        BuildCase{"SameProxyNothing", Expect(true, "", "", "", "", "", "", "", "", "", ""), ":"},
        BuildCase{"FixedOrder",
                  Expect(false, "w", "80", "f", "21", "g", "70", "h", "443", "s", "5"),
                  "ftp=f:21;gopher=g:70;http=w:80;https=h:443;socks=s:5"},
        BuildCase{"PortLeftOut",
                  Expect(false, "proxy1", "", "proxy2", "21", "", "", "", "", "", ""),
                  "ftp=proxy2:21;http=proxy1"},
        BuildCase{"BlankAddressLeavesProtocolOut",
                  Expect(false, "  ", "80", "proxy2", "21", "", "", "", "", "", ""),
                  "ftp=proxy2:21"},
        BuildCase{"BlankPortLeavesColonOut",
                  Expect(false, " proxy1 ", "  ", "", "", "", "", "", "", "", ""), "http= proxy1 "},
        BuildCase{"NoServer", Expect(false, "", "", "", "", "", "", "", "", "", ""), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// This checks the other direction from ProxyServerReadsWholeTest: built text split back must give
// the servers that were built. The third case holds equal servers under UseSameProxy with no SOCKS
// server, because the built "proxy1:800" fills the four servers and leaves SOCKS empty.
TEST(ProxyServerRoundTripTest, SplittingTheBuiltTextGivesTheServersBack) {
    testing_support::TestMachine m("xp");
    const ProxyServers cases[] = {
        Expect(false, "w", "80", "f", "21", "g", "70", "h", "443", "s", "5"),
        Expect(false, "w", "", "", "", "", "", "http://h", "443", "", ""),
        Expect(true, "proxy1", "800", "proxy1", "800", "proxy1", "800", "proxy1", "800", "", ""),
    };
    for (const auto& original : cases) {
        // Default servers, not Stale, so members the built text leaves out match the empty ones in
        // the case.
        ProxyServers back;
        SplitProxyServer(BuildProxyServer(original), back);
        EXPECT_EQ(Describe(back), Describe(original));
    }
}

}  // namespace
