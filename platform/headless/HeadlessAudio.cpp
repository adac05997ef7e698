#include "../src/AudioDevice.h"

namespace platform::audio::detail {
namespace {

// No device: the mixer only runs when someone calls Mix, which keeps tests exact.
class HeadlessAudioDevice final : public AudioDevice {
public:
    bool Open(Mixer&) override { return true; }
    void Close() override {}
};

} // namespace

std::unique_ptr<AudioDevice> MakeHeadlessAudioDevice() {
    return std::make_unique<HeadlessAudioDevice>();
}

} // namespace platform::audio::detail
