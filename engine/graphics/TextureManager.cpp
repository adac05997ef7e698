/*
 * Loads images into numbered texture slots and counts the references to them. LoadTexture either
 * loads at once or, while loading is deferred, reserves a slot and queues the request;
 * ProcessLoadQueue then works through the queue in time slices, directly or through one worker
 * thread. Both routes end in CompleteLoad, which makes the texture on the calling thread with the
 * current renderer. The worker touches only its own Worker object, never the slots, map or queue,
 * and is joined before its result is read. Slot numbers hold until ReleaseAll, because releasing a
 * texture empties its slot without removing it.
 */
#include "engine/graphics/TextureManager.h"

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureImage.h"
#include "platform/Clock.h"
#include "platform/Files.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr std::u16string_view kTexturePrefix = u"data\\tex\\";

std::u16string KeyOf(std::u16string_view imageName) {
    std::u16string key(kTexturePrefix);
    key.append(imageName);
    return key;
}

} // namespace

// A slot may have no texture: its load is still queued or has failed, or the texture was released.
// The key stays, so a later load of that name fills the same slot number.
struct ETextureManager::Slot {
    std::unique_ptr<platform::gfx::Texture> texture;
    TextureRecord record;
    std::u16string key; // empty for blank textures
};

// One image read and decoded off the main thread; the main thread makes the texture.
struct ETextureManager::Worker {
    std::u16string key;
    std::u16string path;
    int mode = kModePlain;
    // Used by the main thread only. The load itself is not interrupted; FinishWorker drops its
    // result.
    bool cancelled = false;
    // Written by the thread without the lock, as is image, so both may be read only after the
    // join.
    bool ok = false;
    platform::gfx::PreparedImage image;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false; // under mutex
    std::thread thread;

    void MarkDone() {
        {
            // Setting the flag under the mutex keeps a waiter from testing it, then missing the
            // notification before it sleeps.
            std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_one();
    }
    // True once the load has ended; waits up to ms for it.
    bool WaitMs(std::uint32_t ms) {
        std::unique_lock lock(mutex);
        // The predicate returns at once when the load has already ended, even for 0 ms, and
        // ignores spurious wake-ups.
        return ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; });
    }
};

// Runs on the main thread or the worker, so it must not touch the manager's state. The pack entry
// wins over a loose file of the same name.
bool ReadTextureImage(const std::u16string& path, platform::gfx::PreparedImage& out, bool needPixels) {
    std::vector<std::uint8_t> bytes;
    const std::string pathUtf8 = Utf8FromWide(path);
    bool found = GlobalDataPack().ReadEntry(path, bytes);
    if (!found) {
        const auto loose = platform::files::FindLooseFile(pathUtf8);
        found = loose && platform::files::ReadWholeFile(*loose, bytes);
    }
    if (!found) {
        engine::LogWarning("texture not found: %s", pathUtf8.c_str());
        return false;
    }
    std::string error;
    std::string warning;
    if (!platform::gfx::PrepareImage(std::move(bytes), pathUtf8, !needPixels, out, &error, &warning)) {
        engine::LogWarning("cannot load texture %s: %s", pathUtf8.c_str(), error.c_str());
        return false;
    }
    if (!warning.empty())
        engine::LogWarning("texture %s: %s", pathUtf8.c_str(), warning.c_str());
    return true;
}

ETextureManager::ETextureManager() = default;

ETextureManager::~ETextureManager() {
    // A thread still joinable when its object is destroyed would terminate the program, so the
    // load is waited for and its result dropped.
    FinishWorker(false);
}

int ETextureManager::GetSlotCount() const {
    return static_cast<int>(m_slots.size());
}

void ETextureManager::SetTimeSource(std::function<std::uint32_t()> source) {
    m_timeSource = std::move(source);
}

std::uint32_t ETextureManager::NowMs() const {
    if (m_timeSource)
        return m_timeSource();
    // The 32-bit count wraps after about 49.7 days; callers only subtract two readings as unsigned
    // values, which stays right across the wrap.
    return static_cast<std::uint32_t>(platform::clock::NowMicroseconds() / 1000);
}

int ETextureManager::FindSlot(std::u16string_view key) const {
    const auto it = m_nameMap.find(key);
    return it == m_nameMap.end() ? -1 : it->second;
}

int ETextureManager::FindTexture(std::u16string_view imageName) const {
    return FindSlot(KeyOf(imageName));
}

TextureRecord ETextureManager::GetTextureInfo(int slot) const {
    if (slot < 0 || slot >= GetSlotCount())
        return TextureRecord{};
    return m_slots[slot].record;
}

platform::gfx::Texture* ETextureManager::GetWritableTexture(int slot) {
    if (slot < 0 || slot >= GetSlotCount())
        return nullptr;
    platform::gfx::Texture* texture = m_slots[slot].texture.get();
    return texture && texture->Access() == platform::gfx::TextureAccess::Streaming ? texture : nullptr;
}

// Returns the slot, or -1 on failure. A deferred request returns its slot before there is a
// texture, and its reference is counted only when the load completes.
int ETextureManager::LoadTexture(std::u16string_view imageName, bool deferrable, int mode) {
    const std::u16string key = KeyOf(imageName);
    int slot = FindSlot(key);
    if (slot >= 0 && m_slots[slot].texture) {
        ++m_slots[slot].record.referenceCount;
        return slot;
    }
    if (m_deferred && deferrable) {
        if (slot < 0) {
            slot = GetSlotCount();
            m_slots.emplace_back();
            m_slots.back().key = key;
            m_nameMap[key] = slot;
        }
        // Code 3 marks a grey request and is turned back into the mode when the entry is taken
        // out. A name asked for twice is queued twice, so each request gets its own reference.
        m_queue.push_back({std::u16string(imageName), slot, mode == kModeGrey ? 3 : 0});
        // The total restarts from the current queue: if 7 of 10 requests are left and one is
        // added, progress is measured against 8.
        m_queueTotal = static_cast<int>(m_queue.size());
        return slot;
    }
    return LoadNow(key, mode, mode == kModeGrey);
}

namespace {

// The image path of a key: a grey copy is read without its suffix. False for a grey name too
// short to hold the suffix.
bool ImagePath(const std::u16string& key, bool cutSuffix, std::u16string& path) {
    path = key;
    if (cutSuffix) {
        // Without this check the cut would eat into the folder prefix. Only the path loses the
        // suffix; the key keeps it, so the grey and plain copies have separate slots.
        if (key.size() < kTexturePrefix.size() + ETextureManager::kGreySuffixLength) {
            engine::LogWarning("grey texture name too short: %s", Utf8FromWide(key).c_str());
            return false;
        }
        path.resize(path.size() - ETextureManager::kGreySuffixLength);
    }
    ConvertSlashes(path, false);
    return true;
}

} // namespace

int ETextureManager::LoadNow(const std::u16string& key, int mode, bool cutSuffix) {
    std::u16string path;
    if (!ImagePath(key, cutSuffix, path))
        return -1;
    platform::gfx::PreparedImage image;
    if (!ReadTextureImage(path, image, mode == kModeGrey))
        return -1;
    // Must come before CompleteLoad, which gives the image away to the renderer.
    if (mode == kModeGrey)
        ConvertTextureToGrey(image.pixels);
    return CompleteLoad(key, std::move(image));
}

int ETextureManager::CompleteLoad(const std::u16string& key, platform::gfx::PreparedImage image) {
    int slot = FindSlot(key);
    // Loaded meanwhile (the same name queued twice, or asked for while the worker read it).
    if (slot >= 0 && m_slots[slot].texture) {
        ++m_slots[slot].record.referenceCount;
        return slot;
    }
    platform::gfx::Renderer* renderer = CurrentRenderer();
    if (!renderer) {
        engine::LogWarning("no renderer for texture %s", Utf8FromWide(key).c_str());
        return -1;
    }
    // Read now because the image is moved into CreateTexture below.
    const int width = image.width;
    const int height = image.height;
    auto texture = renderer->CreateTexture(std::move(image));
    if (!texture)
        return -1;
    // The slot is -1 for a name never seen, which appends a new one; otherwise the slot reserved
    // or emptied earlier is filled.
    slot = StoreTexture(slot, std::move(texture), width, height);
    if (slot >= 0) {
        m_slots[slot].key = key;
        m_nameMap[key] = slot;
    }
    return slot;
}

int ETextureManager::StoreTexture(int slot, std::unique_ptr<platform::gfx::Texture> texture, int imageWidth,
                                  int imageHeight) {
    if (!texture || slot < -1 || slot >= GetSlotCount())
        return -1;
    if (slot == -1) {
        slot = GetSlotCount();
        m_slots.emplace_back();
    }
    Slot& entry = m_slots[slot];
    entry.texture = std::move(texture);
    TextureRecord& record = entry.record;
    // Incremented rather than set: a slot emptied by ReleaseTexture stands at 0 and so returns to
    // 1.
    ++record.referenceCount;
    // A plain pointer for readers of the record; the slot's unique_ptr owns the texture, so both
    // must be cleared together.
    record.texture = entry.texture.get();
    record.dynamic = false;
    record.imageWidth = imageWidth;
    record.imageHeight = imageHeight;
    record.surfaceWidth = entry.texture->Width();
    record.surfaceHeight = entry.texture->Height();
    return slot;
}

void ETextureManager::ReleaseTexture(int slot, bool releaseAtZero) {
    if (slot < 0 || slot >= GetSlotCount())
        return;
    Slot& entry = m_slots[slot];
    if (!entry.texture) {
        // Still queued: the request is withdrawn, or its texture would load for nobody.
        CancelPending(slot);
        return;
    }
    TextureRecord& record = entry.record;
    if (record.referenceCount > 0)
        --record.referenceCount;
    // Without releaseAtZero the texture stays loaded at count 0, and the next LoadTexture of that
    // name reuses it without reading the file. A later call with releaseAtZero still frees it,
    // since the count stays at 0.
    if (releaseAtZero && record.referenceCount == 0) {
        entry.texture.reset();
        record.texture = nullptr;
    }
}

bool ETextureManager::CancelPending(int slot) {
    const std::u16string& key = m_slots[slot].key;
    if (key.empty())
        return false;
    // Withdraws one request per call, the newest first, so a name queued twice and released once
    // still loads for the other holder.
    for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
        if (KeyOf(it->imageName) == key) {
            // A reverse iterator's base is the element after it, so stepping once more gives the
            // forward iterator to the match itself.
            m_queue.erase(std::next(it).base());
            UpdateProgress();
            return true;
        }
    }
    // The queue held no such request, so it may be the one being read. An already cancelled load
    // is not matched again.
    if (m_worker && !m_worker->cancelled && m_worker->key == key) {
        m_worker->cancelled = true;
        return true;
    }
    return false;
}

// Slot -1 appends; an existing slot has its texture replaced. The name serves only the warning and
// is not entered in the map, so FindTexture does not find the texture by it.
int ETextureManager::CreateBlankTexture(std::u16string_view name, int slot, int width, int height) {
    if (slot < -1 || slot >= GetSlotCount()) {
        engine::LogWarning("blank texture %s: slot %d outside the table", Utf8FromWide(name).c_str(), slot);
        return -1;
    }
    platform::gfx::Renderer* renderer = CurrentRenderer();
    if (!renderer)
        return -1;
    auto texture = renderer->CreateTexture(width, height, platform::gfx::TextureAccess::Streaming);
    if (!texture)
        return -1;
    ClearTexture(*texture, 0, false);
    if (slot == -1) {
        slot = GetSlotCount();
        m_slots.emplace_back();
    }
    Slot& entry = m_slots[slot];
    entry.texture = std::move(texture);
    // The record starts afresh, so the count is 1 whatever the slot held before.
    entry.record = TextureRecord{};
    entry.record.texture = entry.texture.get();
    entry.record.referenceCount = 1;
    entry.record.surfaceWidth = width;
    entry.record.surfaceHeight = height;
    entry.record.imageWidth = width;
    entry.record.imageHeight = height;
    return slot;
}

void ETextureManager::ReleaseAll() {
    // The worker is ended first, or its result would later be stored into the cleared table.
    // Queued requests are left in place; Reset drops them.
    FinishWorker(false);
    m_slots.clear();
    m_nameMap.clear();
    m_deferred = false;
    m_progress = 100.0f;
}

void ETextureManager::Reset() {
    ReleaseAll();
    m_queue.clear();
    m_queueTotal = 0;
    m_queueHeld = false;
    m_keepDeferred = false;
    m_loaderThreadMode = false;
    m_timeSource = nullptr;
}

void ETextureManager::SetLoaderThreadMode(bool on) {
    // The direct route in ProcessLoadQueue does not look at the worker, so a running load is
    // finished and stored before the switch.
    if (!on)
        JoinWorker();
    m_loaderThreadMode = on;
}

void ETextureManager::JoinWorker() {
    FinishWorker(true);
}

void ETextureManager::FinishWorker(bool keepResult) {
    if (!m_worker)
        return;
    std::unique_ptr<Worker> worker = std::move(m_worker);
    // Blocks until the read and decode are over; only then are ok and image the main thread's to
    // use.
    if (worker->thread.joinable())
        worker->thread.join();
    if (keepResult && !worker->cancelled && worker->ok)
        CompleteLoad(worker->key, std::move(worker->image));
}

void ETextureManager::UpdateProgress() {
    // With a total of 8 and a queue length of 6 the result is 25. A total of 0 counts as finished,
    // which also avoids dividing by zero.
    if (m_queueTotal > 0)
        m_progress = static_cast<float>(m_queueTotal - GetQueueLength()) / static_cast<float>(m_queueTotal) * 100.0f;
    else
        m_progress = 100.0f;
}

float ETextureManager::ProcessLoadQueue(std::uint32_t /*now*/) {
    if (!m_deferred || m_queueHeld)
        return m_progress;
    if (m_loaderThreadMode)
        return PumpThroughWorker();
    if (m_queue.empty()) {
        // Deferred loading ends on the pass that finds the queue empty, not on the one that loads
        // the last texture, unless it is to be kept on.
        if (!m_keepDeferred)
            m_deferred = false;
        return m_progress;
    }
    const std::uint32_t t0 = NowMs();
    std::uint32_t t = t0;
    // The budget is checked between textures, so one slow load can overrun it.
    while (!m_queue.empty() && t - t0 < kPumpBudgetMs) {
        const QueuedTexture entry = m_queue.front();
        m_queue.erase(m_queue.begin());
        // Not deferrable, or the request would go straight back into the queue.
        LoadTexture(entry.imageName, false, entry.code == 3 ? kModeGrey : kModePlain);
        UpdateProgress();
        t = NowMs();
    }
    return m_progress;
}

float ETextureManager::PumpThroughWorker() {
    // One load at a time on the worker, as many as the pass's budget allows: the pass waits for
    // the running load while budget is left, so the loading goes at the decoder's pace rather
    // than a texture a frame.
    const std::uint32_t t0 = NowMs();
    do {
        if (m_worker) {
            // Waits for what is left of the budget. The min stops the unsigned subtraction from
            // wrapping: with a budget of 10 and 14 elapsed it gives 0, not a huge wait. On a
            // timeout the load keeps running and a later pass collects it.
            while (!m_worker->WaitMs(kPumpBudgetMs - std::min(NowMs() - t0, kPumpBudgetMs))) {
                if (NowMs() - t0 >= kPumpBudgetMs)
                    return m_progress;
            }
            FinishWorker(true);
        }
        if (m_queue.empty()) {
            if (!m_keepDeferred)
                m_deferred = false;
            return m_progress;
        }
        StartNextLoad();
        UpdateProgress();
    } while (NowMs() - t0 < kPumpBudgetMs);
    return m_progress;
}

// Needs a non-empty queue and no current worker: replacing one whose thread is still joinable
// would terminate the program.
void ETextureManager::StartNextLoad() {
    const QueuedTexture entry = m_queue.front();
    m_queue.erase(m_queue.begin());
    const int mode = entry.code == 3 ? kModeGrey : kModePlain;
    const std::u16string key = KeyOf(entry.imageName);
    const int slot = FindSlot(key);
    std::u16string path;
    if (slot >= 0 && m_slots[slot].texture) {
        // Already loaded, so the request only adds its reference and no thread is started.
        ++m_slots[slot].record.referenceCount;
    } else if (ImagePath(key, mode == kModeGrey, path)) {
        auto worker = std::make_unique<Worker>();
        worker->key = key;
        worker->path = std::move(path);
        worker->mode = mode;
        // The pointer stays good when the unique_ptr moves into m_worker, and FinishWorker joins
        // the thread before the Worker is destroyed.
        Worker* job = worker.get();
        worker->thread = std::thread([job] {
            job->ok = ReadTextureImage(job->path, job->image, job->mode == kModeGrey);
            if (job->ok && job->mode == kModeGrey)
                ConvertTextureToGrey(job->image.pixels);
            // Comes last, after the result is complete, because it lets the waiting pass go on to
            // collect it.
            job->MarkDone();
        });
        m_worker = std::move(worker);
    }
}

ETextureManager& GlobalTextureManager() {
    // Created on first use and destroyed at program exit, where the destructor waits for a load
    // still running.
    static ETextureManager manager;
    return manager;
}
