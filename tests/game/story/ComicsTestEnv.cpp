/*
 * Builds the comics player the tests drive and records what it reports. An Open call puts a pack
 * in place, Load or LoadText then creates a fresh player, and Run or RunUntil passes it the time.
 * The player writes start and end lines to its log while its two recorders collect event codes.
 * Each Take hands over what has gathered and leaves the store empty.
 */
#include "tests/game/story/ComicsTestEnv.h"

#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"

namespace storytest {

void EventRecorder::Listen(event_system::CEventPublisher& publisher) {
    for (int code = 0; code <= 4; ++code)
        publisher.Subscribe(code, this);
}

bool EventRecorder::OnEvent(void*, event_system::CEvent* event) {
    codes.push_back(event->m_type);
    return false;
}

std::vector<int> EventRecorder::Take() {
    std::vector<int> taken;
    taken.swap(codes);
    return taken;
}

TestComics::TestComics() {
    events.Listen(*this);
    player.Listen(GetComics2());
}

void TestComics::OnComicsStart(std::u16string id) {
    log.push_back("start " + Utf8FromWide(id));
}

void TestComics::OnComicsEnd() {
    log.push_back("end");
}

std::vector<std::string> TestComics::Take() {
    std::vector<std::string> lines;
    lines.swap(log);
    return lines;
}

void ComicsTest::TearDown() {
    m_comics.reset();
    StoryTest::TearDown();
}

void ComicsTest::OpenComicsPack() {
    OpenComicsPackWith({});
}

void ComicsTest::OpenComicsPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                                    const std::vector<std::u16string>& removed) {
    // The sparkle's file belongs to another set: a fixed one keeps these tests apart from it.
    std::vector<std::pair<std::u16string, std::string>> entries{{kSparkleEntry, kSparkleFixture}};
    // A sparkle given by the caller takes the fixture's place, so the fixture is not added beside
    // it.
    for (const auto& entry : replaced) {
        if (entry.first == kSparkleEntry)
            entries.clear();
    }
    entries.insert(entries.end(), replaced.begin(), replaced.end());
    OpenDemoPackWith(entries, removed);
    ETextTable::Instance().Load(u"rus", u"level00_mm_texts.xml");
}

TestComics& ComicsTest::Load(std::u16string_view levelEntry) {
    // The earlier player is destroyed here, so references to it from Load or Comics() end.
    m_comics = std::make_unique<TestComics>();
    XmlDocument level;
    EXPECT_EQ(level.LoadFromPack(levelEntry), XmlDocument::Result::Ok);
    EXPECT_TRUE(m_comics->ParseComicsData(level.Document().RootElement()));
    EXPECT_TRUE(m_comics->LoadComicsResources());
    return *m_comics;
}

TestComics& ComicsTest::LoadText(std::string_view xml) {
    m_comics = std::make_unique<TestComics>();
    EXPECT_TRUE(m_comics->ParseComicsData(Parse(xml)));
    EXPECT_TRUE(m_comics->LoadComicsResources());
    return *m_comics;
}

std::uint32_t ComicsTest::Run(std::uint32_t from, std::uint32_t to, std::uint32_t step) {
    std::uint32_t t = from;
    for (; t <= to; t += step)
        m_comics->UpdateComics(t);
    // The loop leaves t one step past the last update, so the step is taken back: 0 to 50 by 20
    // updates at 0, 20 and 40 and returns 40.
    return t - step;
}

std::uint32_t ComicsTest::RunUntil(std::uint32_t from, std::uint32_t limit, const std::function<bool()>& done,
                                   std::uint32_t step) {
    for (std::uint32_t t = from; t <= limit; t += step) {
        m_comics->UpdateComics(t);
        if (done())
            return t;
    }
    // The condition never held. The result alone does not tell this from a condition first met at
    // limit itself.
    return limit;
}

platform::gfx::PixelBuffer ComicsTest::ComicsFrame() {
    return Frame([&](const SpriteHolder& holder) { m_comics->DrawComics(holder); });
}

} // namespace storytest
