#include "PrivateMounts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/capability.h>
#include <linux/loop.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

bool enterPrivateMounts()
{
    // Read before unshare: in a new user namespace without a map the process would see the
    // overflow ids instead of its own.
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::unshare(user == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        std::perror("unshare");
        return false;
    }
    if (user != 0) {
        // The kernel refuses an unprivileged process's gid_map until setgroups is denied, so this
        // write comes first. The maps then keep the one id as it is, for example "1000 1000 1".
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << user << ' ' << user << " 1";
        std::ofstream("/proc/self/gid_map") << group << ' ' << group << " 1";
    }
    // Where the mounts are shared, as on many systems, a new namespace would still pass its mounts
    // back; making the whole tree private stops that.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("mount --make-rprivate /");
        return false;
    }
    return true;
}

bool mountSmallDisk(const std::string& directory, std::size_t bytes)
{
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        std::perror(("mount tmpfs on " + directory).c_str());
        return false;
    }
    return true;
}

namespace {

// Runs a program without a shell, so a path with spaces stays one argument. True just when it
// started, exited normally and returned 0.
bool run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A loop device over image that goes away with its last mount; -1 when none.
int attachLoop(const std::string& image)
{
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0)
        return -1;
    // This reports a free number without reserving it. If another process takes the device first,
    // LOOP_CONFIGURE fails and the caller gets -1.
    const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
    ::close(control);
    if (number < 0)
        return -1;
    const std::string device = "/dev/loop" + std::to_string(number);
    const int loop = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    const int backing = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    loop_config config {};
    config.fd = static_cast<__u32>(backing);
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    const bool attached = loop >= 0 && backing >= 0 && ::ioctl(loop, LOOP_CONFIGURE, &config) == 0;
    if (backing >= 0)
        ::close(backing);
    if (!attached && loop >= 0)
        ::close(loop);
    // The caller must keep this descriptor open until the device is mounted: with autoclear,
    // closing the last user detaches the image.
    return attached ? loop : -1;
}

} // namespace

bool mountDiskThatCannotKeepWrites(const std::string& directory, const std::string& scratch)
{
    if (::geteuid() != 0 || !mountSmallDisk(scratch, 256 * 1024))
        return false;
    const std::string image = scratch + "/disk.img";
    if (::truncate(image.c_str(), 0) != 0 && errno != ENOENT)
        return false;
    std::ofstream(image).close();
    if (::truncate(image.c_str(), 8 << 20) != 0
        || !(run({ "mkfs.ext2", "-q", "-F", image }) || run({ "/usr/sbin/mkfs.ext2", "-q", "-F", image })))
        return false;
    const int loop = attachLoop(image);
    if (loop < 0)
        return false;
    const std::string device = "/proc/self/fd/" + std::to_string(loop);
    const bool mounted = ::mount(device.c_str(), directory.c_str(), "ext2", 0, nullptr) == 0;
    ::close(loop); // the mount holds the device now
    if (!mounted)
        std::perror(("mount ext2 on " + directory).c_str());
    // The device keeps a few pages more, whatever the file system believes.
    return mounted && fillDisk(scratch, 16 * 1024);
}

bool fillDisk(const std::string& directory, std::size_t bytes)
{
    const int fd = ::open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'f');
    struct statvfs disk {};
    bool filled = false;
    while (::fstatvfs(fd, &disk) == 0) {
        const std::size_t free = static_cast<std::size_t>(disk.f_bavail) * disk.f_frsize;
        if (free < bytes) {
            filled = true;
            break;
        }
        // The + 1 takes the last write past the limit. With 20480 bytes free and a limit of 16384,
        // a full block leaves exactly 16384, which is not yet fewer; the next write is 1 byte,
        // takes another page on a tmpfs, and the loop ends.
        if (::write(fd, block.data(), std::min(block.size(), free - bytes + 1)) <= 0)
            break;
    }
    ::close(fd);
    return filled;
}

bool dropCapabilities()
{
    // Version 3 of the call spreads the capability sets over two structs, hence the array of two.
    // Pid 0 means the calling thread; threads it starts later inherit the empty sets.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct none[2] {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

} // namespace testsupport
