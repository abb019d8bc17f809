#pragma once
// The profile document: one whole profile of the main program. It holds the network part
// (the INetConfig implementation of the running Windows family), one part per installed
// browser, and the profile's own flags. A new document reads the running system into
// every part; opening a profile loads a file into it, saving writes it out, applying hands
// each enabled part to its own apply in the order network, Internet Explorer, Netscape,
// Opera, then the add-ins.
//
// Ownership: the parts are shared; the main window keeps its own references to them and
// edits them through their properties. The document lets them go on destruction, network
// first, then Internet Explorer, Netscape, Opera.
//
// Failures: construction raises the error of a part that cannot read the system
// (platform::RaisedError) and, on a system no part serves, shows message 34 and raises
// UnsupportedSystem. A profile that cannot be loaded leaves the document as it was before
// the load (result kLoadInvalid); a save that fails leaves the previous file whole.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "browsers/IBrowser.h"
#include "netconfig/INetConfig.h"

namespace browsers {
class InternetExplorerLib;
class NavigatorLib;
class OperaLib;
}  // namespace browsers

namespace app {

class AddInCollection;

// The browser parts, in the order they are applied.
enum class BrowserPart { InternetExplorer, Netscape, Opera };

// What one apply of the document did, part by part. Every part and add-in was asked, also
// after one of them failed.
struct ApplyReport {
    struct BrowserFailure {
        BrowserPart part;
        browsers::BrowserFailure failure;
    };
    // What the network part could not write (nothing when the General section is off).
    netconfig::ApplyResult network;
    // The network part's apply ended on an error of its own before its result was known.
    bool networkStopped = false;
    std::vector<BrowserFailure> browsers;
    // The names of the add-ins whose Initialize or ApplySettings failed.
    std::vector<std::string> addIns;

    // Every part and add-in wrote what it was given.
    bool Succeeded() const {
        return !networkStopped && network.Succeeded() && browsers.empty() && addIns.empty();
    }
};

// What the document is built from: the Windows family and the browsers' version numbers
// (0 for a browser that is not there).
struct SystemFacts {
    std::string osTag;
    float ieVersion = 0;
    float nnVersion = 0;
    float operaVersion = 0;

    // The running machine's facts.
    static SystemFacts Detect();
};

// The program must end: the system is none that the program supports.
class UnsupportedSystem : public std::runtime_error {
public:
    UnsupportedSystem() : std::runtime_error("unsupported operating system") {}
};

class clsWdoConfig {
public:
    // Results of LoadConfigurationFile.
    static constexpr int kLoadComplete = 0;
    static constexpr int kLoadInvalid = 1;
    // Results of SaveConfigurationFile.
    static constexpr int kSaveFailed = 0;
    static constexpr int kSaveDone = 1;

    // Reads the running system (SystemFacts::Detect()).
    clsWdoConfig();
    explicit clsWdoConfig(const SystemFacts& facts);
    ~clsWdoConfig();
    clsWdoConfig(const clsWdoConfig&) = delete;
    clsWdoConfig& operator=(const clsWdoConfig&) = delete;

    std::string Comments() const { return mFields.comments; }
    // Stores the text without leading and trailing blanks.
    void Comments(const std::string& value);
    bool AutoApply() const { return mFields.autoApply; }
    void AutoApply(bool value) { mFields.autoApply = value; }
    bool AutoReboot() const { return mFields.autoReboot; }
    void AutoReboot(bool value) { mFields.autoReboot = value; }
    bool ReadOnly() const { return mFields.readOnly; }
    void ApplyGeneral(bool value) { mFields.applyGeneral = value; }
    bool ApplyGeneral() const { return mFields.applyGeneral; }
    void ApplyIE(bool value) { mFields.applyIE = value; }
    bool ApplyIE() const { return mFields.applyIE; }
    void ApplyNN(bool value) { mFields.applyNN = value; }
    bool ApplyNN() const { return mFields.applyNN; }
    void ApplyOpera(bool value) { mFields.applyOpera = value; }
    bool ApplyOpera() const { return mFields.applyOpera; }
    void ConfFile(const std::string& value) { mFields.confFile = value; }
    std::string ConfFile() const { return mFields.confFile; }
    bool IEInstalled() const { return mblnIEInstalled; }
    bool NNInstalled() const { return mblnNNInstalled; }
    bool OperaInstalled() const { return mblnOperaInstalled; }

    std::shared_ptr<netconfig::INetConfig> GetNetConfig() const;
    // Null when the browser is not installed.
    std::shared_ptr<browsers::InternetExplorerLib> GetIEConfig() const;
    std::shared_ptr<browsers::NavigatorLib> GetNNConfig() const;
    std::shared_ptr<browsers::OperaLib> GetOperaConfig() const;

    // Loads the profile file into the document and its parts without marking anything
    // changed. kLoadInvalid, and the document exactly as before, when the file is no
    // readable profile: not text, larger than 1 MiB, holding none of the profile's
    // sections (empty, comments only, text without sections; with add-ins loaded any
    // section may be theirs), or a part or an add-in could not load it (a damaged
    // scrambled account, say). A missing file loads as defaults. A key that the file does
    // not hold leaves its value as it is.
    [[nodiscard]] int LoadConfigurationFile(const std::string& file, const AddInCollection& addIns);
    // Writes the whole profile; ConfFile takes the path first. The profile is composed in
    // memory and replaces the file in one step (winsys/FileReplace.h: through a link to
    // its file, keeping the file's permissions), so a failure shows its message and leaves
    // the previous file byte for byte. A path that names no file (a folder, FIFO or device)
    // is refused, and so is a profile larger than 1 MiB, which could not be opened again.
    // kSaveDone or kSaveFailed.
    [[nodiscard]] int SaveConfigurationFile(const std::string& file, const AddInCollection& addIns);
    // Applies every enabled part, asking first whether to close a browser whose window is
    // open, then the add-ins. True when an add-in that applied its settings asks for a
    // restart. A part or add-in that fails is logged and recorded in `report` (when given),
    // and the ones after it are still applied.
    bool ApplyConfiguration(const AddInCollection& addIns, ApplyReport* report = nullptr);

private:
    void LoadCurrentConfiguration();
    void LoadAdvancedSettings();
    void SaveAdvancedSettings(const std::string& file) const;
    bool LoadParts(const std::string& file, const AddInCollection& addIns);
    class Snapshot;
    void TakeSnapshot(Snapshot& snapshot, const std::string& file,
                      const AddInCollection& addIns) const;
    void RestoreSnapshot(Snapshot& snapshot, const std::string& file,
                         const AddInCollection& addIns);
    void WriteSections(const std::string& file, const AddInCollection& addIns) const;
    browsers::BrowserResult ApplyBrowser(browsers::IBrowser& browser, const char* windowClass,
                                         const char* name, const char* note);

    std::shared_ptr<netconfig::INetConfig> mobjNetConfig;
    std::shared_ptr<browsers::InternetExplorerLib> mobjIE;
    std::shared_ptr<browsers::NavigatorLib> mobjNN;
    std::shared_ptr<browsers::OperaLib> mobjOpera;
    bool mblnIEInstalled = false;
    bool mblnNNInstalled = false;
    bool mblnOperaInstalled = false;
    // The profile's own values, kept together so that a failed load can put them back.
    struct Fields {
        bool applyGeneral = true;
        bool applyIE = true;
        bool applyNN = true;
        bool applyOpera = true;
        bool autoApply = false;
        bool autoReboot = false;
        bool readOnly = false;
        std::string confFile;
        std::string comments;
    };
    Fields mFields;
};

}  // namespace app
