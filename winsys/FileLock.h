#pragma once
// Waiting for a flock for a bounded time: a blocking flock waits for ever for a holder that
// never lets go (a hung program), and with it everything that waits behind the waiter.

#include <chrono>
#include <functional>

namespace winsys {

// Takes an exclusive flock on `fd`, polling until `deadline` (short sleeps first, growing to
// 100 ms), as the registry waits for its own lock. `busy` is called once, before the first
// sleep, when another holder has it. False when the deadline passed first, or when the
// descriptor cannot be locked at all.
bool FlockUntil(int fd, std::chrono::steady_clock::time_point deadline,
                const std::function<void()>& busy = {});

}  // namespace winsys
