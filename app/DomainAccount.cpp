/*
 * Moves domain credentials between an INetConfig and the frmCredentials dialog. A user name equal
 * to "{prompt}" in any case means the account is asked for at run time. PromptedAccount writes an
 * asked-for account into the configuration for its own lifetime, then puts back the user name it
 * found and clears the password.
 */
#include "app/DomainAccount.h"

#include <algorithm>
#include <cctype>

#include "app/frmCredentials.h"
#include "netconfig/INetConfig.h"
#include "ui/DialogRunner.h"

namespace app {

bool IsPromptMarker(const std::string& userName) {
    std::string lower = userName;
    // The unsigned char cast keeps std::tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "{prompt}";
}

void EditDomainAccount(netconfig::INetConfig& config, QWidget* owner) {
    frmCredentials dialog(owner);
    if (IsPromptMarker(config.NTDomainUserName())) {
        dialog.UserName("");
        dialog.Password("");
        dialog.PromptForCredentials(true);
    } else {
        dialog.UserName(config.NTDomainUserName());
        dialog.Password(config.NTDomainPassword());
        dialog.PromptForCredentials(false);
    }
    ui::RunDialog(dialog);
    if (dialog.Cancelled())
        return;
    // The prompt choice wins over any typed name: the marker is stored and the password cleared.
    if (dialog.PromptForCredentials()) {
        config.NTDomainUserName(kPromptMarker);
        config.NTDomainPassword("");
    } else {
        config.NTDomainUserName(dialog.UserName());
        config.NTDomainPassword(dialog.Password());
    }
}

std::optional<DomainAccount> AskDomainAccount(QWidget* owner) {
    frmCredentials dialog(owner);
    dialog.ShowPrompt(false);
    ui::RunDialog(dialog);
    if (dialog.Cancelled())
        return std::nullopt;
    return DomainAccount{dialog.UserName(), dialog.Password()};
}

PromptedAccount::PromptedAccount(netconfig::INetConfig& config, const DomainAccount& account)
    : config_(config), marker_(config.NTDomainUserName()) {
    config_.NTDomainUserName(account.userName);
    config_.NTDomainPassword(account.password);
}

PromptedAccount::~PromptedAccount() {
    config_.NTDomainUserName(marker_);
    config_.NTDomainPassword("");
}

}  // namespace app
