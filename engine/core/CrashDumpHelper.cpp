#include "engine/core/CrashDumpHelper.h"

#include "engine/data/Strings.h"
#include "platform/Crash.h"
#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"

#include <limits>

namespace {
// Published only to apply pending removals; nobody subscribes to it.
constexpr int kFlushCode = std::numeric_limits<int>::min();
} // namespace

CCrashDumpHelper* CCrashDumpHelper::s_instance = nullptr;
std::filesystem::path CCrashDumpHelper::s_dumpFolder;

CCrashDumpHelper::CCrashDumpHelper(const std::u16string& perUserFolder, std::string_view driverInfo) {
    s_instance = this;
    const std::filesystem::path folder = std::filesystem::path(Utf8FromWide(perUserFolder)) / "crash_dumps_info";
    // The whole path: on a first start the per-user folder itself may not exist yet.
    platform::files::CreateFolderPath(folder);
    s_dumpFolder = folder / "";

    const std::filesystem::path reportPath = folder / "system_info.txt";
    // A report from an earlier start is kept.
    platform::files::ReadOnlyFile existing;
    if (!existing.Open(reportPath))
        RunSystemReport(reportPath, driverInfo);

    platform::crash::InstallCrashHandler(folder, &CCrashDumpHelper::OnUnhandledException, this);
}

CCrashDumpHelper::~CCrashDumpHelper() {
    platform::crash::UninstallCrashHandler();
    if (s_instance == this)
        s_instance = nullptr;
}

void CCrashDumpHelper::ResetGlobalState() {
    platform::crash::UninstallCrashHandler();
    s_instance = nullptr;
    s_dumpFolder.clear();
}

void CCrashDumpHelper::RemoveListener(event_system::IEventListener* listener) {
    if (!listener)
        return;
    Unsubscribe(-1, listener);
    event_system::CEvent flush(kFlushCode);
    Publish(static_cast<event_system::CEventPublisher*>(this), &flush);
}

bool CCrashDumpHelper::MakeDumpFileName(std::u16string* out) {
    if (!out)
        return false;
    char name[260];
    if (!platform::crash::MakeDumpFileName(name, sizeof name))
        return false;
    *out = WideFromUtf8(name);
    return true;
}

void CCrashDumpHelper::RunSystemReport(const std::filesystem::path& reportPath, std::string_view driverInfo) {
    platform::crash::WriteSystemReport(reportPath, driverInfo);
}

void CCrashDumpHelper::OnUnhandledException(void* context) {
    // The report is written by now; the subscribers get their chance to save.
    auto* helper = static_cast<CCrashDumpHelper*>(context);
    if (!helper || helper != s_instance)
        return;
    event_system::CEvent crash(kCrashEvent);
    helper->Publish(static_cast<event_system::CEventPublisher*>(helper), &crash);
}
