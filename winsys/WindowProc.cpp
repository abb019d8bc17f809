// Window procedures and sent messages (see WindowProc.h).
//
// Messages between processes of this host travel over a Unix socket in the abstract
// namespace named after the receiving process; each send is one connection carrying one
// request and one reply.

#include "winsys/WindowProc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "winsys/Machine.h"

namespace winsys {

namespace {

constexpr UINT WM_QUERYENDSESSION_MESSAGE = 0x0011;

// Procedures by machine folder and window, so that a handle of one machine never reaches
// a procedure set for the same handle of another.
using ProcKey = std::pair<std::string, HWND>;

struct ProcTable {
    std::mutex mutex;
    std::map<ProcKey, WNDPROC> procs;
    MessageDispatcher dispatcher;
    long listeningProcess = 0;  // a forked child does not inherit the listener thread
};

ProcTable& Procs() {
    static ProcTable table;
    return table;
}

ProcKey KeyOf(const std::string& folder, HWND window) {
    return {folder, window};
}

std::string CurrentFolder() {
    return CurrentMachine().Folder().string();
}

WNDPROC ProcOf(const std::string& folder, HWND window) {
    ProcTable& table = Procs();
    std::lock_guard guard(table.mutex);
    auto it = table.procs.find(KeyOf(folder, window));
    return it != table.procs.end() ? it->second : &DefWindowProcA;
}

sockaddr_un AddressOf(long pid, socklen_t* length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "wendaro-wndmsg-" + std::to_string(pid);
    // Abstract namespace: a leading NUL, nothing on disk to clean up.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

struct Request {
    std::uint32_t window = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::uint32_t folderLength = 0;
};

struct Reply {
    std::int32_t handled = 0;
    std::int64_t result = 0;
};

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::send(fd, p, size, MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads exactly `size` bytes, waiting at most until `deadline` (none when timeoutMs < 0).
bool ReadAll(int fd, void* data, std::size_t size, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char* p = static_cast<char*>(data);
    while (size > 0) {
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
        }
        const ssize_t got = ::recv(fd, p, size, 0);
        if (got <= 0) {
            return false;
        }
        p += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Only programs of the same user may send to this one's windows, as only the programs of
// one desktop session reach each other's windows on Windows.
bool SameUser(int client) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::getuid();
}

void Serve(int client) {
    Request request;
    Reply reply;
    if (SameUser(client) && ReadAll(client, &request, sizeof request, 5000) &&
        request.folderLength < 4096) {
        std::string folder(request.folderLength, '\0');
        if (ReadAll(client, folder.data(), folder.size(), 5000)) {
            const WNDPROC proc = ProcOf(folder, request.window);
            MessageDispatcher dispatcher;
            {
                std::lock_guard guard(Procs().mutex);
                dispatcher = Procs().dispatcher;
            }
            const auto call = [&]() -> LRESULT {
                return proc(request.window, request.message, request.wParam, request.lParam);
            };
            reply.handled = 1;
            reply.result = dispatcher ? dispatcher(call) : call();
        }
    }
    (void)WriteAll(client, &reply, sizeof reply);
    ::close(client);
}

// Messages being served at once. A window procedure may run a modal dialog, as the tray's
// Quick Apply does; Windows hands the messages sent meanwhile to the dialog's message loop,
// so each message is served on a thread of its own and reaches the window thread while the
// one before is still running there. Beyond this many, a message waits for the listener.
constexpr int kMostServedAtOnce = 16;
std::atomic<int> gServing{0};

// Starts this process's listener once.
void StartListening() {
    ProcTable& table = Procs();
    std::lock_guard guard(table.mutex);
    if (table.listeningProcess == static_cast<long>(::getpid())) {
        return;
    }
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (server < 0) {
        return;
    }
    socklen_t length = 0;
    const sockaddr_un address = AddressOf(static_cast<long>(::getpid()), &length);
    if (::bind(server, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(server, 8) != 0) {
        ::close(server);
        return;
    }
    table.listeningProcess = static_cast<long>(::getpid());
    std::thread([server] {
        for (;;) {
            const int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            if (gServing.fetch_add(1) < kMostServedAtOnce) {
                try {
                    std::thread([client] {
                        Serve(client);
                        gServing.fetch_sub(1);
                    }).detach();
                    continue;
                } catch (const std::system_error&) {
                    // No thread to be had: served here.
                }
            }
            Serve(client);
            gServing.fetch_sub(1);
        }
    }).detach();
}

// Sends to another process of this host; false when it cannot be reached or did not answer.
bool SendToProcess(long pid, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT* result) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    socklen_t length = 0;
    const sockaddr_un address = AddressOf(pid, &length);
    const std::string folder = CurrentFolder();
    Request request;
    request.window = window;
    request.message = message;
    request.wParam = wParam;
    request.lParam = lParam;
    request.folderLength = static_cast<std::uint32_t>(folder.size());
    Reply reply;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        WriteAll(fd, &request, sizeof request) && WriteAll(fd, folder.data(), folder.size()) &&
        ReadAll(fd, &reply, sizeof reply, kCrossProcessSendTimeoutMs) && reply.handled == 1;
    ::close(fd);
    if (answered) {
        *result = static_cast<LRESULT>(reply.result);
    }
    return answered;
}

}  // namespace

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR newLong) {
    const auto windows = ListWindows();
    const WindowInfo* info = nullptr;
    for (const auto& candidate : windows) {
        if (candidate.handle == window) {
            info = &candidate;
        }
    }
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index != GWL_WNDPROC) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (info->process != static_cast<long>(::getpid()) || newLong == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    const ProcKey key = KeyOf(CurrentFolder(), window);
    WNDPROC previous = &DefWindowProcA;
    {
        ProcTable& table = Procs();
        std::lock_guard guard(table.mutex);
        auto it = table.procs.find(key);
        if (it != table.procs.end()) {
            previous = it->second;
        }
        table.procs[key] = reinterpret_cast<WNDPROC>(newLong);
    }
    StartListening();
    SetLastError(0);
    return reinterpret_cast<LONG_PTR>(previous);
}

LONG_PTR GetWindowLongA(HWND window, int index) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (index != GWL_WNDPROC) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return reinterpret_cast<LONG_PTR>(ProcOf(CurrentFolder(), window));
}

LRESULT CallWindowProcA(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (previous == nullptr) {
        return 0;
    }
    return previous(window, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND /*window*/, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return message == WM_QUERYENDSESSION_MESSAGE ? TRUE : 0;
}

void SetMessageDispatcher(MessageDispatcher dispatcher) {
    ProcTable& table = Procs();
    std::lock_guard guard(table.mutex);
    table.dispatcher = std::move(dispatcher);
}

bool DeliverToProgramWindow(const WindowInfo& window, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* result) {
    if (window.process == 0) {
        return false;
    }
    if (window.process == static_cast<long>(::getpid())) {
        *result = ProcOf(CurrentFolder(), window.handle)(window.handle, message, wParam, lParam);
        return true;
    }
    if (!SendToProcess(window.process, window.handle, message, wParam, lParam, result)) {
        // A program that takes no messages, or hangs, is treated as its default procedure
        // would answer, as Windows does for a program it ends on its own.
        *result = DefWindowProcA(window.handle, message, wParam, lParam);
        SetLastError(ERROR_TIMEOUT);
    }
    return true;
}

}  // namespace winsys
