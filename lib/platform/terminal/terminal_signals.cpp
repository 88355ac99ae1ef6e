// The signals around the terminal: SIGINT, SIGTERM, SIGHUP and SIGQUIT give
// it back and end the program; a crash, or another signal that ends a
// process by default, gives it back and dies of its signal; SIGTSTP gives
// it back, stops, and leaves a notice to take it again when continued;
// SIGWINCH leaves a notice to redraw.
#include "terminal_backend.h"
#include "terminal_modes.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace textwin::terminal {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals whose default also ends the process, which a program may well use
// itself: while they keep their default, they give the terminal back before
// the process dies of them.
constexpr int other_fatal_signals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS, SIGPWR};
// How long an undo write waits for a terminal that takes nothing.
constexpr int patience_ms = 250;

std::atomic<bool> resize_notice{false};
std::atomic<bool> resume_notice{false};
std::atomic<unsigned> suspend_count{0};
struct sigaction suspend_action {};

void on_ending(int) {
    modes::unwind(patience_ms);
    _exit(1);
}

void on_crash(int sig) {
    modes::unwind(patience_ms);
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_suspend(int) {
    const int saved_errno = errno;
    const bool held = modes::depth() > 0;
    modes::unwind(patience_ms);
    suspend_count.fetch_add(1);
    // Stop for real: the default action, with the signal let through (it is
    // blocked while its handler runs).
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(SIGTSTP);
    // Continued.
    sigaction(SIGTSTP, &suspend_action, nullptr);
    if (held) resume_notice = true;
    errno = saved_errno;
}

void on_resize(int) { resize_notice = true; }

// Installs a handler unless the program was started with the signal ignored
// (nohup, a background job): that choice is the user's.
void install(int sig, void (*handler)(int), int flags, struct sigaction *installed = nullptr) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    // No other of our handlers runs inside one, and a background write or
    // settings change in the ending path does not stop the process.
    for (int s : ending_signals) sigaddset(&action.sa_mask, s);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGTTOU);
    sigaction(sig, &action, nullptr);
    if (installed) *installed = action;
}

void install_if_default(int sig, void (*handler)(int), int flags) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) install(sig, handler, flags);
}

// A crash of a stack that ran out leaves no room on it for the handler:
// the crash handlers run on a stack of their own, unless the program has
// given the process one already.
void give_handlers_a_stack() {
    alignas(16) static char crash_stack[64 * 1024];
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t own{};
    own.ss_sp = crash_stack;
    own.ss_size = sizeof crash_stack;
    sigaltstack(&own, nullptr);
}

}  // namespace

void install_signal_handlers() {
    give_handlers_a_stack();
    for (int sig : ending_signals) install(sig, on_ending, 0);
    for (int sig : crash_signals) install(sig, on_crash, SA_RESETHAND | SA_ONSTACK);
    for (int sig : other_fatal_signals) install_if_default(sig, on_crash, SA_RESETHAND | SA_ONSTACK);
    install(SIGTSTP, on_suspend, 0, &suspend_action);
    install(SIGWINCH, on_resize, 0);
    signal(SIGPIPE, SIG_IGN);
}

bool take_resize_notice() { return resize_notice.exchange(false); }
bool take_resume_notice() { return resume_notice.exchange(false); }
unsigned suspensions() { return suspend_count.load(); }

}  // namespace textwin::terminal
