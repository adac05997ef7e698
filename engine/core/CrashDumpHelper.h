#pragma once

#include "engine/data/EventSystem.h"

#include <filesystem>
#include <string>
#include <string_view>

// Makes crashes diagnosable and gives the game one chance to save: on a fatal signal a report
// is written to "crash_dumps_info" below the per-user folder and event 0 is published, on the
// crashing thread, to the subscribers (the game object). Nothing is ever shown to the player.
class CCrashDumpHelper : public event_system::CEventPublisher {
public:
    static constexpr int kCrashEvent = 0;

    // driverInfo is added to the one-time system report (drivers and renderer in use).
    explicit CCrashDumpHelper(const std::u16string& perUserFolder, std::string_view driverInfo = {});
    ~CCrashDumpHelper() override;
    CCrashDumpHelper(const CCrashDumpHelper&) = delete;
    CCrashDumpHelper& operator=(const CCrashDumpHelper&) = delete;

    // Takes every subscription of the listener away at once, not at the next publish, so a
    // crash after the listener is gone (the game object is deleted before this helper) can
    // never reach it.
    void RemoveListener(event_system::IEventListener* listener);

    // "<build stamp>__<GUID>.dmp"; false for a null output or when no GUID can be made.
    static bool MakeDumpFileName(std::u16string* out);
    // Writes the system report to the path.
    static void RunSystemReport(const std::filesystem::path& reportPath, std::string_view driverInfo = {});

    static CCrashDumpHelper* Instance() { return s_instance; }
    // The folder reports go to, with a trailing separator; empty before construction.
    static const std::filesystem::path& DumpFolder() { return s_dumpFolder; }
    // Removes the crash handler and forgets the folder, as before any helper was made. Only
    // while no helper is alive.
    static void ResetGlobalState();

private:
    static void OnUnhandledException(void* context);

    static CCrashDumpHelper* s_instance;
    static std::filesystem::path s_dumpFolder;
};
