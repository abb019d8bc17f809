// The settings report: the text for a machine of each family compared line by line with
// its fixture, the export (CR LF, code page 1252, the previous file kept whole on failure)
// and the printout (a PDF in the spool folder, journaled).

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QtGlobal>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReportPrinter.h"
#include "app/clsSettings.h"
#include "app/print/ReportPrinting.h"
#include "browsers/BrowserModel.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/clsNetConfig2K.h"
#include "netconfig/clsNetConfig9x.h"
#include "netconfig/clsNetConfigNT.h"
#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/Application.h"
#include "winsys/Journal.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Splits text at each CR LF. Text after the last CR LF keeps a "<no CR LF>" marker, so a missing
// final terminator shows up in the comparison. For example, "a\r\nb" gives {"a", "b<no CR LF>"},
// "a\r\n\r\n" gives {"a", ""}, and empty text gives no lines.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Skips both bytes of the separator.
        start = end + 2;
    }
    return lines;
}

// The document's parts of a running system, as the main window makes them.
struct Parts {
    std::unique_ptr<netconfig::INetConfig> net;
    std::unique_ptr<browsers::IBrowser> ie, nn, opera;
    app::ReportDocument document;

    Parts() {
        // "9x" and "NT" pick their own classes. Every other tag, such as that of xp or 2003, gets
        // the 2K class.
        const std::string tag = platform::modAPI::GetCurrentOSTag();
        if (tag == "9x")
            net = std::make_unique<netconfig::clsNetConfig9x>();
        else if (tag == "NT")
            net = std::make_unique<netconfig::clsNetConfigNT>();
        else
            net = std::make_unique<netconfig::clsNetConfig2K>();
        net->LoadConfiguration();
        // A version above zero counts as installed. Only then is a browser object made, so absent
        // browsers reach ComposeReport as null pointers.
        document.ieInstalled = platform::modAPI::GetIEVersion() > 0;
        document.nnInstalled = platform::modAPI::GetNNVersion() > 0;
        document.operaInstalled = platform::modAPI::GetOperaVersion() > 0;
        if (document.ieInstalled)
            ie = std::make_unique<browsers::InternetExplorerLib>();
        if (document.nnInstalled)
            nn = std::make_unique<browsers::NavigatorLib>();
        if (document.operaInstalled)
            opera = std::make_unique<browsers::OperaLib>();
        // Loads only the browsers that were created; null entries are skipped.
        for (auto* browser : {ie.get(), nn.get(), opera.get()})
            if (browser != nullptr)
                browser->LoadConfiguration();
        // Appears in every fixture as the Comments line of the header.
        document.comments = "Office profile";
    }
    // With the default empty name, the header reads "[Current Configuration]", as the header-only
    // test checks.
    std::string Compose(const std::string& configFile = {}) const {
        app::clsSettings report;
        report.ConfigFile(configFile);
        return report.ComposeReport(document, *net, ie.get(), nn.get(), opera.get());
    }
};

// The report's header carries the time to the second: with the clock fixed, a report
// matches its fixture, and one written matches one composed a moment later.
struct FixedClock {
    // Installs the fixed clock on construction; the destructor removes it by passing an empty
    // function. As the first member of each fixture, it is built before the machine and destroyed
    // after it.
    FixedClock() {
        winsys::SetClockForTesting([] { return winsys::LocalTime{2026, 3, 4, 9, 5, 7}; });
    }
    ~FixedClock() { winsys::SetClockForTesting({}); }
};

class SettingsReportTest : public ::testing::TestWithParam<std::string> {
protected:
    // Parameters starting with "no" run on an xp machine whose registry the test then trims. The
    // others name the family directly.
    SettingsReportTest() : m(GetParam().rfind("no", 0) == 0 ? "xp" : GetParam()) {}

    FixedClock clock;
    testing_support::TestMachine m;
    testing_support::ScriptedMessageBox boxes;
};

// The version line depends on the build; the fixtures hold "@VERSION@" in its place.
std::string WithVersion(const std::string& line) {
    // Only a line that is exactly the placeholder is replaced, centred to the 44 columns of the
    // banners.
    if (line != "@VERSION@")
        return line;
    return platform::modUtilities::CenterText("Wendaro v" + std::to_string(winsys::AppMajor()) +
                                                  "." + std::to_string(winsys::AppMinor()) + "." +
                                                  std::to_string(winsys::AppRevision()),
                                              44);
}

TEST_P(SettingsReportTest, MatchesTheFixtureLineByLine) {
    // Deleting a key with "[-...]" removes it. noadapters removes the network cards and the
    // printers; noprinters removes only the printers.
    if (GetParam() == "noadapters") {
        ASSERT_TRUE(testing_support::ImportReg(
            R"([-HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion\NetworkCards]
[-HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Print\Printers]
)"));
    }
    if (GetParam() == "noprinters") {
        ASSERT_TRUE(testing_support::ImportReg(
            R"([-HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Print\Printers]
)"));
    }
    // Built after the registry edits, so LoadConfiguration reads the trimmed registry.
    Parts parts;
    const std::string text = parts.Compose();
    const fs::path fixture = fs::path(WENDARO_TEST_DATA) / ("report-" + GetParam() + ".txt");
    // With the variable set, the fixture is first rewritten from the current report. The
    // comparison that follows then passes, which is how fixtures are regenerated.
    if (!qEnvironmentVariableIsEmpty("WENDARO_WRITE_FIXTURES"))
        testing_support::WriteFile(fixture, text);
    const auto expected = SplitCrLf(ReadFile(fixture));
    const auto actual = SplitCrLf(text);
    // Stops with the fixture path when the file yields no lines.
    ASSERT_FALSE(expected.empty()) << fixture;
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string want = i < expected.size() ? WithVersion(expected[i]) : "<none>";
        const std::string got = i < actual.size() ? actual[i] : "<none>";
        EXPECT_EQ(got, want) << "line " << i + 1;
    }
    // No line is wider than it must be: rules and banners are 44 columns, and centred
    // lines carry no trailing blanks.
    for (const auto& line : actual)
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "[" << line << "]";
}

INSTANTIATE_TEST_SUITE_P(Families, SettingsReportTest,
                         ::testing::Values("98", "nt4", "xp", "noadapters", "noprinters"));

class SettingsReportOutputTest : public ::testing::Test {
protected:
    SettingsReportOutputTest() : m("xp") {}
    FixedClock clock;
    testing_support::TestMachine m;
    testing_support::ScriptedMessageBox boxes;
};

// Domain credentials set on the network part must not reach the text. With applyIE off, no
// "Internet Explorer" appears. The given file name appears as a whole header line between CR LFs.
TEST_F(SettingsReportOutputTest, HeaderNamesTheProfileAndNeverTheDomainAccount) {
    Parts parts;
    parts.net->NTDomainUserName("EXAMPLE\\dom-admin7");
    parts.net->NTDomainPassword("s3cret-Pa55");
    parts.document.applyIE = false;
    const std::string text = parts.Compose("C:\\Profiles\\office.wdo");
    EXPECT_NE(text.find("\r\nConfiguration File..........C:\\Profiles\\office.wdo\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("dom-admin7"), std::string::npos);
    EXPECT_EQ(text.find("s3cret-Pa55"), std::string::npos);
    EXPECT_EQ(text.find("Internet Explorer"), std::string::npos);
}

// With all four sections off, only eleven lines remain. The empty last element means the text ends
// in a blank line terminated by CR LF, after the Comments line.
TEST_F(SettingsReportOutputTest, AllSectionsOffGivesTheHeaderAlone) {
    Parts parts;
    parts.document.applyGeneral = parts.document.applyIE = false;
    parts.document.applyNN = parts.document.applyOpera = false;
    const auto lines = SplitCrLf(parts.Compose());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[8], "Configuration File..........[Current Configuration]");
    EXPECT_EQ(lines[9], "Comments....................Office profile");
    EXPECT_EQ(lines[10], "");
}

// Bytes 0xFC and 0x80 must reach the file unchanged. The padded name is trimmed, and the earlier
// file is replaced. With NN and Opera off, the IE block ends the file.
TEST_F(SettingsReportOutputTest, ExportWritesCodePage1252WithCrLfAndReplacesTheFile) {
    Parts parts;
    parts.document.comments = "B\xFCro \x80";  // "Büro €" in code page 1252
    parts.document.applyNN = parts.document.applyOpera = false;
    const fs::path file = m.HostPath("C:\\report.txt");
    testing_support::WriteFile(file, "old report");
    app::clsSettings report;
    report.ExportAllSettings(parts.document, *parts.net, parts.ie.get(), parts.nn.get(),
                             parts.opera.get(), "  C:\\report.txt  ");
    const std::string written = ReadFile(file);
    // Composing again gives the same header because the clock is fixed. The export adds one CR LF
    // after it.
    EXPECT_EQ(written, parts.Compose() + "\r\n");
    EXPECT_NE(written.find("Comments....................B\xFCro \x80\r\n"), std::string::npos);
    // The IE block is last: its empty line, then the final CR LF.
    EXPECT_EQ(written.substr(written.size() - 6), "\r\n\r\n\r\n");
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // Nothing of the temporary file is left beside the report.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
}

// A name of only blanks shows one box with this prompt and title and writes nothing.
TEST_F(SettingsReportOutputTest, BlankExportNameTouchesNothing) {
    Parts parts;
    app::clsSettings report;
    report.ExportAllSettings(parts.document, *parts.net, nullptr, nullptr, nullptr, "   ");
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt, "Missing export filename.");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, 16);
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
}

// A browser part the report cannot place fails the report; the previous file stays whole.
TEST_F(SettingsReportOutputTest, FailedExportKeepsThePreviousFile) {
    // A BrowserModel that is none of the three browser library classes, with every override
    // returning a default result. It is passed in the IE slot.
    struct UnknownBrowser : browsers::BrowserModel {
        UnknownBrowser() : BrowserModel(1.0f, "1.0") {}
        void LoadConfiguration() override {}
        browsers::BrowserResult ApplyConfiguration() override { return {}; }
        browsers::BrowserResult LoadConfigurationFile(const std::string&) override { return {}; }
        browsers::BrowserResult SaveConfigurationFile(const std::string&) override { return {}; }
    } unknown;
    Parts parts;
    // Makes the report include the IE section, so it reaches the unknown part.
    parts.document.ieInstalled = true;
    const fs::path file = m.HostPath("C:\\report.txt");
    testing_support::WriteFile(file, "old report");
    app::clsSettings report;
    EXPECT_THROW(report.ExportAllSettings(parts.document, *parts.net, &unknown, nullptr, nullptr,
                                          "C:\\report.txt"),
                 platform::RaisedError);
    // The earlier file still holds its old bytes, and the folder listing afterwards holds no
    // ".tmp" name.
    EXPECT_EQ(ReadFile(file), "old report");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    for (const auto& name : names)
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// A path whose folder does not exist makes the export throw RaisedError.
TEST_F(SettingsReportOutputTest, ExportIntoAMissingFolderFails) {
    Parts parts;
    app::clsSettings report;
    EXPECT_THROW(report.ExportAllSettings(parts.document, *parts.net, nullptr, nullptr, nullptr,
                                          "C:\\No Such Folder\\report.txt"),
                 platform::RaisedError);
}

// The program prints through the module beside it; the tests' program links the renderer.
// Each printout is made by both.
class SettingsReportPrintTest : public SettingsReportOutputTest,
                                public ::testing::WithParamInterface<bool> {
protected:
    // Restores the linked renderer, so a module loaded by a "true" run does not stay in use for
    // later tests.
    ~SettingsReportPrintTest() override { app::UseReportPrinter(&app::PrintReportPages); }
};

TEST_P(SettingsReportPrintTest, PrintMakesAPdfInTheSpoolFolderAndJournalsIt) {
    // A "true" run loads the renderer from the module folder, with why receiving the reason on
    // failure. It must differ from the linked PrintReportPages, which proves the module prints. A
    // "false" run uses the linked one.
    if (GetParam()) {
        QString why;
        const app::ReportPrinter printer =
            app::LoadReportPrinter(QStringLiteral(WENDARO_PRINT_MODULE_DIR), &why);
        ASSERT_NE(printer, nullptr) << why.toStdString();
        EXPECT_NE(printer, &app::PrintReportPages);
        app::UseReportPrinter(printer);
    }
    Parts parts;
    app::clsSettings report;
    report.PrintAllSettings(parts.document, *parts.net, parts.ie.get(), parts.nn.get(),
                            parts.opera.get());
    // One PrintJob event names a printer and the "Wendaro" document. Its file must lie in the
    // spool folder (prefix test with rfind at 0) and start with the PDF signature.
    const auto jobs = app_testing::JournalEvents(m.Get(), "PrintJob");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_FALSE(jobs[0].Get("printer").empty());
    EXPECT_EQ(jobs[0].Get("document"), "Wendaro");
    const std::string file = jobs[0].Get("file");
    EXPECT_EQ(file.rfind("C:\\WINDOWS\\spool\\PRINTERS\\", 0), 0u) << file;
    const std::string pdf = ReadFile(m.HostPath(file));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // About a hundred lines of 10 point text do not fit one page: the printout goes on.
    EXPECT_EQ(jobs[0].Get("pages"), "2");
}

// Names the two runs Linked and Module.
INSTANTIATE_TEST_SUITE_P(Renderers, SettingsReportPrintTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Module" : "Linked");
                         });

// With the printers key deleted, printing throws, and the spool file checked here is never
// created.
TEST_F(SettingsReportOutputTest, PrintWithoutPrinterFailsBeforeAnyFile) {
    ASSERT_TRUE(testing_support::ImportReg(
        R"([-HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Print\Printers]
)"));
    Parts parts;
    app::clsSettings report;
    EXPECT_THROW(report.PrintAllSettings(parts.document, *parts.net, nullptr, nullptr, nullptr),
                 platform::RaisedError);
    EXPECT_FALSE(fs::exists(m.HostPath("C:\\WINDOWS\\spool\\PRINTERS\\WDO00001.PDF")));
}

// UseReportPrinter(nullptr) drops any renderer; the fixture's destructor restores the linked one
// afterwards. Loading from the tests' folder returns nullptr with a reason that names the missing
// module.
TEST_F(SettingsReportPrintTest, WithoutTheModuleThePrintoutFailsAndLeavesNoFile) {
    // The tests' own folder holds no module.
    app::UseReportPrinter(nullptr);
    QString why;
    EXPECT_EQ(app::LoadReportPrinter(QCoreApplication::applicationDirPath(), &why), nullptr);
    EXPECT_TRUE(why.contains(QString::fromLatin1(app::kPrintModuleFileName) +
                             QStringLiteral(" is missing")))
        << why.toStdString();
    Parts parts;
    app::clsSettings report;
    // Catching the error lets its number, 482, be checked. ADD_FAILURE marks the case where
    // printing returned normally.
    try {
        report.PrintAllSettings(parts.document, *parts.net, nullptr, nullptr, nullptr);
        ADD_FAILURE() << "printed without the print module";
    } catch (const platform::RaisedError& error) {
        EXPECT_EQ(error.Number(), 482);
    }
    // The failed printout leaves no PrintJob event and no spool file.
    EXPECT_TRUE(app_testing::JournalEvents(m.Get(), "PrintJob").empty());
    EXPECT_FALSE(fs::exists(m.HostPath("C:\\WINDOWS\\spool\\PRINTERS\\WDO00001.PDF")));
}

}  // namespace
