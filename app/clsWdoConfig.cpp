/*
 * Builds the profile document from a snapshot of system facts, picking the network part by the
 * Windows family tag and creating a browser part only for a version above its threshold, then
 * reads the running system into all of them. Getters hand out the shared parts themselves.
 * ApplyConfiguration runs the network part, then the browsers in table order, then every add-in,
 * and collects each failure into an ApplyReport instead of stopping. Every caught exception passes
 * through AsRaised, so logs and rethrows always carry a platform::RaisedError.
 */
#include "app/clsWdoConfig.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/IAddIn.h"
#include "browsers/BrowserText.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "netconfig/clsNetConfig2K.h"
#include "netconfig/clsNetConfig9x.h"
#include "netconfig/clsNetConfigNT.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/Registry.h"
#include "winsys/Text.h"
#include "winsys/WinTypes.h"

namespace app {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

namespace {

// The error a handler sees, whatever was thrown.
platform::RaisedError AsRaised(const std::exception& error, const std::string& source) {
    // A RaisedError comes back unchanged, keeping its number and source; any other exception
    // becomes number 0 with its what() text and the given source.
    if (const auto* raised = dynamic_cast<const platform::RaisedError*>(&error))
        return *raised;
    return platform::RaisedError(0, error.what(), source);
}

// The default printer the network part is to apply is none the machine has: the part
// leaves such a name unmarked and so never tries it, but the profile asked for it.
bool NamesMissingPrinter(const netconfig::INetConfig& net) {
    const std::string name = net.DefaultPrinter();
    // Nothing is reported when the default printer is disabled or its name is empty or only
    // spaces.
    if (!net.EnableDefaultPrinter() || name.find_first_not_of(' ') == std::string::npos)
        return false;
    // An unreadable list counts as missing: with name "Laser", no list gives true, while the list
    // {"laser"} gives false because the match ignores case.
    const auto installed = net.PrinterList();
    return !installed.has_value() ||
           std::none_of(installed->begin(), installed->end(), [&name](const std::string& printer) {
               return winsys::EqualsNoCase(printer, name);
           });
}

}  // namespace

SystemFacts SystemFacts::Detect() {
    // The system and its browsers as they are at one moment, in one registry transaction.
    const winsys::RegistryReadScope registry;
    SystemFacts facts;
    facts.osTag = platform::modAPI::GetCurrentOSTag();
    facts.ieVersion = platform::modAPI::GetIEVersion();
    facts.nnVersion = platform::modAPI::GetNNVersion();
    facts.operaVersion = platform::modAPI::GetOperaVersion();
    // The registry scope ends on return, after all four reads, so the facts come from the same
    // state.
    return facts;
}

// Delegates, so a test can build the document from chosen facts through the other constructor.
clsWdoConfig::clsWdoConfig() : clsWdoConfig(SystemFacts::Detect()) {}

clsWdoConfig::clsWdoConfig(const SystemFacts& facts) {
    LogMessage("clsWdoConfig - Class_Initialize", LOG_DEBUG);
    try {
        const std::string& tag = facts.osTag;
        // Any other tag, the empty one included, ends in message 34 and UnsupportedSystem before
        // any browser part is made.
        if (tag == "2K" || tag == "XP" || tag == "2003") {
            mobjNetConfig = std::make_shared<netconfig::clsNetConfig2K>();
        } else if (tag == "NT") {
            mobjNetConfig = std::make_shared<netconfig::clsNetConfigNT>();
        } else if (tag == "9x") {
            mobjNetConfig = std::make_shared<netconfig::clsNetConfig9x>();
        } else {
            platform::MsgBox(platform::modLocalization::GetMessageText(34),
                             platform::vbInformation);
            throw UnsupportedSystem();
        }

        // A browser counts only from the first version the parts know how to handle.
        mblnIEInstalled = facts.ieVersion > 3.0F;
        // The tests are strict, so exactly 3.0, 4.0 or 7.0 counts as not installed, like the 0 of
        // an absent browser.
        mblnNNInstalled = facts.nnVersion > 4.0F;
        mblnOperaInstalled = facts.operaVersion > 7.0F;
        if (mblnIEInstalled)
            mobjIE = std::make_shared<browsers::InternetExplorerLib>();
        if (mblnNNInstalled)
            mobjNN = std::make_shared<browsers::NavigatorLib>();
        if (mblnOperaInstalled)
            mobjOpera = std::make_shared<browsers::OperaLib>();

        // The new document names no file; loading the system needs the parts created above.
        ConfFile("");
        LoadCurrentConfiguration();
    } catch (const UnsupportedSystem&) {
        // Rethrown as is, so the caller can tell this case apart, and it is neither logged nor
        // wrapped.
        throw;
    } catch (const std::exception& error) {
        // Any other failure is logged once here and raised as RaisedError; the half-built object's
        // shared parts are released.
        platform::RaisedError raised = AsRaised(error, "clsWdoConfig:Initialize");
        platform::modLogging::LogError("clsWdoConfig:Initialize", raised);
        throw raised;
    }
}

clsWdoConfig::~clsWdoConfig() {
    LogMessage("clsWdoConfig - Class_Terminate", LOG_DEBUG);
    // Resetting only drops this document's references; parts the main window still holds stay
    // alive.
    mobjNetConfig.reset();
    mobjIE.reset();
    mobjNN.reset();
    mobjOpera.reset();
}

void clsWdoConfig::LoadCurrentConfiguration() {
    LogMessage("clsWdoConfig - LoadCurrentConfiguration", LOG_DEBUG);
    try {
        // The network part loads first; an exception from any part stops the loads after it.
        mobjNetConfig->LoadConfiguration();
        if (mblnIEInstalled)
            mobjIE->LoadConfiguration();
        if (mblnNNInstalled)
            mobjNN->LoadConfiguration();
        if (mblnOperaInstalled)
            mobjOpera->LoadConfiguration();
    } catch (const std::exception& error) {
        platform::RaisedError raised = AsRaised(error, "clsWdoConfig:LoadCurrentConfiguration");
        platform::modLogging::LogError("clsWdoConfig:LoadCurrentConfiguration", raised);
        throw raised;
    }
}

void clsWdoConfig::Comments(const std::string& value) {
    mFields.comments = browsers::TrimBlanks(value);
}

std::shared_ptr<netconfig::INetConfig> clsWdoConfig::GetNetConfig() const {
    LogMessage("clsWdoConfig - GetNetConfig", LOG_DEBUG);
    // The shared pointer itself is returned, so edits through it change the document's part; the
    // browser getters give null when the browser is not installed.
    return mobjNetConfig;
}

std::shared_ptr<browsers::InternetExplorerLib> clsWdoConfig::GetIEConfig() const {
    LogMessage("clsWdoConfig - GetIEConfig", LOG_DEBUG);
    return mobjIE;
}

std::shared_ptr<browsers::NavigatorLib> clsWdoConfig::GetNNConfig() const {
    LogMessage("clsWdoConfig - GetNNConfig", LOG_DEBUG);
    return mobjNN;
}

std::shared_ptr<browsers::OperaLib> clsWdoConfig::GetOperaConfig() const {
    LogMessage("clsWdoConfig - GetOperaConfig", LOG_DEBUG);
    return mobjOpera;
}

// --- Applying ---------------------------------------------------------------------------

bool clsWdoConfig::ApplyConfiguration(const AddInCollection& addIns, ApplyReport* report) {
    LogMessage("clsWdoConfig - ApplyConfiguration", LOG_DEBUG);
    ApplyReport own;
    ApplyReport& done = report != nullptr ? *report : own;
    // Cleared so that a reused report carries nothing from an earlier apply; with no report given,
    // results go to the local one and are dropped.
    done = {};
    const auto logError = [](const std::exception& error) {
        platform::modLogging::LogError("clsWdoConfig:ApplyConfiguration",
                                       AsRaised(error, "clsWdoConfig:ApplyConfiguration"));
    };

    if (mFields.applyGeneral) {
        // The network part shows its own messages for the steps that failed.
        try {
            done.network = mobjNetConfig->ApplyConfiguration();
        } catch (const std::exception& error) {
            logError(error);
            // A stopped network apply skips the printer check below, since its result is unknown.
            done.networkStopped = true;
        }
        if (!done.networkStopped && NamesMissingPrinter(*mobjNetConfig)) {
            platform::modLogging::LogMessage("clsWdoConfig - ApplyConfiguration: the printer '" +
                                                 mobjNetConfig->DefaultPrinter() +
                                                 "' is not installed; DefaultPrinter not applied",
                                             platform::modLogging::LOG_ERROR);
            // Added on top of the part's own result, so Succeeded() is false even when the network
            // part listed no failure.
            done.network.failures.push_back({netconfig::Setting::DefaultPrinter,
                                             "SetDefaultPrinter: no such printer",
                                             winsys::ERROR_INVALID_PRINTER_NAME});
        }
    }

    // A browser part's result is its own; one that fails does not keep the next from
    // being applied.
    struct Browser {
        BrowserPart part;
        bool take;
        browsers::IBrowser* object;
        const char* windowClass;
        const char* name;
        const char* note;
    };
    // The table order is the apply order; take needs the browser both installed and enabled.
    const Browser browsers[] = {
        {BrowserPart::InternetExplorer, mblnIEInstalled && mFields.applyIE, mobjIE.get(), "IEFrame",
         "Internet Explorer", nullptr},
        {BrowserPart::Netscape, mblnNNInstalled && mFields.applyNN, mobjNN.get(),
         "MozillaWindowClass", "Netscape",
         "Note: If Quick Launch is running, it must be closed before applying any changes."},
        {BrowserPart::Opera, mblnOperaInstalled && mFields.applyOpera, mobjOpera.get(), "OpWindow",
         "Opera", nullptr},
    };
    for (const Browser& browser : browsers) {
        // A part is skipped when it is off, missing or reports no change, so an unedited browser
        // is never prompted about.
        if (!browser.take || browser.object == nullptr || !browser.object->IsModified())
            continue;
        browsers::BrowserResult result;
        try {
            result = ApplyBrowser(*browser.object, browser.windowClass, browser.name, browser.note);
        } catch (const std::exception& error) {
            logError(error);
            const platform::RaisedError raised = AsRaised(error, "clsWdoConfig:ApplyConfiguration");
            // A thrown error becomes one failure named "ApplyConfiguration" with its number,
            // description and source, and the next browser is still applied.
            result.failures.push_back(
                {"ApplyConfiguration", raised.Number(), raised.Description(), raised.Source()});
        }
        // Each failure is tagged with its browser; moving is fine because result is not used
        // again.
        for (browsers::BrowserFailure& failure : result.failures)
            done.browsers.push_back({browser.part, std::move(failure)});
    }

    // Every add-in is asked, also after one has failed or answered yes; only one that
    // applied its settings may ask for a restart.
    bool restart = false;
    for (const auto& addIn : addIns) {
        try {
            // An exception in Initialize or ApplySettings skips that add-in's Restart, so a failed
            // add-in can never ask for a restart.
            addIn->Initialize("IgnoreMapErrors");
            addIn->ApplySettings();
            const bool answer = addIn->Restart();
            // Restart is called before the OR, so every add-in that applied is asked even once
            // restart is already true.
            restart = restart || answer;
        } catch (const std::exception& error) {
            logError(error);
            done.addIns.push_back(addIn->Name());
        }
    }
    return restart;
}

browsers::BrowserResult clsWdoConfig::ApplyBrowser(browsers::IBrowser& browser,
                                                   const char* windowClass, const char* name,
                                                   const char* note) {
    using namespace platform;
    // With no open window of the class, the part is applied at once without a prompt.
    if (modUtilities::IsWindowClassOpen(windowClass)) {
        const std::string name_(name);
        std::string prompt = name_ + " is currently running.  Any changes applied while " + name_ +
                             " is open may not be retained when you close your browser.";
        // Only Netscape passes a note; it comes after a blank line, before the question.
        if (note != nullptr)
            prompt += std::string("\r\n\r\n") + note;
        prompt +=
            "\r\n\r\nWould you like Wendaro to close your browser before applying the changes?";
        // Answering No leaves the browser open and the settings are written anyway.
        if (MsgBox(prompt, vbYesNo + vbQuestion, "Apply Configuration") == vbYes) {
            // A window that will not close is left alone: the settings are written anyway,
            // as after No, and the user learns why they may not last.
            if (!modUtilities::CloseWindowClass(windowClass)) {
                MsgBox(name_ + " could not be closed.  The changes are applied while it is open.",
                       vbExclamation, kDefaultCaption);
            }
        }
    }
    // The part shows its own messages for what it could not write.
    return browser.ApplyConfiguration();
}

}  // namespace app
