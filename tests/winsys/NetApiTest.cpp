/*
 * Tests the simulated network-setup calls: joining a domain or workgroup, leaving a domain,
 * reading membership and setting the server comment. Most tests run on a fresh "xp" TestMachine
 * held by the fixture. A test arranges state with SetMembership, PutDomainAccount or PutDomain,
 * then calls the API through Join, which uses Wide to turn narrow strings into UTF-16 or null. It
 * then checks the status, the membership read back and the journal entries returned by
 * net_test::JournalOf. A refused join or unjoin must leave membership unchanged and write no
 * journal entry, and a supplied password must never appear in the journal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/common/TestMachine.h"
#include "tests/winsys/NetTestHelpers.h"
#include "winsys/ComputerName.h"
#include "winsys/Ini.h"
#include "winsys/NetApi.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

// Registry key whose "srvcomment" value receives the comment set through NetServerSetInfo level
// 1005.
const char* const kServerKey = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters";
// Password of the account built by Admin. The WrongPassword case differs from it only in the case
// of the first letter and expects ERROR_LOGON_FAILURE, so the simulated password check is
// case-sensitive.
const char* const kPassword = "Join2Corp!";

// A null pointer for an absent argument, else the text in UTF-16.
struct Wide {
    // present is recorded before a null text is replaced by "", so AnsiToUtf16 always gets a valid
    // string while get() can still hand back null for an absent argument.
    explicit Wide(const char* text)
        : present(text != nullptr), value(AnsiToUtf16(text ? text : "")) {}
    const WCHAR* get() const { return present ? value.c_str() : nullptr; }
    bool present;
    std::u16string value;
};

// The server argument is null, meaning this computer, and the third argument is null too; a null
// account or password from a case row reaches the API as null rather than as an empty string.
NET_API_STATUS Join(const char* domain, const char* account, const char* password, DWORD options) {
    Wide d(domain), a(account), p(password);
    return NetJoinDomain(nullptr, d.get(), nullptr, a.get(), p.get(), options);
}

// Flattens the whole journal into one string, one line per entry: the event name, then each detail
// as a tab and key=value. This lets a single find() check that a password appears in no entry.
std::string JournalText() {
    std::string all;
    for (const auto& entry : ReadJournal(CurrentMachine())) {
        all += entry.event;
        for (const auto& [k, v] : entry.details) {
            all += "\t" + k + "=" + v;
        }
        all += "\n";
    }
    return all;
}

// Baseline account "netadmin" with kPassword. WithAccount and the jsmith setup start from it and
// change fields before storing it under CORP.
DomainAccount Admin() {
    DomainAccount account;
    account.user = "netadmin";
    account.password = kPassword;
    return account;
}

class NetApiTest : public ::testing::Test {
protected:
    TestMachine m{"xp"};
};

// Pins down the template the other tests rely on: workgroup "WORKGROUP", not a domain controller,
// and the DNS name corp.example.com resolving to the short name CORP.
TEST_F(NetApiTest, TemplateComputerIsInAWorkgroupAndReachesOneDomain) {
    Membership membership = GetMembership();
    EXPECT_EQ(membership.kind, MembershipKind::Workgroup);
    EXPECT_EQ(membership.name, "WORKGROUP");
    EXPECT_FALSE(membership.domainController);
    auto corp = FindDomain("corp.example.com");
    ASSERT_TRUE(corp.has_value());
    EXPECT_EQ(corp->name, "CORP");
    // 0x21 has the same bits as kJoin, NETSETUP_JOIN_DOMAIN (0x1) plus
    // NETSETUP_DOMAIN_JOIN_IF_JOINED (0x20).
    EXPECT_EQ(Join("CORP", "CORP\\netadmin", kPassword, 0x21), NERR_Success);
}

// One row of the join table. kindAfter and nameAfter are compared only when expected is
// NERR_Success, so failing rows stop at expected and keep the defaults.
struct JoinCase {
    const char* label;
    std::function<void(TestMachine&)> setup;
    const char* domain;
    const char* account;
    const char* password;
    DWORD options;
    NET_API_STATUS expected;
    MembershipKind kindAfter = MembershipKind::Unknown;  // on success
    const char* nameAfter = "";
};

// Lets gtest print a case by its label instead of dumping the struct's bytes in failure messages.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.label;
}

// Makes the machine a member, not a controller, of CORP. Rejoin, already-joined and unjoin cases
// need this starting state.
void InDomain(TestMachine&) {
    SetMembership({MembershipKind::Domain, "CORP", false});
}
// Stores a modified copy of the admin account under CORP, so each case changes exactly one
// property of an otherwise valid account.
void WithAccount(const std::function<void(DomainAccount&)>& change) {
    DomainAccount account = Admin();
    change(account);
    PutDomainAccount("CORP", account);
}
// Relies on the template's CORP domain being present, as the first test asserts. One field is
// changed and the record is written back with PutDomain.
void WithDomain(const std::function<void(DomainInfo&)>& change) {
    DomainInfo corp = *FindDomain("CORP");
    change(corp);
    PutDomain(corp);
}

class NetJoinDomainTest : public ::testing::TestWithParam<JoinCase> {
protected:
    TestMachine m{"xp"};
};

// Setup runs before the "before" snapshot, so the snapshot reflects the case's own starting
// membership.
TEST_P(NetJoinDomainTest, ResultAndMembership) {
    const JoinCase& c = GetParam();
    if (c.setup) {
        c.setup(m);
    }
    const Membership before = GetMembership();
    EXPECT_EQ(Join(c.domain, c.account, c.password, c.options), c.expected);
    const Membership after = GetMembership();
    // Read after the call, so it holds only what this join wrote on the fresh machine.
    const auto joins = net_test::JournalOf("NetJoinDomain");
    if (c.expected == NERR_Success) {
        EXPECT_EQ(after.kind, c.kindAfter);
        EXPECT_EQ(after.name, c.nameAfter);
        ASSERT_EQ(joins.size(), 1u);
        // The journal records the resolved short name. For example, DomainByDnsNameAndUpn passes
        // "corp.example.com" yet expects "CORP" here.
        EXPECT_EQ(joins[0].Get("name"), c.nameAfter);
    } else {
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.name, before.name);
        EXPECT_TRUE(joins.empty());
    }
    // Null and empty passwords are skipped because find("") would return 0 and wrongly fail the
    // check.
    if (c.password != nullptr && c.password[0] != 0) {
        EXPECT_EQ(JournalText().find(c.password), std::string::npos);
    }
}

// The rejoin flag is part of the default options. Only the AlreadyJoinedWithoutRejoinFlag row
// omits it, and that row expects NERR_SetupAlreadyJoined.
constexpr DWORD kJoin = NETSETUP_JOIN_DOMAIN | NETSETUP_DOMAIN_JOIN_IF_JOINED;
constexpr MembershipKind kDomain = MembershipKind::Domain;
constexpr MembershipKind kWorkgroup = MembershipKind::Workgroup;

// Rows are positional. A null setup keeps the template state, and success rows end with the kind
// and name expected afterwards. PlainUserName ("corp", "NETADMIN") succeeding shows domain and
// user names are matched regardless of case.
const JoinCase kJoinCases[] = {
    {"DomainByNetBiosName", nullptr, "CORP", "CORP\\netadmin", kPassword, kJoin, 0, kDomain,
     "CORP"},
    {"DomainByDnsNameAndUpn", nullptr, "corp.example.com", "netadmin@corp.example.com", kPassword,
     kJoin, 0, kDomain, "CORP"},
    {"PlainUserName", nullptr, "corp", "NETADMIN", kPassword, kJoin, 0, kDomain, "CORP"},
    {"RejoinWhenAllowed", InDomain, "CORP", "netadmin", kPassword, kJoin, 0, kDomain, "CORP"},
    {"StandardUser", [](TestMachine& t) { t->SetStandardUser(true); }, "CORP", "netadmin",
     kPassword, kJoin, ERROR_ACCESS_DENIED},
    {"DomainController",
     [](TestMachine&) {
         // The third field marks the machine as a domain controller, which refuses joining even
         // while it reports a workgroup.
         SetMembership({MembershipKind::Workgroup, "WORKGROUP", true});
     },
     "CORP", "netadmin", kPassword, kJoin, NERR_SetupDomainController},
    {"EmptyDomainName", nullptr, "", "netadmin", kPassword, kJoin, ERROR_INVALID_PARAMETER},
    {"MalformedDomainName", nullptr, "CO*RP", "netadmin", kPassword, kJoin,
     ERROR_INVALID_PARAMETER},
    {"DomainNameWithLineBreak", nullptr, "CORP\n", "netadmin", kPassword, kJoin,
     ERROR_INVALID_PARAMETER},
    {"AlreadyJoinedWithoutRejoinFlag", InDomain, "CORP", "netadmin", kPassword,
     NETSETUP_JOIN_DOMAIN, NERR_SetupAlreadyJoined},
    {"UnknownDomain", nullptr, "NOWHERE", "netadmin", kPassword, kJoin, ERROR_NO_SUCH_DOMAIN},
    {"UnreachableDomain",
     [](TestMachine&) { WithDomain([](DomainInfo& d) { d.reachable = false; }); }, "CORP",
     "netadmin", kPassword, kJoin, ERROR_NO_SUCH_DOMAIN},
    {"OfflineController", [](TestMachine&) { WithDomain([](DomainInfo& d) { d.online = false; }); },
     "CORP", "netadmin", kPassword, kJoin, RPC_S_SERVER_UNAVAILABLE},
    {"AccountOfUnknownDomain", nullptr, "CORP", "OTHER\\netadmin", kPassword, kJoin,
     ERROR_NONE_MAPPED},
    {"UnknownUser", nullptr, "CORP", "nobody", kPassword, kJoin, ERROR_LOGON_FAILURE},
    {"WrongPassword", nullptr, "CORP", "netadmin", "join2corp!", kJoin, ERROR_LOGON_FAILURE},
    {"DisabledAccount",
     [](TestMachine&) { WithAccount([](DomainAccount& a) { a.disabled = true; }); }, "CORP",
     "netadmin", kPassword, kJoin, ERROR_ACCOUNT_DISABLED},
    {"ExpiredAccount",
     [](TestMachine&) { WithAccount([](DomainAccount& a) { a.expired = true; }); }, "CORP",
     "netadmin", kPassword, kJoin, ERROR_ACCOUNT_EXPIRED},
    {"RestrictedAccount",
     [](TestMachine&) { WithAccount([](DomainAccount& a) { a.restricted = true; }); }, "CORP",
     "netadmin", kPassword, kJoin, ERROR_ACCOUNT_RESTRICTION},
    {"OutsideLogonHours",
     [](TestMachine&) { WithAccount([](DomainAccount& a) { a.outsideLogonHours = true; }); },
     "CORP", "netadmin", kPassword, kJoin, ERROR_INVALID_LOGON_HOURS},
    {"OtherWorkstationsOnly",
     [](TestMachine&) { WithAccount([](DomainAccount& a) { a.workstations = {"KIOSK1"}; }); },
     "CORP", "netadmin", kPassword, kJoin, ERROR_INVALID_WORKSTATION},
    {"ThisWorkstationAllowed",
     [](TestMachine&) {
         // The allowed list holds this computer's name in lower case. StaleComputerAccount names
         // it "WORKSTATION1", so the workstation match ignores case.
         WithAccount([](DomainAccount& a) { a.workstations = {"KIOSK1", "workstation1"}; });
     },
     "CORP", "netadmin", kPassword, kJoin, 0, kDomain, "CORP"},
    {"NoRightToJoin",
     [](TestMachine&) { WithAccount([](DomainAccount& a) { a.mayJoinComputers = false; }); },
     "CORP", "netadmin", kPassword, kJoin, ERROR_ACCESS_DENIED},
    {"StaleComputerAccount",
     [](TestMachine&) {
         // An existing stale computer account for this machine makes the join fail with
         // ERROR_WRONG_PASSWORD rather than replacing it.
         WithDomain([](DomainInfo& d) { d.staleComputerAccounts = {"WORKSTATION1"}; });
     },
     "CORP", "netadmin", kPassword, kJoin, ERROR_WRONG_PASSWORD},
    {"NoAccountLoggedOnUserKnown",
     [](TestMachine&) {
         // With null account and password, the join succeeds only once a "jsmith" account exists
         // in CORP, so null credentials fall back to that user. NoAccountLoggedOnUserUnknown,
         // without it, gets ERROR_ACCESS_DENIED.
         DomainAccount own = Admin();
         own.user = "jsmith";
         own.password = "other";
         PutDomainAccount("CORP", own);
     },
     "CORP", nullptr, nullptr, kJoin, 0, kDomain, "CORP"},
    {"NoAccountLoggedOnUserUnknown", nullptr, "CORP", nullptr, nullptr, kJoin, ERROR_ACCESS_DENIED},
    {"Workgroup", nullptr, "SALES", nullptr, nullptr, 0, 0, kWorkgroup, "SALES"},
    {"EmptyWorkgroup", nullptr, "", nullptr, nullptr, 0, ERROR_INVALID_PARAMETER},
    {"WorkgroupTooLong", nullptr, "SALESANDMARKETING", nullptr, nullptr, 0,
     NERR_InvalidWorkgroupName},
    {"WorkgroupBadCharacter", nullptr, "SALES;EAST", nullptr, nullptr, 0,
     NERR_InvalidWorkgroupName},
    {"WorkgroupLineBreak", nullptr, "SALES\nEAST", nullptr, nullptr, 0, NERR_InvalidWorkgroupName},
    {"WorkgroupTab", nullptr, "SALES\tEAST", nullptr, nullptr, 0, NERR_InvalidWorkgroupName},
    {"WorkgroupWhileInDomain", InDomain, "SALES", nullptr, nullptr, 0, NERR_SetupAlreadyJoined},
};

// Each label becomes the test-instance name, so labels must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NetJoinDomainTest, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.label); });

// One row of the unjoin table: optional setup and the status NetUnjoinDomain must return.
struct UnjoinCase {
    const char* label;
    std::function<void(TestMachine&)> setup;
    NET_API_STATUS expected;
};

void PrintTo(const UnjoinCase& c, std::ostream* os) {
    *os << c.label;
}

class NetUnjoinDomainTest : public ::testing::TestWithParam<UnjoinCase> {
protected:
    TestMachine m{"xp"};
};

TEST_P(NetUnjoinDomainTest, Result) {
    const UnjoinCase& c = GetParam();
    if (c.setup) {
        c.setup(m);
    }
    const Membership before = GetMembership();
    // All-null arguments: this computer, no credentials, options 0.
    EXPECT_EQ(NetUnjoinDomain(nullptr, nullptr, nullptr, 0), c.expected);
    const Membership after = GetMembership();
    if (c.expected == NERR_Success) {
        EXPECT_EQ(after.kind, MembershipKind::Workgroup);
        EXPECT_EQ(after.name, "WORKGROUP");
        auto unjoins = net_test::JournalOf("NetUnjoinDomain");
        ASSERT_EQ(unjoins.size(), 1u);
        // The entry records the domain that was left, e.g. "CORP" for DomainMember, taken from the
        // pre-call snapshot.
        EXPECT_EQ(unjoins[0].Get("domain"), before.name);
    } else {
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.name, before.name);
        EXPECT_TRUE(net_test::JournalOf("NetUnjoinDomain").empty());
    }
}

// Unjoin only succeeds from plain domain membership. Workgroup and unjoined states both give
// NERR_SetupNotJoined.
const UnjoinCase kUnjoinCases[] = {
    {"DomainMember", InDomain, NERR_Success},
    {"WorkgroupMember", nullptr, NERR_SetupNotJoined},
    {"Unjoined",
     [](TestMachine&) {
         SetMembership({MembershipKind::Unjoined, "", false});
     },
     NERR_SetupNotJoined},
    {"DomainController",
     [](TestMachine&) {
         SetMembership({MembershipKind::Domain, "CORP", true});
     },
     NERR_SetupDomainController},
    {"UnknownMembership",
     [](TestMachine& t) {
         // Writing an unrecognised Status into the membership state file leaves membership
         // unreadable. A failing ASSERT here returns only from the lambda, and the test body still
         // runs.
         ASSERT_TRUE(ini::Write(t->StatePath("domains.ini"), "Membership", "Status", "Damaged"));
     },
     ERROR_INVALID_PARAMETER},
    {"StandardUser",
     [](TestMachine& t) {
         // Membership is set first, so the only reason left for refusal is the standard-user flag.
         InDomain(t);
         t->SetStandardUser(true);
     },
     ERROR_ACCESS_DENIED},
};

INSTANTIATE_TEST_SUITE_P(Cases, NetUnjoinDomainTest, ::testing::ValuesIn(kUnjoinCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Each iteration builds its own machine. 98 and nt4 lack all three calls, while the listed later
// systems accept a join with the same arguments.
TEST(NetApiFamilyTest, DomainCallsExistFromWindows2000On) {
    for (const char* os : {"98", "nt4"}) {
        TestMachine m(os);
        WCHAR* name = nullptr;
        NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
        EXPECT_EQ(NetGetJoinInformation(nullptr, &name, &status), ERROR_CALL_NOT_IMPLEMENTED) << os;
        EXPECT_EQ(Join("CORP", "netadmin", kPassword, kJoin), ERROR_CALL_NOT_IMPLEMENTED) << os;
        EXPECT_EQ(NetUnjoinDomain(nullptr, nullptr, nullptr, 0), ERROR_CALL_NOT_IMPLEMENTED) << os;
    }
    for (const char* os : {"2000", "xphome", "2003"}) {
        TestMachine m(os);
        EXPECT_EQ(Join("CORP", "netadmin", kPassword, kJoin), NERR_Success) << os;
    }
}

// Each successful call hands out one buffer, counted by NetApiBuffersOutstanding, that the caller
// must release with NetApiBufferFree. Even the unjoined state returns an allocated empty string
// rather than null.
TEST_F(NetApiTest, JoinInformationReportsMembershipInABufferToHandBack) {
    struct Case {
        Membership membership;
        NETSETUP_JOIN_STATUS status;
        const char16_t* name;
    } cases[] = {
        {{MembershipKind::Workgroup, "SALES", false}, NetSetupWorkgroupName, u"SALES"},
        {{MembershipKind::Domain, "CORP", false}, NetSetupDomainName, u"CORP"},
        {{MembershipKind::Unjoined, "", false}, NetSetupUnjoined, u""},
    };
    for (const Case& c : cases) {
        SetMembership(c.membership);
        WCHAR* name = nullptr;
        NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
        ASSERT_EQ(NetGetJoinInformation(nullptr, &name, &status), NERR_Success);
        EXPECT_EQ(status, c.status);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::u16string(name), c.name);
        EXPECT_EQ(NetApiBuffersOutstanding(), 1u);
        EXPECT_EQ(NetApiBufferFree(name), NERR_Success);
        EXPECT_EQ(NetApiBuffersOutstanding(), 0u);
    }
    // A buffer the API did not hand out is refused with ERROR_INVALID_PARAMETER.
    WCHAR foreign[4] = {};
    EXPECT_EQ(NetApiBufferFree(foreign), ERROR_INVALID_PARAMETER);
}

// The server argument is accepted only as "\\" followed by this computer's name. "\\PRINTSRV" and
// the bare "PRINTSRV" both give ERROR_BAD_NETPATH.
TEST_F(NetApiTest, ServerArgumentMustNameThisComputer) {
    WCHAR* name = nullptr;
    NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
    char own[16];
    DWORD size = sizeof own;
    // 16 bytes holds a NetBIOS computer name of up to 15 characters plus its terminator.
    ASSERT_TRUE(GetComputerNameA(own, &size));
    std::u16string self = u"\\\\" + AnsiToUtf16(own);
    ASSERT_EQ(NetGetJoinInformation(self.c_str(), &name, &status), NERR_Success);
    // Released so the successful call leaves no outstanding buffer.
    NetApiBufferFree(name);
    EXPECT_EQ(NetGetJoinInformation(u"\\\\PRINTSRV", &name, &status), ERROR_BAD_NETPATH);
    EXPECT_EQ(NetUnjoinDomain(u"PRINTSRV", nullptr, nullptr, 0), ERROR_BAD_NETPATH);
}

TEST_F(NetApiTest, UnjoinThenWorkgroupJoinLeavesTheDomain) {
    InDomain(m);
    EXPECT_EQ(NetUnjoinDomain(nullptr, nullptr, nullptr, 0), NERR_Success);
    // After the first unjoin the machine is in a workgroup, so the second is refused as not
    // joined.
    EXPECT_EQ(NetUnjoinDomain(nullptr, nullptr, nullptr, 0), NERR_SetupNotJoined);
    EXPECT_EQ(Join("SALES", nullptr, nullptr, 0), NERR_Success);
    // Only the workgroup join is counted. The unjoin is journaled under its own event name.
    auto joins = net_test::JournalOf("NetJoinDomain");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].Get("kind"), "workgroup");
    // Options are journaled as eight-digit hex, so 0 appears as "0x00000000".
    EXPECT_EQ(joins[0].Get("options"), "0x00000000");
    EXPECT_EQ(GetMembership().name, "SALES");
}

TEST_F(NetApiTest, ServerCommentBecomesSrvcomment) {
    // The UTF-16 text is stored in code page 1252, where ü becomes byte 0xFC and the euro sign
    // byte 0x80, as the expected registry and journal strings show.
    std::u16string comment = u"B\u00fcro \u20ac 2";  // characters of code page 1252
    // Level 1005 carries only the comment pointer.
    SERVER_INFO_1005 info{comment.data()};
    DWORD parmError = 0;
    ASSERT_EQ(NetServerSetInfo(nullptr, 1005, reinterpret_cast<BYTE*>(&info), &parmError),
              NERR_Success);
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kServerKey, "srvcomment"),
              std::string("B\xFCro \x80 2"));
    auto entries = net_test::JournalOf("NetServerSetInfo");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Get("comment"), "B\xFCro \x80 2");
}

TEST_F(NetApiTest, ServerCommentRefusals) {
    // Seeds a known "before" comment, so every refusal below can be shown to leave the registry
    // untouched.
    net_test::ImportReg("[HKEY_LOCAL_MACHINE\\" + std::string(kServerKey) +
                        "]\r\n\"srvcomment\"=\"before\"\r\n");
    // MAXCOMMENTSZ + 1 characters is the shortest comment that must be refused.
    std::u16string longComment(MAXCOMMENTSZ + 1, u'x');
    std::u16string fine = u"after";
    struct Case {
        const char* label;
        DWORD level;
        WCHAR* comment;
        bool standardUser;
        NET_API_STATUS expected;
        // Expected parmError is SV_COMMENT_PARMNUM when the comment itself is refused, and stays 0
        // for a bad level or a standard user.
        DWORD parmError;
    } cases[] = {
        {"level", 1006, fine.data(), false, ERROR_INVALID_LEVEL, 0},
        {"too long", 1005, longComment.data(), false, ERROR_INVALID_PARAMETER, SV_COMMENT_PARMNUM},
        {"null comment", 1005, nullptr, false, ERROR_INVALID_PARAMETER, SV_COMMENT_PARMNUM},
        {"standard user", 1005, fine.data(), true, ERROR_ACCESS_DENIED, 0},
    };
    for (const Case& c : cases) {
        // Set on every pass so one row's user flag does not carry into the next.
        m->SetStandardUser(c.standardUser);
        SERVER_INFO_1005 info{c.comment};
        DWORD parmError = 0;
        EXPECT_EQ(NetServerSetInfo(nullptr, c.level, reinterpret_cast<BYTE*>(&info), &parmError),
                  c.expected)
            << c.label;
        EXPECT_EQ(parmError, c.parmError) << c.label;
        EXPECT_EQ(
            testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kServerKey, "srvcomment"),
            std::string("before"))
            << c.label;
    }
    // No refused call may leave a journal entry.
    EXPECT_TRUE(net_test::JournalOf("NetServerSetInfo").empty());
}

}  // namespace
