#pragma once
// Result codes of the networking, computer-name and printing services (the numbers Windows
// uses for them), beside the general ones of WinTypes.h.

#include "winsys/WinTypes.h"

namespace winsys {

constexpr LONG ERROR_BUFFER_OVERFLOW = 111;
constexpr LONG ERROR_INVALID_LEVEL = 124;
constexpr LONG ERROR_WRONG_PASSWORD = 1323;
constexpr LONG ERROR_LOGON_FAILURE = 1326;
constexpr LONG ERROR_ACCOUNT_RESTRICTION = 1327;
constexpr LONG ERROR_INVALID_LOGON_HOURS = 1328;
constexpr LONG ERROR_INVALID_WORKSTATION = 1329;
constexpr LONG ERROR_ACCOUNT_DISABLED = 1331;
constexpr LONG ERROR_NONE_MAPPED = 1332;
constexpr LONG ERROR_NO_SUCH_DOMAIN = 1355;
constexpr LONG RPC_S_SERVER_UNAVAILABLE = 1722;
constexpr LONG ERROR_INVALID_USER_BUFFER = 1784;
constexpr LONG ERROR_ACCOUNT_EXPIRED = 1793;

constexpr LONG NERR_Success = 0;
constexpr LONG NERR_SetupAlreadyJoined = 2691;
constexpr LONG NERR_SetupNotJoined = 2692;
constexpr LONG NERR_SetupDomainController = 2693;
constexpr LONG NERR_InvalidWorkgroupName = 2695;

}  // namespace winsys
