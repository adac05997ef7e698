/*
 * Points the stderr descriptor at a temporary file, keeps the old one in m_saved, and passes new
 * text on to it at each read; m_saved at -1 means nothing was redirected.
 */
#include "tests/support/walk/StderrRecord.h"

#include <unistd.h>

namespace randomplay {

StderrRecord::StderrRecord() {
    std::fflush(stderr);
    m_file = std::tmpfile();
    m_saved = m_file ? dup(STDERR_FILENO) : -1;
    if (m_saved >= 0 && dup2(fileno(m_file), STDERR_FILENO) < 0) {
        close(m_saved);
        m_saved = -1;
    }
}

StderrRecord::~StderrRecord() {
    // Drained first, while m_saved is still open to receive the rest.
    TakeNew();
    if (m_saved >= 0) {
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    if (m_file)
        std::fclose(m_file);
}

std::string StderrRecord::TakeNew() {
    if (m_saved < 0)
        return {};
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    for (;;) {
        // pread leaves the file offset alone; stderr shares it, so a plain read would move where
        // later output lands.
        const ssize_t got = pread(fileno(m_file), buffer, sizeof buffer, static_cast<off_t>(m_read));
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        m_read += got;
    }
    // Passed on, so the console and a test's own capture still see it.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t put = write(m_saved, text.data() + written, text.size() - written);
        if (put <= 0)
            break;
        written += static_cast<std::size_t>(put);
    }
    return text;
}

} // namespace randomplay
