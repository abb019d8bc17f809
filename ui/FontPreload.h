#pragma once
// Reads the system's font configuration on a thread of its own while the program starts.

#include <thread>

namespace ui {

// Fontconfig reads and parses its whole configuration the first time any font is looked up,
// which is the first text a window measures. That is several milliseconds of a start in which
// the program could be doing something else: opening its machine and starting Qt take about as
// long and need no fonts. Constructed at the start of main, this reads the configuration in the
// meantime; Wait() before the first window is built. Where Qt's libraries do not use
// fontconfig, nothing is started and Wait() returns at once. The configuration read is
// fontconfig's own current one, exactly what Qt would have read itself.
class QtStartEnvironment;

class FontConfigurationPreload {
public:
    // Started once `settled` has made the process's changes to its environment: fontconfig
    // reads variables while it works, and nothing may change them until the thread is over.
    explicit FontConfigurationPreload(const QtStartEnvironment& settled);
    // Waits: the thread never outlives the object.
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Returns once the configuration has been read (or nothing was started).
    void Wait();
    // For a program that ends before it starts Qt, whose end would otherwise free the
    // configuration: waits, then frees what was read. Nothing may use fontconfig afterwards.
    void Discard();
    // Whether a thread was started to read it.
    bool Started() const { return started_; }

private:
    std::thread thread_;
    bool started_ = false;
};

}  // namespace ui
