// The programs' way out when the heap runs out: exit code 1 and the message,
// written after the exit handlers registered later (the terminal backend's,
// which give the terminal back) have run.
#include "heap_exhaustion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEXTWIN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TEXTWIN_ASAN 1
#endif

TEST(HeapExhaustion, EndsWithTheMessageAfterTheTerminalIsGivenBack) {
#ifdef TEXTWIN_ASAN
    GTEST_SKIP() << "the sanitizer's allocator reports an exhausted heap itself";
#endif
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipe_ends[1], 1);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        program_exit_on_heap_exhaustion("Memory allocation error");
        // Registered later, as the terminal backend is when it starts.
        std::atexit([] { (void)!write(1, "terminal given back\n", 20); });
        const rlim_t room = rlim_t(1) << 30;
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
        char *volatile block = new char[size_t(2) << 30];
        block[0] = 1;
        _exit(0);  // not reached: the allocation cannot succeed
    }
    close(pipe_ends[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipe_ends[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(out, "terminal given back\nMemory allocation error\n");
}
