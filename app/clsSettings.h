#pragma once
// The settings report: a plain-text listing of what the profile document holds (header,
// network block, one block per installed and enabled browser), 44 columns wide with
// 28-character dot-padded labels, lines ended by CR LF, code page 1252.
//
// The whole text is composed before anything is printed or written, so a failing property
// leaves no partial printout or file. An export replaces its target only once the new text
// is completely on disk (temporary file beside it, then rename); until then the previous
// file stays whole. The domain account (user name and password) is never part of the text.
//
// Errors are raised (platform::RaisedError) to the caller, which logs or shows them.

#include <string>

namespace netconfig {
class INetConfig;
}
namespace browsers {
class IBrowser;
}

namespace app {

class clsWdoConfig;

// What the report reads of the profile document besides its parts.
struct ReportDocument {
    std::string comments;
    bool applyGeneral = true;
    bool applyIE = true;
    bool applyNN = true;
    bool applyOpera = true;
    bool ieInstalled = false;
    bool nnInstalled = false;
    bool operaInstalled = false;
};

class clsSettings {
public:
    // What the report reads of the main window's profile document.
    static ReportDocument DocumentOf(const clsWdoConfig& document);

    // The profile path shown in the header; empty: the running system.
    void ConfigFile(const std::string& path) { mstrConfigFile = path; }

    // The whole report; the browser parts may be null when the browser is not installed.
    std::string ComposeReport(const ReportDocument& document, const netconfig::INetConfig& net,
                              const browsers::IBrowser* ie, const browsers::IBrowser* nn,
                              const browsers::IBrowser* opera) const;

    // Prints the report on the program's current printer in "Courier New" 10 point: a PDF
    // in the machine's spool folder, journaled ("PrintJob": printer, document, file).
    void PrintAllSettings(const ReportDocument& document, const netconfig::INetConfig& net,
                          const browsers::IBrowser* ie, const browsers::IBrowser* nn,
                          const browsers::IBrowser* opera) const;

    // Writes the report and one more CR LF to the file (trimmed name). A blank name shows
    // "Missing export filename." and touches nothing.
    void ExportAllSettings(const ReportDocument& document, const netconfig::INetConfig& net,
                           const browsers::IBrowser* ie, const browsers::IBrowser* nn,
                           const browsers::IBrowser* opera, const std::string& fileName) const;

private:
    std::string GetHeader(const ReportDocument& document) const;
    std::string GetNetSettings(const netconfig::INetConfig& net) const;
    std::string GetBrowserSettings(const browsers::IBrowser& browser) const;

    std::string mstrConfigFile;
};

}  // namespace app
