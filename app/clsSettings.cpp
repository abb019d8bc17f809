/*
 * Builds the plain-text settings report of a profile document and sends it to a printer or to a
 * file. ComposeReport joins a header, the network part and each browser part as CR LF lines built
 * to a width of 44 characters. PrintAllSettings splits that text into lines for the print module,
 * which renders them into a new PDF in the spool folder, and journals the job. ExportAllSettings
 * writes the text into a file through winsys::ReplaceFile. Failures raise platform::RaisedError
 * with the language runtime's error numbers.
 */
#include "app/clsSettings.h"

#include <QString>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/ReportPrinter.h"
#include "app/clsWdoConfig.h"
#include "browsers/IBrowser.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "netconfig/ProgramPrinter.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/PrinterSetupDialog.h"
#include "winsys/Application.h"
#include "winsys/FileReplace.h"
#include "winsys/FileSystem.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogError;
using platform::modLogging::LogMessage;

// Rules and centred lines are kWidth wide. The boxed titles written as literals below are 44
// characters too, e.g. 1 + 13 + 16 ("Network Settings") + 13 + 1.
constexpr int kWidth = 44;
// PrintAllSettings splits the text on this pair and steps two characters past it, so every line of
// the report has to end with exactly these two characters.
constexpr const char* kEol = "\r\n";
// Errors the report raises: the language runtime's numbers for a file and a printer.
constexpr std::int32_t kErrPathFileAccess = 75;
// The runtime's "Bad file name or number": the path names a folder, FIFO or device.
constexpr std::int32_t kErrBadFileName = 52;
// Raised when there is no current printer, no usable spool folder or file, or a failed printout.
constexpr std::int32_t kErrPrinter = 482;

std::string Rule(char c) {
    return std::string(kWidth, c) + kEol;
}

std::string Centred(const std::string& text) {
    return platform::modUtilities::CenterText(text, kWidth) + kEol;
}

std::string Line(const char* label, const std::string& value) {
    return std::string(label) + value + kEol;
}

std::string YesNo(bool value) {
    return value ? "Yes" : "No";
}

// Address, then ":" and the port when there is one; the port is read first.
std::string Proxy(const std::string& port, const std::string& address) {
    return port.empty() ? address : address + ":" + port;
}

// The NUL-separated lists of the 2000/XP/2003 network part read as comma lists.
std::string CommaList(std::string list) {
    for (char& c : list)
        if (c == '\0')
            c = ',';
    return list;
}

std::string TwoDigits(int value) {
    char text[8];
    // %02d pads to two digits: 7 gives "07", and 123 stays "123" within the 8-byte buffer.
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string DateTimeText() {
    const winsys::LocalTime now = winsys::Now();
    const winsys::MachineLocale& locale = winsys::CurrentMachine().Identity().locale;
    char year[8];
    std::snprintf(year, sizeof year, "%04d", now.year);
    // The order is month, day, four-digit year, two spaces, then hour, minute, second. The
    // separators come from the machine's locale, e.g. 9, 5, 2 with ":" give "09:05:02".
    return TwoDigits(now.month) + locale.dateSeparator + TwoDigits(now.day) + locale.dateSeparator +
           year + "  " + TwoDigits(now.hour) + locale.timeSeparator + TwoDigits(now.minute) +
           locale.timeSeparator + TwoDigits(now.second);
}

enum class Browser { IE, Netscape, Opera };

// The part is chosen by the object's dynamic type. Any other IBrowser raises error 13, so no
// untitled part is ever written.
Browser KindOf(const browsers::IBrowser& browser) {
    if (dynamic_cast<const browsers::InternetExplorerLib*>(&browser) != nullptr)
        return Browser::IE;
    if (dynamic_cast<const browsers::NavigatorLib*>(&browser) != nullptr)
        return Browser::Netscape;
    if (dynamic_cast<const browsers::OperaLib*>(&browser) != nullptr)
        return Browser::Opera;
    throw platform::RaisedError(13, "Type mismatch", "clsSettings:GetBrowserSettings");
}

// Only spaces are trimmed, not tabs: "  a b  " gives "a b", and a name of spaces alone gives "".
std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A file of the spool folder that no job uses yet.
fs::path NewSpoolFile(std::string* windowsPath) {
    // The folder is spool\PRINTERS under the machine's Windows folder, resolved to a host path and
    // created when missing. An empty result, or one that is not a folder, raises the printer
    // error.
    const std::string folder = winsys::CurrentMachine().Identity().windowsDir + "\\spool\\PRINTERS";
    const fs::path host = winsys::ResolvePath(folder);
    std::error_code ec;
    fs::create_directories(host, ec);
    if (host.empty() || !fs::is_directory(host, ec))
        throw platform::RaisedError(kErrPrinter, "Printer error", "clsSettings:PrintAllSettings");
    // Names count up from WDO00001.PDF, and the first name that can be created is used.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "WDO%05d.PDF", n);
        const fs::path file = host / name;
        // Created exclusively, so that two programs printing at once never share a file.
        if (FILE* created = std::fopen(file.c_str(), "wx")) {
            std::fclose(created);
            *windowsPath = folder + "\\" + name;
            return file;
        }
        // The check follows each failed attempt, so when no file can be created at all the search
        // ends at n 100000 with the printer error instead of running on.
        if (n > 99999)
            throw platform::RaisedError(kErrPrinter, "Printer error",
                                        "clsSettings:PrintAllSettings");
    }
}

}  // namespace

// Copies the text and flags the report needs, so the parts below never read clsWdoConfig.
ReportDocument clsSettings::DocumentOf(const clsWdoConfig& document) {
    ReportDocument report;
    report.comments = document.Comments();
    report.applyGeneral = document.ApplyGeneral();
    report.applyIE = document.ApplyIE();
    report.applyNN = document.ApplyNN();
    report.applyOpera = document.ApplyOpera();
    report.ieInstalled = document.IEInstalled();
    report.nnInstalled = document.NNInstalled();
    report.operaInstalled = document.OperaInstalled();
    return report;
}

std::string clsSettings::GetHeader(const ReportDocument& document) const {
    LogMessage("clsSettings - GetHeader", LOG_DEBUG);
    const std::string now = DateTimeText();
    std::string text = Rule('-');
    text +=
        Centred("Wendaro v" + std::to_string(winsys::AppMajor()) + "." +
                std::to_string(winsys::AppMinor()) + "." + std::to_string(winsys::AppRevision()));
    text += Centred("Settings report of the profile document");
    text += Centred("Passwords are never listed");
    text += kEol;
    text += Centred(now);
    text += Rule('-');
    text += kEol;
    // An empty file name stands for the configuration currently on the machine.
    text += Line("Configuration File..........",
                 mstrConfigFile.empty() ? "[Current Configuration]" : mstrConfigFile);
    text += Line("Comments....................", document.comments);
    text += kEol;
    return text;
}

std::string clsSettings::GetNetSettings(const netconfig::INetConfig& net) const {
    LogMessage("clsSettings - GetNetSettings", LOG_DEBUG);
    std::string text = Rule('*');
    text += std::string("*             Network Settings             *") + kEol;
    text += Rule('*');
    // A negative adapter index means no adapter, and the part then holds only its title and this
    // note.
    if (net.CurrentAdapter() < 0) {
        text += std::string("No Adapters Installed") + kEol;
        return text;
    }
    const auto adapters = net.AdapterList();
    const int index = net.CurrentAdapter();
    // A missing list, or an index at or past its end, raises error 9 rather than reading outside
    // the list.
    if (!adapters || index >= static_cast<int>(adapters->size()))
        throw platform::RaisedError(platform::kErrSubscriptOutOfRange, "Subscript out of range",
                                    "clsSettings:GetNetSettings");
    text += Line("NIC.........................", (*adapters)[static_cast<std::size_t>(index)]);
    text += Line("Host........................", net.Host());
    text += Line("Domain......................", net.DomainName());
    text += Line("IP Address..................", CommaList(net.IPAddress()));
    text += Line("IP Mask.....................", CommaList(net.IPMask()));
    text += Line("Default Gateway.............", net.DefaultGateway());
    text += Line("DNS Servers.................", net.DNSServers());
    text += Line("DNS Order...................", net.SearchList());
    text += Line("WINS Server 1...............", net.WINSServer1());
    text += Line("WINS Server 2...............", net.WINSServer2());
    text += Line("WINS Scope ID...............", net.ScopeID());
    text += Line("Logon to NT Domain..........", YesNo(net.NTLogonEnabled()));
    text += Line("NT Domain...................", net.NTDomain());
    text += Line("DNS Enabled.................", YesNo(net.DNSEnabled()));
    text += Line("WINS Enabled................", YesNo(net.WINSEnabled()));
    text += Line("DHCP Enabled................", YesNo(net.DHCPEnabled()));
    text += Line("Computer Name...............", net.ComputerName());
    text += Line("Computer Description........", net.ComputerDescription());
    text += Line("Workgroup...................", net.Workgroup());
    // Without a printer list the row says so instead of showing DefaultPrinter.
    if (!net.PrinterList())
        text += Line("Default Printer.............", "No Printers Installed");
    else
        text += Line("Default Printer.............", net.DefaultPrinter());
    return text;
}

std::string clsSettings::GetBrowserSettings(const browsers::IBrowser& b) const {
    LogMessage("clsSettings - GetBrowserSettings", LOG_DEBUG);
    // The three flags pick rows per browser. Socks appears for IE and Netscape, WAIS and Use Proxy
    // for Netscape and Opera, and the e-mail box for Netscape alone.
    const Browser kind = KindOf(b);
    const bool ie = kind == Browser::IE;
    const bool nn = kind == Browser::Netscape;
    const bool opera = kind == Browser::Opera;
    std::string text = Rule('*');
    if (ie)
        text += std::string("*             Internet Explorer            *") + kEol;
    else if (nn)
        text += std::string("*                  Netscape                *") + kEol;
    else
        text += std::string("*                    Opera                 *") + kEol;
    text += Rule('*');
    text += Line("Version.....................", b.VersionString());
    if (opera)
        text += Line("Browser Identification......", b.CurrentUserAgent());
    if (nn) {
        text += Line("Profile.....................", b.CurrentProfile());
        // A LAN connection counts as direct. Otherwise an enabled proxy means manual
        // configuration, and anything else means automatic.
        const char* type = b.ConnectViaLAN()  ? "Direct connection to the Internet"
                           : b.ProxyEnabled() ? "Manual proxy configuration"
                                              : "Automatic proxy configuration";
        text += Line("Connection Type.............", type);
        text += Line("Configuration Location......", b.AutoConfigURL());
    }
    if (nn || opera)
        text += Line("Use Proxy Server............", YesNo(b.ProxyEnabled()));
    text += Line("HTTP Proxy Server...........", Proxy(b.HTTPPort(), b.HTTPAddress()));
    text += Line("Secure Proxy Server.........", Proxy(b.SecurePort(), b.SecureAddress()));
    text += Line("FTP Proxy Server............", Proxy(b.FTPPort(), b.FTPAddress()));
    text += Line("Gopher Proxy Server.........", Proxy(b.GopherPort(), b.GopherAddress()));
    if (ie || nn)
        text += Line("Socks Proxy Server..........", Proxy(b.SocksPort(), b.SocksAddress()));
    if (nn)
        text += Line("Socks Version...............", b.SocksVersion());
    if (nn || opera)
        text += Line("WAIS Proxy Server...........", Proxy(b.WAISPort(), b.WAISAddress()));
    text += Line("Proxy Exceptions............", b.ProxyExceptions());
    text += Line("Automatic Configuration URL.", b.AutoConfigURL());
    if (ie) {
        text += Line("Auto. Detect Settings.......", YesNo(b.AutoDetectSettings()));
        text += Line("Use Same Proxy..............", YesNo(b.UseSameProxy()));
        text += Line("Bypass Proxy for Intranet...", YesNo(b.IgnoreLocalAddresses()));
        text += Line("Connection Type.............",
                     b.ConnectViaLAN() ? "Connect to the Internet using a local area network"
                                       : "Connect to the Internet using a MODEM");
        text += Line("Dial-Up Account.............", b.CurrentDUN());
    }
    text += Line("Default Home Page...........", b.DefaultHomePage());
    if (nn) {
        text += kEol;
        text += Rule('*');
        text += std::string("*             Netscape E-Mail              *") + kEol;
        text += Rule('*');
        text += Line("Full Name...................", b.EMailFullName());
        text += Line("E-Mail Address..............", b.EMailAddr());
        text += Line("Replay-To Address...........", b.EMailReplyToAddr());
        text += Line("POP3 Server.................", b.EMailPOP3Server());
        text += Line("POP3 Login Name.............", b.EMailPOP3Login());
        text += Line("SMTP Server.................", b.EMailSMTPServer());
        text += Line("SMTP Login Name.............", b.EMailSMTPLogin());
        text += Line("Organization................", b.EMailOrganization());
        text += Line("Leave Mail on Server........", YesNo(b.EMailLeaveMailOnServer()));
    }
    return text;
}

// A browser part needs the browser installed, its Apply flag set and an object passed; the network
// part depends on applyGeneral alone. Only the network and IE parts get a blank line after them.
std::string clsSettings::ComposeReport(const ReportDocument& document,
                                       const netconfig::INetConfig& net,
                                       const browsers::IBrowser* ie, const browsers::IBrowser* nn,
                                       const browsers::IBrowser* opera) const {
    std::string text = GetHeader(document);
    if (document.applyGeneral)
        text += GetNetSettings(net) + kEol;
    if (document.ieInstalled && document.applyIE && ie != nullptr)
        text += GetBrowserSettings(*ie) + kEol;
    if (document.nnInstalled && document.applyNN && nn != nullptr)
        text += GetBrowserSettings(*nn);
    if (document.operaInstalled && document.applyOpera && opera != nullptr)
        text += GetBrowserSettings(*opera);
    return text;
}

void clsSettings::PrintAllSettings(const ReportDocument& document, const netconfig::INetConfig& net,
                                   const browsers::IBrowser* ie, const browsers::IBrowser* nn,
                                   const browsers::IBrowser* opera) const {
    LogMessage("clsSettings - PrintAllSettings", LOG_DEBUG);
    const std::string text = ComposeReport(document, net, ie, nn, opera);

    // With no current printer the error is raised before any spool file is created.
    const auto printer = netconfig::ProgramPrinter::Current();
    if (!printer)
        throw platform::RaisedError(kErrPrinter, "Printer error", "clsSettings:PrintAllSettings");
    std::string windowsFile;
    const fs::path file = NewSpoolFile(&windowsFile);

    ReportPrintJob job;
    job.outputFile = QString::fromStdString(file.string());
    job.printerName = ui::ToQString(*printer);
    job.documentName = ui::ToQString(winsys::AppTitle());
    // What the print-setup dialog chose for the current printer.
    const ui::PrintSettings settings = ui::CurrentPrintSettings();
    job.copies = settings.copies;
    job.landscape = settings.landscape;
    job.duplex = settings.duplex;
    // "a\r\n\r\nb" gives "a", "", "b". Text ending in "\r\n" adds no empty last line, because
    // start then equals the size.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(kEol, start);
        if (end == std::string::npos)
            end = text.size();
        job.lines.append(ui::ToQString(text.substr(start, end - start)));
        start = end + 2;
    }
    QString why;
    const int pages = PrintReport(job, &why);
    // For 0 and -1 alike the spool file is removed, so nothing is left in the folder. Only -1, a
    // module that could not be loaded, logs why; both then raise the printer error.
    if (pages <= 0) {
        std::error_code ec;
        fs::remove(file, ec);
        if (pages < 0)
            LogError("clsSettings:PrintAllSettings", kErrPrinter, ui::FromQString(why));
        throw platform::RaisedError(kErrPrinter, "Printer error", "clsSettings:PrintAllSettings");
    }
    // The job is journalled only after pages were printed, with the Windows path of the spool
    // file.
    winsys::Journal("PrintJob", {{"printer", *printer},
                                 {"document", winsys::AppTitle()},
                                 {"file", windowsFile},
                                 {"pages", std::to_string(pages)}});
}

void clsSettings::ExportAllSettings(const ReportDocument& document,
                                    const netconfig::INetConfig& net, const browsers::IBrowser* ie,
                                    const browsers::IBrowser* nn, const browsers::IBrowser* opera,
                                    const std::string& fileName) const {
    LogMessage("clsSettings - ExportAllSettings", LOG_DEBUG);
    // A blank name shows a message and returns; nothing is raised and nothing is written.
    const std::string name = TrimBlanks(fileName);
    if (name.empty()) {
        platform::MsgBox("Missing export filename.", platform::vbCritical);
        return;
    }
    // The exported text ends with one more CR LF than the composed report.
    const std::string text = ComposeReport(document, net, ie, nn, opera) + kEol;

    // A name IsNameForNewFile refuses raises error 52 before the path is resolved.
    if (!platform::modUtilities::IsNameForNewFile(name))
        throw platform::RaisedError(kErrBadFileName, "Bad file name or number",
                                    "clsSettings:ExportAllSettings");
    const fs::path target = winsys::ResolvePath(name);
    const auto fail = [&] {
        throw platform::RaisedError(kErrPathFileAccess, "Path/File access error",
                                    "clsSettings:ExportAllSettings");
    };
    if (target.empty() || !target.has_filename())
        fail();
    // A read-only report is refused as a read-only profile is; the previous file stays whole
    // until the new text is completely on disk.
    const winsys::DWORD attributes = winsys::GetFileAttributesA(name.c_str());
    if (attributes != winsys::INVALID_FILE_ATTRIBUTES &&
        (attributes & winsys::FILE_ATTRIBUTE_READONLY) != 0)
        fail();
    // NotAFile raises 52 with a message naming the file. Any other failure raises 75 through fail.
    switch (winsys::ReplaceFile(target, text)) {
        case winsys::ReplaceError::None:
            return;
        case winsys::ReplaceError::NotAFile:
            throw platform::RaisedError(
                kErrBadFileName, "'" + name + "' is no file; a report is written only into a file.",
                "clsSettings:ExportAllSettings");
        default:
            fail();
    }
}

}  // namespace app
