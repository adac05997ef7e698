#pragma once

#include <functional>

namespace testsupport {

// Runs body in a forked child and returns its wait status (decode it with WIFEXITED and the
// like). The child leaves with _exit(0) after body, so it never returns into the test
// framework; body may end it sooner, or crash, which is what the status is for.
int RunInChild(const std::function<void()>& body);

} // namespace testsupport
