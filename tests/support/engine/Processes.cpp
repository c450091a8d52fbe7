/*
 * Wraps the system calls with which tests kill a process in mid-work, measure their own memory and
 * processor time, and read or change the environment. The environment belongs to the whole
 * process, so a variable should be changed only while no other thread reads it.
 */
#include "support/engine/Processes.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Testing {

void RepeatUntilKilled(int steps, const std::function<void(int index)>& step) {
    int ends[2];
    const pid_t child = pipe(ends) == 0 ? fork() : -1;
    if (child < 0) throw std::runtime_error("Cannot start a process.");
    char signal = 0;
    if (child == 0) {
        // Ends the child if its parent dies first, as the loop has no end of its own.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        Engine::Guarded([&] {
            // When the index reaches the step count, one byte tells the parent, and the loop goes
            // on until the kill. With 3 steps, 0 to 2 run, the byte is sent, and 3 and later ones
            // follow.
            for (int index = 0; index != steps || write(ends[1], &signal, 1) == 1; ++index) step(index);
        });
        // Leaves without the exit handlers and static destructors that the child has inherited
        // from the test process.
        _exit(1);
    }
    // With the parent's copy of the writing end open, the read below would wait forever for a
    // child that failed early.
    close(ends[1]);
    const bool gotFarEnough = read(ends[0], &signal, 1) == 1;
    // A different pause each time moves the moment of death through the step.
    usleep(steps * 337 % 3000);
    kill(child, SIGKILL);
    // Once this returns the child is gone, so it can no longer change the files that the test goes
    // on to check.
    waitpid(child, nullptr, 0);
    close(ends[0]);
    if (!gotFarEnough) throw std::runtime_error("The child process failed.");
}

std::size_t PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The peak is given in kibibytes.
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

double ThreadProcessorSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

std::vector<std::string> Environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
    std::ranges::sort(entries);
    return entries;
}

EnvironmentVariable::EnvironmentVariable(std::string name, const std::string& value) : _name(std::move(name)) {
    // Copied before the change, which may invalidate the pointer. A variable that was not set
    // stays apart from an empty one, so the destructor knows to remove it.
    if (const char* before = std::getenv(_name.c_str())) _before = before;
    setenv(_name.c_str(), value.c_str(), 1);
}

EnvironmentVariable::~EnvironmentVariable() {
    if (_before)
        setenv(_name.c_str(), _before->c_str(), 1);
    else
        unsetenv(_name.c_str());
}

} // namespace Testing
