#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What users of a slot read: the texture (null while not loaded), the texture's own size and
// the size of the image it holds. A copy; the texture stays owned by the manager.
struct TextureRecord {
    const platform::gfx::Texture* texture = nullptr;
    bool dynamic = false;
    int referenceCount = 0;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int imageWidth = 0;
    int imageHeight = 0;
};

struct QueuedTexture {
    std::u16string imageName;
    int slot = -1;
    int code = 0; // 0 plain, 3 grey copy
};

// The one cache of textures, keyed by "data\\tex\\" + image name. Textures are made on the
// renderer of the current render window. Everything here runs on the main thread; in loader
// thread mode a worker only reads and decodes the bytes of one queued image at a time.
class ETextureManager {
public:
    static constexpr int kModePlain = -1;
    static constexpr int kModeGrey = 1;
    static constexpr int kGreySuffixLength = 3;
    static constexpr std::uint32_t kPumpBudgetMs = 30;

    ETextureManager();
    ~ETextureManager();
    ETextureManager(const ETextureManager&) = delete;
    ETextureManager& operator=(const ETextureManager&) = delete;

    // Slot of the image (shared, reference counted), or -1 when it cannot be loaded. In
    // deferred mode a deferrable request is queued and its reserved slot returned at once.
    int LoadTexture(std::u16string_view imageName, bool deferrable, int mode);
    int FindTexture(std::u16string_view imageName) const;
    int FindSlot(std::u16string_view key) const;
    TextureRecord GetTextureInfo(int slot) const;
    void ReleaseTexture(int slot, bool releaseAtZero);
    // A width x height texture of transparent black; slot -1 appends a record, an existing
    // slot is replaced. -1 on failure or for a slot outside the table.
    int CreateBlankTexture(std::u16string_view name, int slot, int width, int height);
    // The streaming texture of a blank slot, for writers (video); null otherwise.
    platform::gfx::Texture* GetWritableTexture(int slot);
    void ReleaseAll();
    // ReleaseAll, then the queue, the modes and the time source back to a new manager's.
    void Reset();

    void SetDeferredLoading(bool on) { m_deferred = on; }
    bool IsDeferredLoading() const { return m_deferred; }
    bool IsLoadingDone() const { return !m_deferred; }
    void SetQueueHeld(bool held) { m_queueHeld = held; }
    void SetKeepDeferred(bool keep) { m_keepDeferred = keep; }
    // Switching off waits for a running worker and completes its load.
    void SetLoaderThreadMode(bool on);
    bool IsLoaderThreadMode() const { return m_loaderThreadMode; }

    // One pump pass: loads queued textures for up to kPumpBudgetMs (at least one); in loader
    // thread mode hands them to the worker one at a time, waiting for each while the budget
    // lasts. Returns the progress in percent.
    float ProcessLoadQueue(std::uint32_t now);
    float GetProgress() const { return m_progress; }
    int GetQueueTotal() const { return m_queueTotal; }
    int GetQueueLength() const { return static_cast<int>(m_queue.size()); }
    int GetSlotCount() const;

    // Millisecond clock the pump budget is measured with; the engine clock by default.
    void SetTimeSource(std::function<std::uint32_t()> source);

    // Waits for a running worker and completes its load. Shutdown calls it too.
    void JoinWorker();

private:
    struct Slot;
    struct Worker;

    int StoreTexture(int slot, std::unique_ptr<platform::gfx::Texture> texture, int imageWidth, int imageHeight);
    int LoadNow(const std::u16string& key, int mode, bool cutSuffix);
    // Makes the texture of a read image on the main thread and files it under key.
    int CompleteLoad(const std::u16string& key, platform::gfx::PreparedImage image);
    bool CancelPending(int slot);
    float PumpThroughWorker();
    // Takes the queue's first entry: a texture already in only counts once more; otherwise the
    // worker starts on it.
    void StartNextLoad();
    void FinishWorker(bool keepResult);
    void UpdateProgress();
    std::uint32_t NowMs() const;

    // Hashed: every key starts with the same "data\\tex\\", which each comparison of an ordered
    // map walked through. Transparent, so a lookup by view copies nothing.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const noexcept {
            return std::hash<std::u16string_view>{}(key);
        }
    };
    std::unordered_map<std::u16string, int, KeyHash, std::equal_to<>> m_nameMap;
    std::vector<Slot> m_slots;
    bool m_deferred = false;
    bool m_queueHeld = false;
    bool m_keepDeferred = false;
    bool m_loaderThreadMode = false;
    float m_progress = 100.0f;
    int m_queueTotal = 0;
    std::vector<QueuedTexture> m_queue;
    std::unique_ptr<Worker> m_worker;
    std::function<std::uint32_t()> m_timeSource;
};

// The global texture manager.
ETextureManager& GlobalTextureManager();

// Reads an image's bytes: the pack entry under path first, else the loose file of that path
// below the game folder. Checks them and decodes them into ARGB8888, or, where the back end decodes
// on first use and needPixels is false, keeps them; false with a warning naming the file. Safe
// on the worker thread.
bool ReadTextureImage(const std::u16string& path, platform::gfx::PreparedImage& out, bool needPixels);
