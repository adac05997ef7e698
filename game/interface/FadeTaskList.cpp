/*
 * Announces new tasks as lines that sparkle, fade in, stay a while and fade out, stacked upwards
 * from a fixed anchor. AddTasks turns texts not announced before into entries, Update moves the
 * entries through their stages by the clock, and Render draws them from the newest at the bottom
 * to the oldest at the top. Init has to run first, since it creates the circle, plate and sparkle
 * strips the others use through handles. A start time of -1 means that the next Update which
 * reaches that step stamps it with its own time.
 */
#include "game/interface/FadeTaskList.h"

#include "engine/data/Strings.h"
#include "engine/scene/ParticleSystem2d.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

namespace {

// Sparkles along a line: x from the circle, one line high.
constexpr int kStripX = 25;
constexpr int kStripHeight = 25;
constexpr int kStripExtraWidth = 35;
constexpr int kStripEmissionMs = 500;

// Clamping comes first because callers pass values past the end of a fade, and converting an
// out-of-range float to a byte is undefined. The fraction is dropped, so 0.5 gives 127.
std::uint8_t AlphaOf(float u) {
    return static_cast<std::uint8_t>(std::clamp(u, 0.0f, 1.0f) * 255.0f);
}

} // namespace

CFadeTaskList::CFadeTaskList() = default;

CFadeTaskList::~CFadeTaskList() = default;

bool CFadeTaskList::Init() {
    // A missing font leaves the lines without text; the list works on.
    m_font.Load(u"myriadpro_cond_20_hge.fnt");
    m_circle = AddAniObject(u"interface1/dnevnik/tasker_circle.xml");
    m_plate = AddAniObject(u"interface1/panel_for_co.xml");
    for (int& strip : m_strips) {
        strip = AddParticleSystem(u"particles/hint_filled.xml");
        ParticleSystem2d* emitter = GetParticleSystem(strip);
        // A strip that could not be created is skipped here and in AddTasks, and Update then lets
        // its line fade in without waiting for it.
        if (!emitter)
            continue;
        emitter->SetPosition(0.0f, 0.0f);
        emitter->SetBlendMode(ParticleSystem2d::kBlendAdditive);
        emitter->SetColor(0xff777777u, true);
        emitter->SetRate(200);
        emitter->SetUniformScale(1.0f);
        emitter->SetAlphas(0, 255, 0);
        emitter->SetSpeedRange(2, 4);
        emitter->SetDuration(-1);
    }
    return true;
}

// Only the first list is used. Texts are compared exactly, so a reworded task counts as new. With
// A already announced, the list A, B, B adds a single B. Returns false when nothing was added, and
// the entries then stay as they were.
bool CFadeTaskList::AddTasks(const std::vector<std::u16string>* active, const std::vector<std::u16string>*) {
    if (!active || active->empty())
        return false;
    std::vector<std::u16string> fresh;
    for (const std::u16string& text : *active) {
        const bool seen = std::find(m_shownTexts.begin(), m_shownTexts.end(), text) != m_shownTexts.end() ||
                          std::find(fresh.begin(), fresh.end(), text) != fresh.end();
        if (!seen)
            fresh.push_back(text);
    }
    if (fresh.empty())
        return false;

    // Older lines move up by the new lines' height, sliding from where they are.
    const bool olderExist = !m_entries.empty();
    // Render stacks from the bottom, so adding two lines places the older ones two pitches higher
    // at once. An equal downward shift cancels that jump, and Update then shrinks it to zero.
    const float shift = static_cast<float>(fresh.size()) * kLinePitch;
    for (FadeTaskEntry& entry : m_entries) {
        entry.shiftAmount = shift;
        entry.currentShift = shift;
        if (entry.shiftRunning == -1) {
            entry.shiftRunning = 0;
            entry.shiftStart = -1;
        }
    }
    for (const std::u16string& text : fresh) {
        FadeTaskEntry entry;
        entry.lines.push_back(FadeTaskLine{text, m_font.GetTextWidth(text)});
        // Waits while older lines slide up.
        entry.stage = olderExist ? FadeTaskEntry::kWaiting : FadeTaskEntry::kFadingIn;
        // Negative because the stack grows upwards. Render adds this offset before drawing the
        // entry, so it must match the number of lines.
        entry.heightOffset = -kLinePitch * static_cast<float>(entry.lines.size());
        m_entries.push_back(std::move(entry));
    }

    // Every add sparkles the lines of the first ten entries, old and new.
    int totalLines = 0;
    for (const FadeTaskEntry& entry : m_entries)
        totalLines += static_cast<int>(entry.lines.size());
    // These are the resting places that Render reaches once sliding has ended. With three lines
    // the oldest sparkles three pitches above kAnchorY and the newest one pitch above it.
    const float top = kAnchorY - kLinePitch * static_cast<float>(totalLines);
    int linesBefore = 0;
    for (std::size_t i = 0; i < m_entries.size() && i < kStripCount; ++i) {
        const FadeTaskEntry& entry = m_entries[i];
        for (std::size_t m = 0; m < entry.lines.size(); ++m) {
            const int idx = linesBefore + static_cast<int>(m);
            ParticleSystem2d* strip =
                idx < kStripCount ? GetParticleSystem(m_strips[static_cast<std::size_t>(idx)]) : nullptr;
            if (!strip)
                continue;
            const int y = static_cast<int>(top + kLinePitch * static_cast<float>(idx));
            const int width = static_cast<int>(entry.lines[m].width);
            // An entry's first line also covers the circle to the left of its text: a 200 wide
            // text gets a strip 235 wide from x 25. Further lines start at the text itself.
            ParticleRect area = m == 0 ? ParticleRect{kStripX, y, width + kStripExtraWidth, kStripHeight}
                                       : ParticleRect{static_cast<int>(kAnchorX), y, width, kStripHeight};
            strip->SetSpawnRect(area);
            strip->Start(kStripEmissionMs);
        }
        linesBefore += static_cast<int>(entry.lines.size());
    }

    m_running = true;
    // Remembered apart from m_entries, so a task is not announced again after its line has faded
    // and the list has been emptied.
    m_shownTexts.insert(m_shownTexts.end(), fresh.begin(), fresh.end());
    return true;
}

void CFadeTaskList::Update(std::uint32_t now) {
    // The strips live at twice the game's pace: their 500 ms of sparkle pass in 250 ms.
    for (const int strip : m_strips)
        UpdateObject(now * 2u, strip);
    if (!m_running || m_entries.empty())
        return;

    const int t = static_cast<int>(now);
    bool shiftRan = false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        FadeTaskEntry& entry = m_entries[i];
        if (entry.stage == FadeTaskEntry::kFadingIn) {
            // A new line shows only once its sparkle has run.
            const ParticleSystem2d* strip = i < kStripCount ? GetParticleSystem(m_strips[i]) : nullptr;
            if (strip && strip->IsRunning())
                continue;
            // Stamped only after the sparkle has finished, so the fade starts from zero rather
            // than partway through.
            if (entry.stageStart == -1)
                entry.stageStart = t;
            const float u = static_cast<float>(t - entry.stageStart) / static_cast<float>(kFadeMs);
            // A line that is still sliding stays in this stage at full alpha, and its time as a
            // shown line begins only after the slide has ended.
            if (u > 1.0f && entry.shiftRunning == -1) {
                entry.stageStart = -1;
                entry.stage = FadeTaskEntry::kShown;
            }
            entry.textAlpha = entry.circleAlpha = AlphaOf(u);
            entry.currentShift = 0.0f;
        } else if (entry.stage == FadeTaskEntry::kShown) {
            if (entry.stageStart == -1)
                entry.stageStart = t;
            if (t - entry.stageStart > kShownMs) {
                entry.stage = FadeTaskEntry::kFadingOut;
                entry.stageStart = -1;
            }
            entry.circleAlpha = 255;
        } else if (entry.stage == FadeTaskEntry::kFadingOut) {
            if (entry.stageStart == -1)
                entry.stageStart = t;
            float u = static_cast<float>(t - entry.stageStart) / static_cast<float>(kFadeMs);
            if (u > 1.0f) {
                entry.stageStart = -1;
                entry.stage = FadeTaskEntry::kGone;
                u = 1.0f;
                // The newest line gone empties the list.
                if (i + 1 == m_entries.size()) {
                    // Entries are removed only here, all together. The return is needed because
                    // clearing destroys the entry this loop is still referring to.
                    m_entries.clear();
                    return;
                }
            }
            entry.textAlpha = entry.circleAlpha = AlphaOf(1.0f - u);
        }

        if (entry.shiftRunning == 0) {
            if (entry.shiftStart == -1)
                entry.shiftStart = t;
            const float u = static_cast<float>(t - entry.shiftStart) / static_cast<float>(kFadeMs);
            // The shift falls linearly: halfway through, a line that had to rise two pitches is
            // still one pitch below its resting place.
            entry.currentShift = (1.0f - u) * entry.shiftAmount;
            if (u > 1.0f) {
                // Here u is past 1, so the formula has gone negative and would lift the line above
                // its place for a frame.
                entry.currentShift = 0.0f;
                entry.shiftRunning = -1;
                entry.shiftStart = -1;
                // The ten seconds start again once the line has settled.
                if (entry.stage == FadeTaskEntry::kShown)
                    entry.stageStart = -1;
            }
            // Also set in the frame that ends a slide, so waiting lines start to fade in on a
            // later Update, when no slide has run.
            shiftRan = true;
        }
    }
    if (shiftRan)
        return;
    for (FadeTaskEntry& entry : m_entries) {
        if (entry.stage == FadeTaskEntry::kWaiting) {
            entry.stage = FadeTaskEntry::kFadingIn;
            entry.stageStart = -1;
        }
    }
}

void CFadeTaskList::Render(const SpriteHolder& holder) {
    float y = kAnchorY;
    int lineIndex = 0;
    EAniObject* circle = GetAniObject(m_circle);
    // The decrement sits inside the test because k is unsigned: the loop handles index 0 and then
    // stops, and an empty list is not entered.
    for (std::size_t k = m_entries.size(); k-- > 0;) {
        const FadeTaskEntry& entry = m_entries[k];
        // Added before the test for gone entries, so a faded line keeps its gap and the older
        // lines above it do not drop.
        y += entry.heightOffset;
        if (entry.stage == FadeTaskEntry::kGone)
            continue;
        const PointF p{kAnchorX, y + entry.currentShift};
        if (circle) {
            // One circle object serves all entries, so its alpha and position must be set again
            // before each draw.
            circle->SetAlpha(entry.circleAlpha);
            circle->SetPosition(p.x - 35.0f, p.y - 5.0f);
            circle->Draw(holder);
        }
        for (std::size_t m = 0; m < entry.lines.size(); ++m) {
            const PointF q{p.x, p.y + kLinePitch * static_cast<float>(m)};
            DrawPlate(holder, q, entry.lines[m].width, entry.textAlpha);
            m_font.SetColor(0xffffffffu, false);
            m_font.SetAlpha(entry.textAlpha);
            m_font.DrawTextAt(holder, entry.lines[m].text, q.x - 1.0f, q.y - 1.0f, 0);
            const std::size_t strip = static_cast<std::size_t>(lineIndex) + m;
            if (k < kStripCount && strip < kStripCount)
                DrawObject(holder, m_strips[strip]);
        }
        lineIndex += static_cast<int>(entry.lines.size());
    }
}

// Draws the background in three pieces from one object: animation 1 on the left, animation 0
// stretched to the text width, animation 2 on the right. r.x moves along to where the next piece
// begins.
void CFadeTaskList::DrawPlate(const SpriteHolder& holder, PointF q, float width, std::uint8_t alpha) {
    EAniObject* plate = GetAniObject(m_plate);
    if (!plate)
        return;
    plate->SetAlpha(alpha);
    plate->SetUniformScale(1.0f);
    PointF r{q.x - 17.0f, q.y - 3.0f};
    plate->PlayAnimation(1, -1);
    plate->SetPositionVector(r);
    plate->Draw(holder);
    r.x += plate->GetFrameSize().x;

    plate->PlayAnimation(0, -1);
    const float middleWidth = plate->GetFrameSize().x;
    // A middle frame 20 wide under a text 100 wide is scaled by 5. The test avoids dividing by
    // zero when the frame has no width.
    if (middleWidth > 0.0f)
        plate->SetScale(width / middleWidth, 1.0f);
    plate->SetPositionVector(r);
    plate->Draw(holder);
    r.x += width;

    plate->PlayAnimation(2, -1);
    // Undoes the stretch of the middle piece, which would otherwise widen the right end too.
    plate->SetUniformScale(1.0f);
    plate->SetPositionVector(r);
    plate->Draw(holder);
}

// The position of the press does not matter to the lines: a press anywhere starts the fade of
// those fully shown. Lines in other stages respond only to kDismissAllKeys.
int CFadeTaskList::OnLButtonDown(int x, int y, int keys) {
    for (FadeTaskEntry& entry : m_entries) {
        if (entry.stage == FadeTaskEntry::kShown || keys == kDismissAllKeys) {
            entry.stage = FadeTaskEntry::kFadingOut;
            entry.stageStart = -1;
        }
    }
    return EAbstractScene::OnLButtonDown(x, y, keys);
}

// Saves just the announced texts, not the lines on screen or their timing.
bool CFadeTaskList::SaveState(TiXmlElement* parent) const {
    if (!parent)
        return false;
    auto data = std::make_unique<TiXmlElement>("task_list_data");
    for (const std::u16string& text : m_shownTexts) {
        auto task = std::make_unique<TiXmlElement>("task");
        task->SetAttribute("name", Utf8FromWide(text).c_str());
        // LinkEndChild takes ownership of the node, hence the release.
        data->LinkEndChild(task.release());
    }
    parent->LinkEndChild(data.release());
    return true;
}

bool CFadeTaskList::LoadState(const TiXmlElement* parent) {
    const TiXmlElement* data = parent ? parent->FirstChildElement("task_list_data") : nullptr;
    if (!data)
        return false;
    // The saved texts replace the current ones, so tasks announced before the save stay quiet
    // after loading. Without saved data the function has already returned and the current texts
    // remain.
    m_shownTexts.clear();
    for (const TiXmlElement* task = data->FirstChildElement("task"); task; task = task->NextSiblingElement("task")) {
        if (const char* name = task->Attribute("name"))
            m_shownTexts.push_back(WideFromUtf8(name));
    }
    return true;
}
