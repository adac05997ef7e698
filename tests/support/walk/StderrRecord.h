#pragma once

#include <cstdio>
#include <string>

namespace randomplay {

// What the process writes to stderr while it lives, readable as it comes; every line still
// reaches the stderr it replaced (a test's capture, the console) when read and at the end.
class StderrRecord {
public:
    StderrRecord();
    ~StderrRecord();
    StderrRecord(const StderrRecord&) = delete;
    StderrRecord& operator=(const StderrRecord&) = delete;

    // What was written since the last call.
    std::string TakeNew();

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
    long long m_read = 0;
};

} // namespace randomplay
