#pragma once

#include <filesystem>

namespace platform {

// Keeps a second copy of the game from running for the same user: an exclusive advisory
// lock on a file in the per-user folder, held until Release or the object goes away (the
// system drops it when the process ends, also after a crash).
class InstanceLock {
public:
    enum class Result {
        Acquired,
        // Another instance holds the lock.
        HeldElsewhere,
        // The lock file could not be created or locked; the caller decides whether to run.
        Unavailable,
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the folder when missing and locks "instance.lock" in it. Acquiring again
    // while held releases the old lock first.
    Result Acquire(const std::filesystem::path& folder);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace platform
