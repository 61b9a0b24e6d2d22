// What a load test samples of its own process: resident memory, threads and
// open descriptors, as the kernel counts them; and the spread of a series.
// Qt keeps a pool of worker threads of its own (its raster painting uses
// them), at most one a core, each ending after 30 s without work and each
// with one descriptor, an eventfd: they are counted apart.
#pragma once

#include <algorithm>
#include <cstddef>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessFigures {
    long rssKiB = 0;
    long threads = 0;
    long descriptors = 0;
    long pooledThreads = 0; // Qt's workers, among the threads

    long ownThreads() const { return threads - pooledThreads; }
    long ownDescriptors() const { return descriptors - pooledThreads; }
};

inline ProcessFigures sampleProcess()
{
    ProcessFigures figures;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            figures.rssKiB = std::stol(line.substr(6));
        else if (line.rfind("Threads:", 0) == 0)
            figures.threads = std::stol(line.substr(8));
    }
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            std::string name;
            std::getline(std::ifstream(std::string("/proc/self/task/") + entry->d_name + "/comm"), name);
            figures.pooledThreads += name == "Thread (pooled)";
        }
        ::closedir(tasks);
    }
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds))
            figures.descriptors += entry->d_name[0] != '.';
        ::closedir(fds);
        --figures.descriptors; // the listing's own
    }
    return figures;
}

// "min median max" of a series.
inline std::string spread(std::vector<double> values)
{
    if (values.empty())
        return "none";
    std::sort(values.begin(), values.end());
    std::ostringstream text;
    text << values.front() << ' ' << values[values.size() / 2] << ' ' << values.back();
    return text.str();
}

} // namespace testsupport
