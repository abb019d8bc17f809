#pragma once
// The account used to join an NT domain on 2000/XP/2003, as the main window edits it with
// the credentials dialog, and the marker "{Prompt}" (any case): ask for the account each
// time the profile is applied.
//
// An account typed at apply time is lent to the network part for that one apply only
// (PromptedAccount): afterwards the part holds the marker again, so a later save writes
// "{Prompt}" and never the typed password into the profile, and the next apply asks again.

#include <QWidget>
#include <optional>
#include <string>

namespace netconfig {
class INetConfig;
}

namespace app {

inline constexpr const char* kPromptMarker = "{Prompt}";

struct DomainAccount {
    std::string userName;
    std::string password;
};

// Whether the user name is the marker, in any case.
bool IsPromptMarker(const std::string& userName);

// Edits the part's account with the credentials dialog (ModifyCredentials): opens empty
// with the box ticked for the marker, else with the stored account; OK stores the marker
// with an empty password when the box is ticked, else the two texts as typed. Cancel
// changes nothing. Marks nothing.
void EditDomainAccount(netconfig::INetConfig& config, QWidget* owner);

// Asks for the account at apply time (PromptForCredentials): the dialog opens empty, its
// box disabled. Nothing when the user cancelled.
std::optional<DomainAccount> AskDomainAccount(QWidget* owner);

// For its lifetime the part holds the typed account; then the marker and an empty
// password again, whatever the apply in between did.
class PromptedAccount {
public:
    PromptedAccount(netconfig::INetConfig& config, const DomainAccount& account);
    ~PromptedAccount();
    PromptedAccount(const PromptedAccount&) = delete;
    PromptedAccount& operator=(const PromptedAccount&) = delete;

private:
    netconfig::INetConfig& config_;
    std::string marker_;
};

}  // namespace app
