// Mounts that only this test process sees: a mount namespace of its own
// (inside a user namespace of its own when it is not root), so that a small
// disk or a read-only directory goes away with the process whatever the
// test does. Enter it before a second thread starts: a thread started
// earlier would keep the mounts of the machine.
//
// Inside a user namespace the test owns its files with every capability, so
// permission bits no longer stop it: a test that needs chmod to refuse it
// checks that after leaving capabilities behind with dropCapabilities.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// False (with the reason on standard error) where the system lets the test
// mount nothing.
bool enterPrivateMounts();

// A tmpfs of at least bytes (whole pages) on directory, which must exist.
bool mountSmallDisk(const std::string& directory, std::size_t bytes);

// On directory, a file system of 8 MiB whose device lies in a file on a
// small disk at scratch (mounted here), full but for 16 KiB: it takes
// writes into memory that the device then cannot store, so they fail when they are synced, as on a
// failing or thinly provisioned disk. Needs root and a loop device; the
// device is released when the mount goes with the process.
bool mountDiskThatCannotKeepWrites(const std::string& directory, const std::string& scratch);

// Fills the file system of directory until fewer than bytes are free, with
// a file named filler; false when it cannot.
bool fillDisk(const std::string& directory, std::size_t bytes);

// Gives up every capability of the process, so that permission bits hold
// for it as for anybody; root stays root by name only.
bool dropCapabilities();

} // namespace testsupport
