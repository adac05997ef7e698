// Rules over what the demo game shows on its screens, as a player plays it: the real game
// object, booted in-process and headless on the generated demo game folder, played from the
// logos through every level to the closing title (the walks of tests/support/walk), its level
// screens looked at on the frames the game scene really draws.
//
// - A find shows as the player takes it: whenever the pointer rests on a find that a press there
//   would take (on the paper, active, not locked, the level taking clicks), at least 60% of its
//   picture's drawn pixels show, neither under a picture the scene draws after it (a contact
//   object, an item or a screen animation of a front layer) nor under the panel (the heroine's
//   portrait with it) or the screen's frame. A find still fading in (the gadget's, which shows
//   as the pointer comes to rest on it) is looked at once it has; the gadget's ring, which
//   points in the pointer's place, is left out as the cursor is. A find the level shows by
//   another picture (the temple's energy cells, by the swirls standing on them) shows where
//   hiding it takes that picture away.
// - A caption (the words of one "text:" step of a demo picture) lies inside the play area: none
//   of its letters lies off the screen or under the interface (the frame, the panel with the
//   heroine's portrait, a sub-screen's back button), unless its picture is drawn over the
//   interface. The gadget's ring follows the pointer, as the cursor does, and is left out.
// - No caption lies with another picture of its screen: none shows in the box of a caption that
//   shows, whether drawn over it (a find on a chest's name, a stone over a gate's) or seen
//   through it (a flame's FIRE over a second flame); two captions over each other so. The
//   screen's backdrop lies under every picture and is left out; a caption wholly hidden under
//   another picture is read by nobody and left out too.
//
// Where a picture shows is seen by drawing the scene again with the picture hidden and with it
// drawn black: a pixel of it shows where either changes the frame. A screen's captions are looked
// at while the level takes clicks, with its pictures at rest (neither moving nor fading; a
// second is given to settle, then those still moving are left out), whenever the screen shows a
// look it has not shown: which of its contact objects and animations show, in which animation,
// the panel's state, and a picture more than before (a picture that goes can only uncover
// others).
#include "engine/core/Game.h"
#include "engine/core/InputState.h"
#include "engine/data/Strings.h"
#include "engine/graphics/TextureManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameScreen.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/LevelWalks.h"
#include "tools/demo_content/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// Its own namespace: the test programs compile their sources as one file.
namespace sightrules {
namespace {

namespace fs = std::filesystem;
using platform::gfx::PixelBuffer;
using testsupport::GameHost;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The share of a find's drawn pixels that must show, in percent.
constexpr int kFindShowsPercent = 60;
// How long a screen whose pictures still move is given to settle before its captions are looked
// at (passes of 20 ms).
constexpr int kSettlePasses = 50;

// ---- Captions ----

// The letters a demo picture prints: their pixels in the picture, and the box round them.
struct Caption {
    std::string label;
    std::vector<std::pair<int, int>> letters;
    platform::gfx::Rect box{};
};

// The picture's name below data/tex/, with '/' between folders and folded to lower case.
std::string PictureKey(std::string path) {
    std::ranges::replace(path, '\\', '/');
    std::ranges::transform(path, path.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return path;
}

// A series target for one number: its one "%d" or "%0<n>d" conversion filled in.
std::string SeriesMember(const std::string& pattern, int number) {
    const std::size_t percent = pattern.find('%');
    const std::size_t d = percent == std::string::npos ? percent : pattern.find('d', percent);
    if (d == std::string::npos)
        return pattern;
    const std::string width = pattern.substr(percent + 1, d - percent - 1);
    std::string digits = std::to_string(number);
    const int wanted = width.empty() ? 0 : std::stoi(width);
    if (wanted > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(wanted) - digits.size(), width.front() == '0' ? '0' : ' ');
    return pattern.substr(0, percent) + digits + pattern.substr(d + 1);
}

// The captions of the demo's pictures by PictureKey, one for each of a picture's "text:" steps:
// each step painted alone, as the generator paints it, gives its letters' pixels.
std::map<std::string, std::vector<Caption>> DemoCaptions() {
    std::map<std::string, std::vector<Caption>> captions;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(testsupport::DemoSources())) {
        if (!entry.is_regular_file() || entry.path().filename() != "generated.txt" ||
            entry.path().parent_path().filename() == "showcase")
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string kind;
            std::string target;
            if (!(words >> kind >> target) || kind != "image" || !target.starts_with("pack:data/tex/"))
                continue;
            int width = 0;
            int height = 0;
            int count = 1;
            int first = 0;
            std::vector<std::string> texts;
            for (std::string word; words >> word;) {
                if (word.starts_with("size="))
                    std::sscanf(word.c_str(), "size=%dx%d", &width, &height);
                else if (word.starts_with("count="))
                    count = std::stoi(word.substr(6));
                else if (word.starts_with("first="))
                    first = std::stoi(word.substr(6));
                else if (word.starts_with("draw=text:"))
                    texts.push_back(word.substr(5));
            }
            if (texts.empty() || width <= 0 || height <= 0)
                continue;
            const std::string pattern = target.substr(std::string_view("pack:data/tex/").size());
            for (int i = 0; i < count; ++i) {
                std::vector<Caption>& own =
                    captions[PictureKey(count > 1 ? SeriesMember(pattern, first + i) : pattern)];
                for (const std::string& text : texts) {
                    democontent::Canvas canvas(width, height);
                    std::string error;
                    EXPECT_TRUE(democontent::PaintStep(canvas, text, i, count, first + i, error)) << error;
                    Caption caption;
                    caption.label = text.substr(text.rfind(':') + 1);
                    std::ranges::replace(caption.label, '_', ' ');
                    platform::gfx::Rect box{width, height, 0, 0};
                    for (int y = 0; y < height; ++y) {
                        for (int x = 0; x < width; ++x) {
                            if ((canvas.At(x, y) >> 24) == 0)
                                continue;
                            caption.letters.emplace_back(x, y);
                            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                   std::max(box.bottom, y + 1)};
                        }
                    }
                    caption.box = box;
                    if (!caption.letters.empty())
                        own.push_back(std::move(caption));
                }
            }
        }
    }
    return captions;
}

// ---- Seeing a picture on the frame ----

// The frames a picture is seen on: the scene as drawn, with the picture hidden, and (when asked
// for) with the picture drawn black.
struct Frames {
    const PixelBuffer* drawn = nullptr;
    const PixelBuffer* hidden = nullptr;
    const PixelBuffer* black = nullptr;
};

// Whether the picture shows at the point: hiding it, or drawing it black, changes the frame there.
bool ShowsAt(const Frames& frames, int x, int y) {
    if (x < 0 || y < 0 || x >= frames.drawn->width || y >= frames.drawn->height)
        return false;
    const std::uint32_t under = frames.hidden->At(x, y);
    return frames.drawn->At(x, y) != under || (frames.black && frames.black->At(x, y) != under);
}

// Whether enough of a find's drawn pixels show.
bool FindShows(int showing, int drawn) {
    return drawn > 0 && showing * 100 >= drawn * kFindShowsPercent;
}

bool Overlap(const platform::gfx::Rect& a, const platform::gfx::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string RectText(const platform::gfx::Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The gadget's ring points in the pointer's place (the cursor is hidden while it points), and a
// pointer covers what it rests on as it presses: the frames drawn meanwhile leave the ring out.
class GadgetSetAside {
public:
    explicit GadgetSetAside(CGudget& gadget) {
        for (const GudgetRingPart& part : gadget.GetRing(gadget.GetColor()).parts) {
            if (EAniObject* object = gadget.GetAniObject(part.object); object && object->IsVisible()) {
                object->SetVisible(false);
                m_hidden.push_back(object);
            }
        }
    }
    ~GadgetSetAside() {
        for (EAniObject* object : m_hidden)
            object->SetVisible(true);
    }
    GadgetSetAside(const GadgetSetAside&) = delete;
    GadgetSetAside& operator=(const GadgetSetAside&) = delete;

private:
    std::vector<EAniObject*> m_hidden;
};

// ---- The watch ----

// What the play showed.
struct Findings {
    std::string walkFailure;
    std::vector<std::string> hiddenFinds;
    std::vector<std::string> hiddenCaptions;
    std::vector<std::string> crossedCaptions;
    std::set<std::string> findsSeen;
    std::set<std::string> captionsSeen;
};

// A picture of the screen, by the name the level gives it.
struct ScreenPicture {
    std::string name;
    EAniObject* object = nullptr;
};

// Where a picture lies, and how it is turned.
struct Place {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    float rotation = 0.0f;
    bool operator==(const Place&) const = default;
};

// A caption on the screen, with its box there.
struct Captioned {
    std::string name;
    EAniObject* object = nullptr;
    const Caption* caption = nullptr;
    platform::gfx::Rect box{};
};

class SightWatch {
public:
    SightWatch(GameHost& host, walk::Walker& walker) : m_host(host), m_walker(walker), m_captions(DemoCaptions()) {
        PixelBuffer white;
        white.Resize(1, 1, 0xFFFFFFFFu);
        m_white = m_host.Game().GetRenderWindow()->GetRenderer()->CreateTexture(white);
    }

    void AfterPass() {
        EGame& game = m_host.Game();
        auto* level = dynamic_cast<GameScene*>(game.GetCurrentScene());
        if (!level || !level->GetCurrentScreen() || !TakesClicks(*level))
            return;
        const SceneMapping& mapping = game.GetRenderWindow()->GetSceneMapping();
        if (mapping.offsetX != 0 || mapping.offsetY != 0 || mapping.scaleX != 1.0f || mapping.scaleY != 1.0f) {
            m_failure = "the window does not show the screen one to one";
            return;
        }
        const std::string look = ScreenLook(game.GetCurrentSceneId(), *level);
        const bool lookedAtFind = LookAtTheFindUnderThePointer(game, *level, look);
        const bool lookedAtCaptions = LookAtTheCaptions(game, *level, look);
        // The frame the pass presented, back for whoever reads it next.
        if (lookedAtFind || lookedAtCaptions)
            game.Render();
    }

    Findings Result() const {
        Findings result = m_findings;
        result.walkFailure = m_failure;
        return result;
    }

private:
    bool TakesClicks(GameScene& level) {
        return m_walker.Idle() && !level.GetHeldItem() && !level.IsDiaryActive() && !level.IsMinigameMode() &&
               !level.GetInGameMenu().IsOpen();
    }

    // Whether the player is asked for the item and a press on it now takes it: it stands on the
    // paper, and the level's take would take it.
    static bool CanBeTaken(GameScene& level, CScreenItem& item) {
        const EAniObject* object = level.GetAniObject(item.object);
        if (!object || !object->IsVisible() || item.state != CScreenItem::kStateActive ||
            level.FindItemSlot(&item, InterfacePanelScene::kListFind, true) == -1 || !level.IsItemOnFindList(&item))
            return false;
        if (!item.lockTerms.empty() && level.GetEventStore().CheckTerms(&item.lockTerms))
            return false;
        if (level.IsGroupModeActive() && level.GetGudget().IsEnabled() && &item != level.GetGudgetTargetItem())
            return false;
        return item.kind != CScreenItem::kKindItem ||
               (!level.IsGroupModeActive() && level.GetScreenStage() != 0 && level.GetFindFilter().empty());
    }

    // The screen's items, each before its sub-items, as the scene draws them.
    static std::vector<CScreenItem*> ItemsOf(const CGameScreen& screen) {
        std::vector<CScreenItem*> items;
        const auto collect = [&](auto&& self, const std::vector<std::unique_ptr<CScreenItem>>& list) -> void {
            for (const std::unique_ptr<CScreenItem>& item : list) {
                items.push_back(item.get());
                self(self, item->subItems);
            }
        };
        collect(collect, screen.items);
        return items;
    }

    static bool Shown(const EAniObject* object) { return object && object->IsVisible() && object->GetAlpha() != 0; }

    // How the screen looks as far as the story changes it: which of its contact objects and
    // animations show, in which state, and the panel's state. Their frames, places and fades come
    // and go as they play.
    static std::string ScreenLook(int sceneId, GameScene& level) {
        const CGameScreen& screen = *level.GetCurrentScreen();
        const auto lookOf = [&](int handle) {
            const EAniObject* object = level.GetAniObject(handle);
            return Shown(object) ? std::to_string(object->GetCurrentAnimation()) : std::string("-");
        };
        std::string look = std::to_string(sceneId) + "/" + Utf8FromWide(screen.id) + "|";
        for (const CGameAnimationObject& animation : screen.animations)
            look += lookOf(animation.object) + ";";
        for (const std::unique_ptr<CContactObject>& contact : screen.contactObjects)
            look += lookOf(contact->object) + ";";
        return look + "|" + std::to_string(level.IsInventoryOpen()) + std::to_string(level.GetGroupState()) +
               std::to_string(level.GetGudget().IsEnabled());
    }

    // The items drawn on the screen now.
    static std::set<int> ShownItems(GameScene& level) {
        std::set<int> shown;
        for (CScreenItem* item : ItemsOf(*level.GetCurrentScreen())) {
            if (item->state == CScreenItem::kStateActive && Shown(level.GetAniObject(item->object)) &&
                level.IsItemDrawn(item))
                shown.insert(item->object);
        }
        return shown;
    }

    PixelBuffer ReadBack() {
        PixelBuffer frame;
        EXPECT_TRUE(m_host.Game().GetRenderWindow()->GetRenderer()->ReadPixels(frame));
        return frame;
    }

    PixelBuffer DrawScene(EGame& game, GameScene& level) {
        game.GetRenderWindow()->GetRenderer()->Clear();
        level.Render(game.GetSprite());
        return ReadBack();
    }

    // ---- Finds ----

    // A find is looked at as the player's pointer rests on it to take it: in the state it is
    // taken in.
    bool LookAtTheFindUnderThePointer(EGame& game, GameScene& level, const std::string& look) {
        const EInputState& input = GlobalInputState();
        if (input.leftButton)
            return false;
        const float x = static_cast<float>(input.mouseX);
        const float y = static_cast<float>(input.mouseY);
        const std::vector<CScreenItem*> items = ItemsOf(*level.GetCurrentScreen());
        // The topmost item takes the press.
        const auto under = std::find_if(items.rbegin(), items.rend(), [&](CScreenItem* item) {
            return item->ContainsPoint(x, y) && CanBeTaken(level, *item);
        });
        if (under == items.rend())
            return false;
        CScreenItem& find = **under;
        EAniObject& object = *level.GetAniObject(find.object);
        // One fading in (the gadget's next target) is looked at once it shows.
        if (object.IsFading() || !m_findLooks.insert({find.object, look}).second)
            return false;
        const std::string what = "scene " + std::to_string(game.GetCurrentSceneId()) + ", " +
                                 Utf8FromWide(level.GetCurrentScreen()->id) + ", " + Utf8FromWide(find.id);
        m_findings.findsSeen.insert(what);

        const GadgetSetAside pointer(level.GetGudget());
        // Its drawn pixels: those it changes drawn alone over black.
        game.GetRenderWindow()->GetRenderer()->Clear();
        object.Draw(game.GetSprite());
        const PixelBuffer alone = ReadBack();
        const PixelBuffer drawn = DrawScene(game, level);
        object.SetVisible(false);
        const PixelBuffer hidden = DrawScene(game, level);
        object.SetVisible(true);
        Frames frames{&drawn, &hidden, nullptr};
        const auto count = [&] {
            int drawnPixels = 0;
            int showing = 0;
            for (int py = 0; py < alone.height; ++py) {
                for (int px = 0; px < alone.width; ++px) {
                    if (alone.At(px, py) == 0xFF000000u)
                        continue;
                    ++drawnPixels;
                    showing += ShowsAt(frames, px, py) ? 1 : 0;
                }
            }
            return std::pair{showing, drawnPixels};
        };
        auto [showing, drawnPixels] = count();
        PixelBuffer black;
        if (!FindShows(showing, drawnPixels)) {
            // Drawn black it shows where its own colours match what lies under it.
            const std::uint32_t colour = object.GetColor();
            object.SetColor(colour & 0xFF000000u, true);
            black = DrawScene(game, level);
            object.SetColor(colour, true);
            frames.black = &black;
            std::tie(showing, drawnPixels) = count();
        }
        if (!FindShows(showing, drawnPixels))
            Report(m_findings.hiddenFinds, what + " at " + RectText(object.GetFrameRect()) + ": " +
                                               std::to_string(showing) + " of its " + std::to_string(drawnPixels) +
                                               " drawn pixels show as it is taken");
        return true;
    }

    // ---- Captions ----

    // The captions of the pictures the texture manager holds, by texture slot: mapped again when
    // another level runs or textures have come.
    void MapCaptionSlots(const GameScene& level) {
        ETextureManager& textures = GlobalTextureManager();
        if (&level == m_mappedLevel && textures.GetSlotCount() == m_mappedSlots)
            return;
        m_mappedLevel = &level;
        m_mappedSlots = textures.GetSlotCount();
        m_slotCaptions.clear();
        for (const auto& [key, captions] : m_captions) {
            std::string backslashed = key;
            std::ranges::replace(backslashed, '/', '\\');
            for (const std::string& name : {key, backslashed}) {
                const int slot = textures.FindTexture(WideFromUtf8(name));
                if (slot >= 0)
                    m_slotCaptions[slot] = &captions;
            }
        }
    }

    // Where a pixel of the object's picture lands on the screen.
    static std::pair<int, int> OnScreen(const EAniObject& object, int x, int y) {
        const platform::gfx::Rect drawn = object.GetFrameRect();
        const PointF scale = object.GetScale();
        return {drawn.left + static_cast<int>(static_cast<float>(x) * scale.x),
                drawn.top + static_cast<int>(static_cast<float>(y) * scale.y)};
    }

    // The pictures of the screen that show: its backdrop first, its animations, contact objects and
    // drawn items.
    std::vector<ScreenPicture> ScreenPictures(GameScene& level, const std::set<int>& shownItems) {
        const CGameScreen& screen = *level.GetCurrentScreen();
        std::vector<ScreenPicture> pictures;
        const auto consider = [&](int handle, std::u16string_view name) {
            if (EAniObject* object = level.GetAniObject(handle); Shown(object))
                pictures.push_back({Utf8FromWide(screen.id) + ", " + Utf8FromWide(name), object});
        };
        consider(screen.background, u"the background");
        for (const CGameAnimationObject& animation : screen.animations)
            consider(animation.object, animation.id);
        for (const std::unique_ptr<CContactObject>& contact : screen.contactObjects)
            consider(contact->object, contact->id);
        for (CScreenItem* item : ItemsOf(screen)) {
            if (shownItems.contains(item->object))
                consider(item->object, item->id);
        }
        return pictures;
    }

    // The captions the picture prints, where it lies on the screen unturned and unmirrored as a
    // whole picture.
    std::vector<Captioned> CaptionsOf(const ScreenPicture& picture) const {
        const EAniObject& object = *picture.object;
        if (object.GetRotation() != 0.0f || object.GetFlipX() || object.GetFlipY())
            return {};
        const int slot = object.GetFrameTexture(object.GetCurrentFrame());
        const auto captions = m_slotCaptions.find(slot);
        const platform::gfx::Rect drawn = object.GetFrameRect();
        const TextureRecord texture = GlobalTextureManager().GetTextureInfo(slot);
        const PointF scale = object.GetScale();
        // A picture off the screen shows nothing to be read; one drawn in part (a source rectangle
        // of its own) is left out.
        if (captions == m_slotCaptions.end() || !Overlap(drawn, {0, 0, kScreenWidth, kScreenHeight}) ||
            drawn.right - drawn.left != static_cast<int>(static_cast<float>(texture.imageWidth) * scale.x) ||
            drawn.bottom - drawn.top != static_cast<int>(static_cast<float>(texture.imageHeight) * scale.y))
            return {};
        std::vector<Captioned> captioned;
        for (const Caption& caption : *captions->second) {
            const auto [left, top] = OnScreen(object, caption.box.left, caption.box.top);
            const auto [right, bottom] = OnScreen(object, caption.box.right, caption.box.bottom);
            captioned.push_back({picture.name, picture.object, &caption, {left, top, right, bottom}});
        }
        return captioned;
    }

    // The pixels the interface draws over the screen: the panel with the heroine's portrait, the
    // back button of a sub-screen and the frame, drawn alone over black and over white. (The
    // gadget's ring follows the pointer as the cursor does.)
    std::vector<bool> InterfaceMask(EGame& game, GameScene& level) {
        platform::gfx::Renderer& renderer = *game.GetRenderWindow()->GetRenderer();
        const SpriteHolder holder = game.GetSprite();
        const auto drawInterface = [&] {
            level.InterfacePanelScene::Render(holder);
            if (level.GetCurrentScreen()->parentScreen)
                level.RenderBackButton(holder);
            level.RenderScreenFrame(holder);
        };
        renderer.Clear();
        drawInterface();
        const PixelBuffer overBlack = ReadBack();
        renderer.Clear();
        platform::gfx::SpriteDraw white;
        white.texture = m_white.get();
        white.scaleX = static_cast<float>(kScreenWidth);
        white.scaleY = static_cast<float>(kScreenHeight);
        renderer.DrawSprite(white);
        drawInterface();
        const PixelBuffer overWhite = ReadBack();
        std::vector<bool> mask(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x)
                mask[static_cast<std::size_t>(y) * kScreenWidth + x] =
                    overBlack.At(x, y) != 0xFF000000u || overWhite.At(x, y) != 0xFFFFFFFFu;
        }
        return mask;
    }

    // Whether each captioned picture shows at a point of the frame the scene draws: the frames
    // are drawn as they are first asked for.
    class PictureSight {
    public:
        PictureSight(SightWatch& watch, EGame& game, GameScene& level) : m_watch(watch), m_game(game), m_level(level) {}

        bool ShowsAt(EAniObject& object, int x, int y) {
            if (m_drawn.Empty())
                m_drawn = m_watch.DrawScene(m_game, m_level);
            Seen& seen = m_seen[&object];
            if (seen.hidden.Empty()) {
                object.SetVisible(false);
                seen.hidden = m_watch.DrawScene(m_game, m_level);
                object.SetVisible(true);
            }
            Frames frames{&m_drawn, &seen.hidden, nullptr};
            if (sightrules::ShowsAt(frames, x, y))
                return true;
            if (seen.black.Empty()) {
                const std::uint32_t colour = object.GetColor();
                object.SetColor(colour & 0xFF000000u, true);
                seen.black = m_watch.DrawScene(m_game, m_level);
                object.SetColor(colour, true);
            }
            frames.black = &seen.black;
            return sightrules::ShowsAt(frames, x, y);
        }

        // Whether any of the caption's letters shows: words under an opaque picture are not read.
        bool Shows(const Captioned& one) {
            return std::ranges::any_of(one.caption->letters, [&](const std::pair<int, int>& letter) {
                const auto [x, y] = OnScreen(*one.object, letter.first, letter.second);
                return ShowsAt(*one.object, x, y);
            });
        }

        // Whether the other picture shows anywhere in the caption's box.
        bool ShowsIn(const Captioned& one, EAniObject* other) {
            for (int y = one.box.top; y < one.box.bottom; ++y) {
                for (int x = one.box.left; x < one.box.right; ++x) {
                    if (ShowsAt(*other, x, y))
                        return true;
                }
            }
            return false;
        }

    private:
        struct Seen {
            PixelBuffer hidden;
            PixelBuffer black;
        };
        SightWatch& m_watch;
        EGame& m_game;
        GameScene& m_level;
        PixelBuffer m_drawn;
        std::map<const EAniObject*, Seen> m_seen;
    };

    // The pictures that lie, turned, where they lay on the pass before and are neither moved nor
    // faded: a caption is read among pictures at rest, not while one slides over it. All of them
    // are at rest, or the screen has had its time to settle.
    std::optional<std::set<const EAniObject*>> AtRest(const std::vector<ScreenPicture>& pictures) {
        std::map<const EAniObject*, Place> places;
        std::set<const EAniObject*> atRest;
        for (const ScreenPicture& picture : pictures) {
            const EAniObject& object = *picture.object;
            const platform::gfx::Rect rect = object.GetFrameRect();
            const Place place{rect.left, rect.top, rect.right, rect.bottom, object.GetRotation()};
            places.emplace(&object, place);
            const auto last = m_lastPlaces.find(&object);
            if (!object.IsMoving() && !object.IsFading() && last != m_lastPlaces.end() && last->second == place)
                atRest.insert(&object);
        }
        const bool settled = atRest.size() == places.size();
        m_lastPlaces = std::move(places);
        if (!settled && ++m_unsettledPasses < kSettlePasses)
            return std::nullopt;
        m_unsettledPasses = 0;
        return atRest;
    }

    // The captions are looked at whenever the screen takes clicks at rest looking otherwise than
    // before, or with a picture more on it.
    bool LookAtTheCaptions(EGame& game, GameScene& level, const std::string& look) {
        const std::set<int> shownItems = ShownItems(level);
        std::vector<ScreenPicture> pictures = ScreenPictures(level, shownItems);
        const auto last = m_captionLooks.find(look);
        const bool seen = last != m_captionLooks.end() && std::ranges::includes(last->second, shownItems);
        const std::optional<std::set<const EAniObject*>> atRest = AtRest(pictures);
        if (seen || !atRest)
            return false;
        m_captionLooks[look] = shownItems;
        std::erase_if(pictures, [&](const ScreenPicture& picture) { return !atRest->contains(picture.object); });
        MapCaptionSlots(level);
        std::vector<Captioned> captioned;
        for (const ScreenPicture& picture : pictures)
            std::ranges::move(CaptionsOf(picture), std::back_inserter(captioned));
        if (captioned.empty())
            return false;

        const std::vector<bool> mask = InterfaceMask(game, level);
        PictureSight sight(*this, game, level);
        const std::string where = "scene " + std::to_string(game.GetCurrentSceneId()) + ", ";
        const auto describe = [&](const Captioned& one) {
            return one.name + ": \"" + one.caption->label + "\" at " + RectText(one.box);
        };
        for (const Captioned& one : captioned) {
            m_findings.captionsSeen.insert(where + describe(one));
            for (const auto& [lx, ly] : one.caption->letters) {
                const auto [x, y] = OnScreen(*one.object, lx, ly);
                const bool outside = x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight;
                // A picture drawn over the panel keeps its words.
                if (outside ||
                    (mask[static_cast<std::size_t>(y) * kScreenWidth + x] && !sight.ShowsAt(*one.object, x, y))) {
                    Report(m_findings.hiddenCaptions, where + describe(one) + " has a letter " +
                                                          (outside ? "off the screen" : "under the interface") +
                                                          " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
                    break;
                }
            }
        }
        // Another picture over a caption, or under a clear one, mixes itself with the caption's
        // words: it shows in the caption's box. (The backdrop lies under every picture.)
        const EAniObject* backdrop = level.GetAniObject(level.GetCurrentScreen()->background);
        for (const Captioned& one : captioned) {
            for (const ScreenPicture& other : pictures) {
                if (other.object != one.object && other.object != backdrop &&
                    Overlap(other.object->GetFrameRect(), one.box) && sight.Shows(one) &&
                    sight.ShowsIn(one, other.object))
                    Report(m_findings.crossedCaptions, where + describe(one) + " lies with " + other.name);
            }
        }
        return true;
    }

    // Each fault once, however often it is seen.
    void Report(std::vector<std::string>& list, const std::string& what) {
        if (m_reported.insert(what).second)
            list.push_back(what);
    }

    GameHost& m_host;
    walk::Walker& m_walker;
    const std::map<std::string, std::vector<Caption>> m_captions;
    std::unique_ptr<platform::gfx::Texture> m_white;
    std::map<int, const std::vector<Caption>*> m_slotCaptions;
    const GameScene* m_mappedLevel = nullptr;
    int m_mappedSlots = -1;
    std::map<const EAniObject*, Place> m_lastPlaces;
    int m_unsettledPasses = 0;
    // The finds looked at, each with the screen's look; the screens' looks the captions were
    // looked at in, each with the items then shown.
    std::set<std::pair<int, std::string>> m_findLooks;
    std::map<std::string, std::set<int>> m_captionLooks;
    std::set<std::string> m_reported;
    Findings m_findings;
    std::string m_failure;
};

class DemoSightRulesRun : public ::testing::Test {
protected:
    // One play for every rule.
    static void SetUpTestSuite() {
        s_findings = std::make_unique<Findings>();
        GameHost host;
        ASSERT_TRUE(testsupport::PrepareDemoGame(host));
        ASSERT_TRUE(host.Start());
        {
            walk::Walker walker(host);
            SightWatch watch(host, walker);
            walker.afterPass = [&] { watch.AfterPass(); };
            const bool played = walk::PlayTheWholeGame(walker);
            *s_findings = watch.Result();
            if (!played)
                s_findings->walkFailure = walker.Failure().empty() ? "the walk stopped" : walker.Failure();
        }
        host.Shutdown();
    }
    static void TearDownTestSuite() { s_findings.reset(); }

    static std::unique_ptr<Findings> s_findings;
};

std::unique_ptr<Findings> DemoSightRulesRun::s_findings;

TEST(DemoSightRules, AFindShowsWithSixtyPercentOfItsDrawnPixels) {
    const struct {
        int showing;
        int drawn;
        bool shows;
    } cases[] = {
        {60, 100, true},
        {59, 100, false},
        {3, 5, true},
        // The bar's tenth cup above the fridge, and a picture that draws nothing.
        {214, 764, false},
        {0, 0, false},
        {1, 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindShows(c.showing, c.drawn), c.shows) << c.showing << " of " << c.drawn;
}

TEST(DemoSightRules, APictureShowsWhereHidingItOrDrawingItBlackChangesTheFrame) {
    // Two rows alike, so that a point off the frame's sides reads the other side of the other row.
    const auto frame = [](std::uint32_t left, std::uint32_t right) {
        PixelBuffer buffer;
        buffer.Resize(2, 2);
        for (int y = 0; y < 2; ++y) {
            buffer.At(0, y) = left;
            buffer.At(1, y) = right;
        }
        return buffer;
    };
    const PixelBuffer drawn = frame(0xFF204060u, 0xFF808080u);
    const PixelBuffer hidden = frame(0xFF204060u, 0xFF808081u);
    const PixelBuffer black = frame(0xFF000000u, 0xFF808081u);
    // Its own colours where they match what lies under it: only black tells.
    EXPECT_FALSE(ShowsAt({&drawn, &hidden, nullptr}, 0, 0));
    EXPECT_TRUE(ShowsAt({&drawn, &hidden, &black}, 0, 0));
    // A pixel's worth of difference is a difference.
    EXPECT_TRUE(ShowsAt({&drawn, &hidden, nullptr}, 1, 0));
    // Covered: neither changes the frame.
    EXPECT_FALSE(ShowsAt({&drawn, &drawn, &drawn}, 1, 0));
    // Off the frame nothing shows.
    EXPECT_FALSE(ShowsAt({&drawn, &hidden, &black}, -1, 1));
    EXPECT_FALSE(ShowsAt({&drawn, &hidden, &black}, 2, 0));
    EXPECT_FALSE(ShowsAt({&drawn, &hidden, &black}, 0, 2));
}

TEST_F(DemoSightRulesRun, EveryFindShowsMostOfItsPictureAsItIsTaken) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->walkFailure, "");
    // Every level's finds but the smithy's, which the story gives, and those the gadget shows.
    EXPECT_GE(s_findings->findsSeen.size(), 100u);
    for (const std::string& find : s_findings->hiddenFinds)
        ADD_FAILURE() << find;
}

TEST_F(DemoSightRulesRun, EveryCaptionLiesInsideThePlayArea) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->walkFailure, "");
    // The captions of every level's screens, in each state the walk leaves them in.
    EXPECT_GE(s_findings->captionsSeen.size(), 250u);
    for (const std::string& caption : s_findings->hiddenCaptions)
        ADD_FAILURE() << caption;
}

TEST_F(DemoSightRulesRun, NoCaptionLiesWithAnotherPicture) {
    ASSERT_NE(s_findings, nullptr);
    ASSERT_EQ(s_findings->walkFailure, "");
    for (const std::string& pair : s_findings->crossedCaptions)
        ADD_FAILURE() << pair;
}

} // namespace
} // namespace sightrules
