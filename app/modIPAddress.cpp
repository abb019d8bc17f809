/*
 * Splits the part's address and mask lists into entries, joins edited entries back, and finds the
 * first address value that would be written although it is invalid. SplitIP trims each entry for
 * display, while FirstInvalidAddress reads the lists untrimmed through ExactEntries, because that
 * text is what gets written. Joining appends the delimiter after every kept entry, and FinishList
 * then fixes the end: a NUL list gets one more NUL, and a "," list loses its last character.
 * LeaveCheckMessage applies the same per-box checks to one box's text.
 */
#include "app/modIPAddress.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "netconfig/INetConfig.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"

namespace app::modIPAddress {

namespace {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogError;
using platform::modLogging::LogMessage;

// Built with a length so that the string holds the NUL byte; a literal "\0" would give an empty
// string.
const std::string kNul(1, '\0');
const char* const kNoMask = "0.0.0.0";
const int kWINSServerMessage = 83;

// Only spaces are trimmed; a text of blanks only becomes empty.
std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The entries of a list exactly as they stand between the delimiters, blanks included,
// empty ones in their places.
std::vector<std::string> ExactEntries(const std::string& list, std::string delimiter) {
    if (delimiter.empty())
        delimiter = ",";
    std::vector<std::string> entries;
    std::string::size_type start = 0;
    for (auto found = list.find(delimiter); found != std::string::npos;
         found = list.find(delimiter, start)) {
        entries.push_back(list.substr(start, found - start));
        start = found + delimiter.size();
    }
    entries.push_back(list.substr(start));
    return entries;
}

// The joined entries end with the delimiter; this gives the list its final form.
std::string FinishList(std::string joined, const std::string& delimiter) {
    // "a\0b\0" becomes "a\0b\0\0" and an empty join becomes a single NUL; with "," one trailing
    // character goes, so "a,b," becomes "a,b".
    if (delimiter == kNul)
        return joined + kNul;
    if (!joined.empty())
        joined.pop_back();
    return joined;
}

}  // namespace

std::string FamilyDelimiter(const std::string& osTag) {
    if (osTag == "2K" || osTag == "XP" || osTag == "2003")
        return kNul;
    return ",";
}

std::vector<std::string> SplitIP(const std::string& list, std::string delimiter, int minimum) {
    LogMessage("frmMain - SplitIP", LOG_DEBUG);
    std::vector<std::string> entries;
    try {
        if (delimiter.empty())
            delimiter = ",";
        // The appended delimiter closes the last entry, so the loop takes it too: " a , ,b" gives
        // "a", "", "b", and an empty list gives one empty entry before padding.
        std::string work = TrimBlanks(list) + delimiter;
        std::string::size_type start = 0;
        for (auto found = work.find(delimiter, start); found != std::string::npos;
             found = work.find(delimiter, start)) {
            entries.push_back(TrimBlanks(work.substr(start, found - start)));
            start = found + delimiter.size();
        }
        // Padding only adds entries; a list longer than minimum keeps all of them.
        while (static_cast<int>(entries.size()) < minimum)
            entries.emplace_back();
    } catch (const std::exception& error) {
        // After an exception, the entries split so far are returned.
        LogError("frmMain:SplitIP", 0, error.what());
    }
    return entries;
}

std::string MergeIP(const std::vector<std::string>& entries, std::string delimiter) {
    LogMessage("frmMain - MergeIP", LOG_DEBUG);
    try {
        if (delimiter.empty())
            delimiter = ",";
        std::string joined;
        for (const auto& entry : entries) {
            // Empty entries leave the list: {"a", "", "b"} joins as "a,b".
            if (!entry.empty())
                joined += entry + delimiter;
        }
        return FinishList(std::move(joined), delimiter);
    } catch (const std::exception& error) {
        LogError("frmMain:MergeIP", 0, error.what());
    }
    return {};
}

AddressPairs MergeIPPairs(const std::vector<std::string>& addresses,
                          const std::vector<std::string>& masks, const std::string& delimiter) {
    LogMessage("frmMain - MergeIP", LOG_DEBUG);
    const std::string separator = delimiter.empty() ? std::string(",") : delimiter;
    AddressPairs joined;
    for (std::size_t k = 0; k < addresses.size(); ++k) {
        if (addresses[k].empty())
            continue;
        const std::string mask = k < masks.size() ? masks[k] : std::string();
        joined.addresses += addresses[k] + separator;
        joined.masks += (mask.empty() ? std::string(kNoMask) : mask) + separator;
    }
    joined.addresses = FinishList(std::move(joined.addresses), separator);
    joined.masks = FinishList(std::move(joined.masks), separator);
    return joined;
}

std::optional<AddressProblem> FirstInvalidAddress(const netconfig::INetConfig& config,
                                                  const std::string& delimiter,
                                                  AddressScope scope) {
    using platform::modUtilities::IsValidIPAddress;
    using platform::modUtilities::IsValidIPList;
    if (scope.addresses) {
        const auto addresses = ExactEntries(config.IPAddress(), delimiter);
        const auto masks = ExactEntries(config.IPMask(), delimiter);
        for (std::size_t k = 0; k < std::max(addresses.size(), masks.size()); ++k) {
            const int entry = static_cast<int>(k);
            const std::string address = k < addresses.size() ? addresses[k] : std::string();
            const std::string mask = k < masks.size() ? masks[k] : std::string();
            if (!IsValidIPAddress(address))
                return AddressProblem{2, entry, 20, address};
            if (!address.empty() && (mask.empty() || mask == kNoMask))
                return AddressProblem{3, entry, 21, std::string()};
            if (!IsValidIPAddress(mask))
                return AddressProblem{3, entry, 21, mask};
        }
        // Gateways fall under the addresses scope and, like the DNS servers, are always checked as
        // a ","-separated list, whatever the family delimiter.
        if (const std::string gateways = config.DefaultGateway(); !IsValidIPList(gateways, ","))
            return AddressProblem{4, -1, 22, gateways};
    }
    if (const std::string servers = config.DNSServers();
        scope.dnsServers && !IsValidIPList(servers, ","))
        return AddressProblem{5, -1, 23, servers};
    // Without WINS the servers are not written. Each box holds one address: a list in it
    // would reach the machine as separate servers or not at all.
    if (scope.winsServers && config.WINSEnabled()) {
        for (const auto& [field, server] :
             {std::pair{7, config.WINSServer1()}, std::pair{8, config.WINSServer2()}}) {
            if (!IsValidIPAddress(server))
                return AddressProblem{field, -1, kWINSServerMessage, server};
        }
    }
    return std::nullopt;
}

// Checks one box with the same rules FirstInvalidAddress uses, except that a mask is checked only
// as an address, since the missing-mask rule needs its address; boxes not listed get 0.
int LeaveCheckMessage(int field, const std::string& text) {
    using platform::modUtilities::IsValidIPAddress;
    using platform::modUtilities::IsValidIPList;
    switch (field) {
        case 2:
            return IsValidIPAddress(text) ? 0 : 20;
        case 3:
            return IsValidIPAddress(text) ? 0 : 21;
        case 4:
            return IsValidIPList(text, ",") ? 0 : 22;
        case 5:
            return IsValidIPList(text, ",") ? 0 : 23;
        case 7:
        case 8:
            return IsValidIPAddress(text) ? 0 : kWINSServerMessage;
        default:
            return 0;
    }
}

}  // namespace app::modIPAddress
