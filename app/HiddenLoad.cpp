/*
 * Loads a profile without showing the window. The profile document loads the file with the
 * window's add-ins, and the file is added to the recent list. The loaded network and browser
 * values are then marked modified, and the profile is applied when its AutoApply flag asks for it.
 * The marking is done before ApplyConfiguration runs.
 */
#include "app/HiddenLoad.h"

#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/clsMRUList.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"

namespace app {

namespace {

// Writes every loaded network value back through its setter, which marks it for the
// apply, as showing it in the General tab does.
void MarkNetworkValues(netconfig::INetConfig& net) {
    // Each line reads a value and writes the same value back. Only the setter's marking has an
    // effect, so no value changes, and a value left out here stays unmarked.
    net.ComputerName(net.ComputerName());
    net.ComputerDescription(net.ComputerDescription());
    net.Workgroup(net.Workgroup());
    net.NTLogonEnabled(net.NTLogonEnabled());
    net.NTDomain(net.NTDomain());
    net.DomainName(net.DomainName());
    net.Host(net.Host());
    net.DHCPEnabled(net.DHCPEnabled());
    net.IPAddress(net.IPAddress());
    net.IPMask(net.IPMask());
    net.DefaultGateway(net.DefaultGateway());
    net.DNSEnabled(net.DNSEnabled());
    net.DNSServers(net.DNSServers());
    net.SearchList(net.SearchList());
    net.WINSEnabled(net.WINSEnabled());
    net.WINSServer1(net.WINSServer1());
    net.WINSServer2(net.WINSServer2());
    net.ScopeID(net.ScopeID());
    net.DefaultPrinter(net.DefaultPrinter());
    net.QuickLogon(net.QuickLogon());
    net.DisablePWDCache(net.DisablePWDCache());
}

}  // namespace

int RunHiddenLoad(frmMain& window, const std::string& file) {
    platform::modLogging::LogMessage("frmMain - RunHiddenLoad: " + file,
                                     platform::modLogging::LOG_DEBUG);
    clsWdoConfig& document = *window.mobjConfig;
    // Any result but kLoadComplete counts as a failure, so a partly loaded profile is never
    // recorded, marked or applied. 1 becomes the exit value.
    if (document.LoadConfigurationFile(file, window.mcolAddIns) != clsWdoConfig::kLoadComplete) {
        platform::MsgBox(platform::modLocalization::GetMessageText(14), platform::vbExclamation);
        return 1;
    }
    // With no recent list, the load goes on without recording the file.
    if (window.mobjMRU) {
        window.mobjMRU->SetRecentFile(file);
    }
    // Network values are marked only when the profile applies the General part. Each browser
    // object that exists is marked whatever its Apply flag says.
    if (document.ApplyGeneral())
        MarkNetworkValues(*window.mobjNetConfig);
    if (window.mobjIE)
        window.mobjIE->IsModified(true);
    if (window.mobjNN)
        window.mobjNN->IsModified(true);
    if (window.mobjOpera)
        window.mobjOpera->IsModified(true);
    // The results of the apply and of the registry write are discarded. Once the profile has
    // loaded, the return is 0 even if the apply stops; LastFileApplied under Wendaro\Options
    // records the file.
    if (document.AutoApply()) {
        (void)document.ApplyConfiguration(window.mcolAddIns);
        (void)platform::modUtilities::SaveRegSetting("Wendaro", "Options", "LastFileApplied", file);
    }
    return 0;
}

}  // namespace app
