#pragma once
// A writer killed at an arbitrary moment: `work` runs in a child process and reports its progress
// (a count that only grows) through the function it is given; once it has reported `atLeast`
// and `delay` has passed, the child gets SIGKILL wherever it is. Returns the last count it
// reported before it died, or -1 (after a test failure) when it could not be started or ended
// by itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Log.h"

inline long KillWhileItWorks(const std::function<void(const std::function<void(long)>&)>& work,
                             long atLeast, std::chrono::microseconds delay = {}) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "no fork";
        return -1;
    }
    if (child == 0) {
        close(fds[0]);
        engine::Log::SetStderrEnabled(false);
        work([&](long n) {
            if (write(fds[1], &n, sizeof n) != sizeof n)
                _exit(3);
        });
        _exit(0);
    }
    close(fds[1]);
    long done = 0, n = 0;
    while (done < atLeast && read(fds[0], &n, sizeof n) == sizeof n)
        done = n;
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    // What the child reported before it died.
    while (read(fds[0], &n, sizeof n) == sizeof n)
        done = n;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child ended by itself with status " << status;
        return -1;
    }
    return done;
}
