/*
 * Replaces real cursor calls with notes in one process-wide record: call counts, latest values and
 * warps in order.
 */
#include "../src/SystemCursorInternal.h"

namespace platform::cursor::detail {

HeadlessRecord& HeadlessState() {
    static HeadlessRecord record;
    return record;
}

void HeadlessSetCursor(const std::string& name) {
    HeadlessRecord& record = HeadlessState();
    ++record.setCalls;
    record.current = name;
}

void HeadlessShowCursor(bool show, int displayCount) {
    HeadlessRecord& record = HeadlessState();
    // The conditional yields the counter itself, so show=false raises hideCalls and leaves
    // showCalls alone.
    ++(show ? record.showCalls : record.hideCalls);
    record.displayCount = displayCount;
}

void HeadlessWarpPointer(int x, int y) {
    HeadlessState().warps.push_back({x, y});
}

} // namespace platform::cursor::detail
