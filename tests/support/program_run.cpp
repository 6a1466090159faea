/*
 * Runs the built program as a child process with its output redirected to pipes. Both pipes are
 * read until they close, with a three-minute limit. The child is then reaped, and its exit status
 * and both streams are returned. The two runProgram overloads differ only in the environment they
 * pass.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace qingsun::testing {

namespace {

ProgramRun spawnAndCollect(const std::vector<std::string>& arguments, char* const* environment) {
    const char* program = std::getenv("QINGSUN_PROGRAM");
    // The QINGSUN_PROGRAM environment variable wins over the path compiled in as
    // QINGSUN_PROGRAM_PATH. When both are empty, the function throws.
    if (!program || !*program) program = QINGSUN_PROGRAM_PATH;
    if (!*program) throw std::runtime_error("QINGSUN_PROGRAM is not set");
    int out[2], err[2];
    // O_CLOEXEC keeps the pipe ends out of the child; only the copies dup2'd onto descriptors 1
    // and 2 stay open there.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // Standard input reads from /dev/null, so the program sees end of input instead of waiting on
    // the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program, &actions, nullptr, argv.data(), environment);
    // The parent closes its write ends next. Otherwise read would never return 0, and the loop
    // could end only at the deadline.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) throw std::runtime_error("cannot start qingsun");

    ProgramRun run;
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    // A program that hangs fails its test instead of holding up the whole run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            run.err += "\n[runProgram: killed after 3 minutes]";
            break;
        }
        // The one-second timeout lets the deadline be checked even when the child writes nothing.
        const int ready = ::poll(streams, 2, 1000);
        if (ready < 0) break;
        if (ready == 0) continue;
        for (int i = 0; i < 2; ++i) {
            // Both streams are drained as data arrives, so the child never blocks on a full pipe.
            if (streams[i].fd < 0 || !(streams[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            ssize_t n = ::read(streams[i].fd, buffer, sizeof buffer);
            // A read of 0 (end of file) or an error closes that stream, and it is no longer
            // polled.
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                ::close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& stream : streams)
        if (stream.fd >= 0) ::close(stream.fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A run ended by a signal reports 128 plus the signal number; SIGKILL (9) gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& arguments) { return spawnAndCollect(arguments, environ); }

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<char*> entries;
    // The pointers refer to the caller's strings, which outlive the spawn. An empty vector gives
    // the child an empty environment.
    for (const std::string& entry : environment) entries.push_back(const_cast<char*>(entry.c_str()));
    entries.push_back(nullptr);
    return spawnAndCollect(arguments, entries.data());
}

std::vector<std::string> outputLines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // getline splits at '\n', so "a\nb\n" gives {"a", "b"} with no empty line at the end.
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

}  // namespace qingsun::testing
