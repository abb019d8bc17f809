#pragma once
// The address lists of the General tab: splitting the network part's IP address and mask
// lists into entries, joining them back, and the checks of the address values.
//
// The IP address and mask lists are separated by NUL on 2000/XP/2003 and by "," on NT 4.0
// and 95/98/ME (the family delimiter); gateways and DNS servers always by ",". Entry k of
// the address list belongs to entry k of the mask list.

#include <optional>
#include <string>
#include <vector>

namespace netconfig {
class INetConfig;
}

namespace app::modIPAddress {

// The address Windows keeps for none (an adapter on DHCP); the General tab shows and stores it
// as empty.
inline constexpr const char* kNoAddress = "0.0.0.0";

// The family delimiter for an operating-system tag: NUL for "2K", "XP", "2003", else ",".
std::string FamilyDelimiter(const std::string& osTag);

// The entries of the list (each trimmed of blanks, empty entries kept in their places),
// padded with empty entries to `minimum`. An empty delimiter is taken as ",".
std::vector<std::string> SplitIP(const std::string& list, std::string delimiter, int minimum);

// The non-empty entries joined by the delimiter. With NUL every entry is followed by NUL
// and one more NUL ends the list (a single NUL for no entry); otherwise the delimiter
// stands only between entries. An empty delimiter is taken as ",".
std::string MergeIP(const std::vector<std::string>& entries, std::string delimiter);

// The address and mask lists joined pair by pair, so that address k and mask k stay one
// pair: an entry whose address is empty leaves both lists; an address without a mask gets
// the mask "0.0.0.0" (the text an empty mask is written as). Lists without gaps join as
// MergeIP joins them.
struct AddressPairs {
    std::string addresses;
    std::string masks;
};
AddressPairs MergeIPPairs(const std::vector<std::string>& addresses,
                          const std::vector<std::string>& masks, const std::string& delimiter);

// An address value the network part must not write: the General tab's box that shows it
// (2 IP address, 3 mask, 4 gateways, 5 DNS servers, 7 and 8 the WINS servers), the entry of
// the part's IP address or mask list (-1 for the other boxes), the number of the message that asks
// for a valid one, and the value as the part holds it (empty for a missing mask).
struct AddressProblem {
    int field = 0;
    int entry = -1;
    int messageId = 0;
    std::string text;
};

// Which values to check: the IP addresses with their masks and the gateways, the DNS
// servers, and the WINS servers.
struct AddressScope {
    bool addresses = true;
    bool dnsServers = true;
    bool winsServers = true;
};

// The first value in `scope` that the part would write although it is no valid address, in
// the order entry by entry (address, then its mask), gateways, DNS servers, WINS server 1 and
// 2; nothing when all are valid. Values are taken exactly as the part holds them, blanks
// included, since that is what reaches the machine. An empty value is valid, except the mask
// of an address: an address whose mask is missing, empty or "0.0.0.0" has no mask. Each WINS
// server is one address, and is checked only while WINS is enabled (else none is written).
std::optional<AddressProblem> FirstInvalidAddress(const netconfig::INetConfig& config,
                                                  const std::string& delimiter,
                                                  AddressScope scope = {});

// The message number of the check made when box `field` is left (20 IP address, 21 mask,
// 22 gateways, 23 DNS servers, 83 a WINS server), or 0 when the text passes or the box has
// no check.
int LeaveCheckMessage(int field, const std::string& text);

}  // namespace app::modIPAddress
