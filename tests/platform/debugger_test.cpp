/*
 * Tests TracerPidOf, which reads the TracerPid value from status text in the /proc format, and
 * IsDevelopmentEnvironmentRunning. That function must report true while a forked child traces this
 * process and false once the child has gone. The child and parent use two pipes to keep their
 * steps in order.
 */
#include "platform/debugger.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Debugger, TracerPidOfStatus) {
    EXPECT_EQ(TracerPidOf("Name:\tx\nState:\tR\nTracerPid:\t0\nUid:\t0\n"), 0);
    EXPECT_EQ(TracerPidOf("Name:\tx\nTracerPid:\t4242\nUid:\t0\n"), 4242);
    // The key must start a line, so "NotTracerPid:" inside the Name value does not count and the
    // result is 0.
    EXPECT_EQ(TracerPidOf("Name:\tNotTracerPid:\t5\n"), 0); // only at the start of a line
    EXPECT_EQ(TracerPidOf(""), 0);
}

TEST(Debugger, NoticesAnAttachedTracer) {
    ASSERT_FALSE(IsDevelopmentEnvironmentRunning()) << "run the tests without a debugger";
    // Allows any process to attach to this one, so the child can trace its parent even where
    // tracing is limited to descendants.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    // toParent carries the child's attach result ('1' or '0'). toChild carries the parent's signal
    // that the child may leave.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t parent = getpid();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Seize does not stop us; the child stays attached until told to go.
        const char ok = ptrace(PTRACE_SEIZE, parent, nullptr, nullptr) == 0 ? '1' : '0';
        // The result is sent before the child blocks on read, so the parent checks while the
        // tracer is still attached.
        [[maybe_unused]] auto w = write(toParent[1], &ok, 1);
        char go;
        [[maybe_unused]] auto r = read(toChild[0], &go, 1);
        _exit(0); // the tracer's end detaches it
    }
    char attached = '0';
    // Blocks until the child has tried to attach; without this the check below could run before
    // tracing begins.
    ASSERT_EQ(read(toParent[0], &attached, 1), 1);
    const bool seen = IsDevelopmentEnvironmentRunning();
    [[maybe_unused]] auto w = write(toChild[1], "x", 1);
    // Once the child has exited, nothing traces this process any more, which is what the final
    // EXPECT_FALSE relies on.
    waitpid(child, nullptr, 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
    prctl(PR_SET_PTRACER, 0, 0, 0, 0);
    // The skip comes after the cleanup, so the child has already been released and reaped and the
    // ptracer setting reset.
    if (attached != '1') GTEST_SKIP() << "ptrace is not permitted here";
    EXPECT_TRUE(seen);
    EXPECT_FALSE(IsDevelopmentEnvironmentRunning());
}

} // namespace
