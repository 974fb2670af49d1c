/*
 * Turns a fatal signal or an uncaught exception into a report on disk and on stderr, then ends the
 * process. Installation stores the folder and version before it hooks the handlers, because both
 * report paths read those globals. Each path sets the shared reporting flag before it collects its
 * trace, so a fatal signal during the report ends the process instead of starting a second report.
 */
#include "engine/platform/crash_report.h"

// Must come before backward.hpp, which reads it to choose libdw for looking up symbols and source
// lines.
#define BACKWARD_HAS_DW 1
#include <signal.h>
#include <unistd.h>
#include <backward.hpp>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

namespace engine {
namespace {

// Filled at start: a dying process should not have to build strings it could have built before.
std::string g_dataDir;
std::string g_version;
volatile std::sig_atomic_t g_reporting = 0;
// A stack overflow leaves no stack for the handler: it runs on one of its own.
alignas(16) std::array<char, 256 * 1024> g_altStack;

constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void PrintTrace(backward::StackTrace& trace, FILE* out) {
    backward::Printer printer;
    printer.address = true;
    printer.color_mode = backward::ColorMode::never;
    printer.print(trace, out);
}

// Writes the header and the trace to the crash file and stderr; returns the file's name.
std::string Report(const char* what, backward::StackTrace& trace) {
    const std::string file = CrashReport::FileNameFor(g_dataDir, std::time(nullptr));
    FILE* out = std::fopen(file.c_str(), "w");
    if (out) {
        std::fprintf(out, "stuntbike %s crashed: %s\n\n", g_version.c_str(), what);
        PrintTrace(trace, out);
        std::fclose(out);
    }
    std::fprintf(stderr, "stuntbike %s crashed: %s\n", g_version.c_str(), what);
    PrintTrace(trace, stderr);
    if (out)
        std::fprintf(stderr, "stuntbike: the crash report is in %s\n", file.c_str());
    else
        std::fprintf(stderr, "stuntbike: cannot write the crash report to %s: %s\n", file.c_str(),
                     std::strerror(errno));
    return file;
}

// Gives the interrupted instruction, taken from the saved program counter, not the memory address
// it touched; si_addr carries that one. On other architectures it gives null, and the handler
// traces from its own frame instead.
void* FaultAddress(void* context) {
    auto* uctx = static_cast<ucontext_t*>(context);
#if defined(REG_RIP)
    return reinterpret_cast<void*>(uctx->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void*>(uctx->uc_mcontext.pc);
#else
    (void)uctx;
    return nullptr;
#endif
}

// Dies of `signo` as the process would have without us (core dumps and exit status intact).
[[noreturn]] void DieOf(int signo) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signo, &dfl, nullptr);
    raise(signo);
    _exit(128 + signo);
}

void OnFatalSignal(int signo, siginfo_t* info, void* context) {
    if (g_reporting) DieOf(signo);  // a fault while reporting one
    g_reporting = 1;
    backward::StackTrace trace;
    // Starting at the interrupted instruction keeps the handler's own frames out of the trace; 48
    // limits its depth.
    if (void* at = FaultAddress(context))
        trace.load_from(at, 48, context, info->si_addr);
    else
        trace.load_here(48, context, info->si_addr);
    const char* name = strsignal(signo);
    Report(name ? name : "fatal signal", trace);
    DieOf(signo);
}

void OnTerminate() {
    std::string what = "uncaught exception";
    if (std::exception_ptr e = std::current_exception()) {
        // Rethrowing is how the exception's text is reached; one not derived from std::exception
        // keeps the plain wording.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what += std::string(": ") + ex.what();
        } catch (...) {
        }
    } else {
        what = "terminate called without an exception";
    }
    g_reporting = 1;
    backward::StackTrace trace;
    trace.load_here(48);
    Report(what.c_str(), trace);
    // Default handling is restored before SIGABRT is raised, so this path does not enter the
    // signal handler and report twice.
    DieOf(SIGABRT);
}

}  // namespace

std::string CrashReport::FileNameFor(const std::string& dataDir, long long epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // Zero-padded fields from year down to second make the names sort by local time, to a
    // resolution of one second.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return dataDir + "/crash-" + stamp + ".txt";
}

void CrashReport::Install(const std::string& dataDir, const std::string& version) {
    g_dataDir = dataDir;
    g_version = version;
    stack_t alt{};
    alt.ss_sp = g_altStack.data();
    alt.ss_size = g_altStack.size();
    // Registers the stack for the calling thread; SA_ONSTACK below is what makes the handler run
    // on it.
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signo : kFatalSignals)
        sigaction(signo, &action, nullptr);
    std::set_terminate(OnTerminate);
}

}  // namespace engine
