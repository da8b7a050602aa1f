// The mouse as the kernel shows it, built in a umockdev test bed: the USB device (VID 1209,
// PID 0001), its two interfaces, one HID device per interface with the virtual mouse's report
// descriptors in sysfs, and /dev/hidrawN nodes whose ioctls (descriptor size and descriptor,
// raw info, set and get feature) and reads are answered by the virtual mouse's firmware model
// in this process. The same model answers the virtual transport in zrv-virtual-mouse, so what
// the hidraw transport writes can be compared byte for byte with what the virtual one writes.
//
// The process that opens the nodes must run with libumockdev-preload (see UmockdevPreload.h);
// programs started from the test inherit the test bed through $UMOCKDEV_DIR and LD_PRELOAD.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zrv::testing {

class HidrawTestBed {
public:
    // Builds the test bed and plugs the mouse in (without a uevent: it was there first).
    HidrawTestBed();
    ~HidrawTestBed();
    HidrawTestBed(const HidrawTestBed&) = delete;
    HidrawTestBed& operator=(const HidrawTestBed&) = delete;

    // Takes the mouse away with "remove" uevents: open nodes answer ENODEV to ioctls and EIO
    // to reads, as hidraw does for a device that is gone.
    void Unplug();
    // Brings it back with "add" uevents, under new node numbers as the kernel often gives.
    void Plug();
    bool Plugged() const;

    // Presses button `button` of the model's active profile and queues the input reports it
    // sends on their nodes.
    void Press(uint32_t button);
    // The next `count` feature ioctls fail with `error`.
    void FailNextFeatureCalls(int count, int error);
    // The next `count` get-feature ioctls answer only the first `bytes` bytes.
    void ShortenNextGetFeature(int count, int bytes);
    // Takes the mouse away in the middle of the `calls`-th feature ioctl from now, without
    // uevents (that call and every later one fail as on a vanished device).
    void VanishAfterFeatureCalls(int calls);
    // Makes the nodes unopenable for anyone but their owner (mode 0000 on the node). The test
    // runs its program as another user when it is root (RunAsOtherUser).
    void DenyAccess();

    // A character device /dev/NAME for the driver channel. A request whose code reads data
    // (_IOC_READ) gets the next queued chunk, its length being the result (EAGAIN when none
    // waits); any other request is recorded and answers 0. poll() says readable while chunks
    // wait.
    void AddDriverNode(const std::string& name);
    void QueueDriverData(std::vector<uint8_t> chunk);
    // The recorded requests: "CODE: hex bytes", code in hex.
    std::vector<std::string> DriverRequests() const;
    // Takes the driver node away: requests on descriptors still open answer ENODEV.
    void RemoveDriverNode();

    // The /dev node of an interface (0 = mouse, 1 = vendor collection) in this plug.
    std::string NodePath(uint8_t interfaceNumber) const;
    // The sysfs path of the hidraw device of an interface.
    std::string HidrawSysPath(uint8_t interfaceNumber) const;
    std::string RootDir() const;

    // The model's memory and its log of commands.
    std::vector<uint8_t> Dump(uint32_t address, uint32_t length) const;
    std::vector<std::string> Log() const;
    // Feature ioctls answered so far.
    int FeatureCalls() const;

    struct State; // the test bed's insides (HidrawTestBed.cpp)

private:
    std::unique_ptr<State> state_;
};

// The command that runs `argv` so that DenyAccess bites: as the user nobody through setpriv
// when the test runs as root (root opens any node), unchanged otherwise.
std::vector<std::string> AsUserWithoutAccess(std::vector<std::string> argv);
// Why `program` cannot run that way (a folder on its path closed to other users, as in a
// checkout under /root), or empty when it can.
std::string WhyNotRunnableWithoutAccess(const std::string& program);

} // namespace zrv::testing
