// SimPort: puts a SimDevice behind a pseudo-terminal pair. The host program
// opens the device path (the slave side) as its serial port; the runner reads
// the master side, feeds the device and writes its output when it is due.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SimDevice.h"

namespace kwsim {

class SimPort {
public:
    explicit SimPort(SimOptions options);
    ~SimPort();
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    // Creates the pseudo-terminal pair in raw mode; false with a reason on failure.
    bool Open(std::string* error = nullptr);
    const std::string& DevicePath() const { return FDevicePath; }
    // Makes `linkPath` a symbolic link to the device (replacing what was there).
    bool LinkAs(const std::string& linkPath, std::string* error = nullptr);
    // Makes the device the serial port COM`number` of this process: links it
    // into a private ports folder and points KW4170_PORTS_DIR there.
    bool LinkAsComPort(int number, std::string* error = nullptr);

    // Runs the line on a thread of its own until Stop() or destruction.
    void Start();
    void Stop();
    // Runs the line on the calling thread until `stop` returns true (checked
    // at least every 20 ms).
    void Run(const std::function<bool()>& stop);

    // Access to the device while the line runs: changes faults, reads the record.
    void WithDevice(const std::function<void(SimDevice&)>& action);
    std::string Received();
    std::vector<std::string> Commands();
    bool HungUp();

private:
    struct Impl;
    std::unique_ptr<Impl> F;
    std::string FDevicePath;
};

}  // namespace kwsim
