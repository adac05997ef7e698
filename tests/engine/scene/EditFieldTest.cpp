// The one-line text input.
#include "engine/scene/EditField.h"
#include "engine/data/Strings.h"
#include "tests/engine/scene/FontTestGlyphs.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <optional>

namespace {

using fonttest::kBlack;
using fonttest::kGreen;
using fonttest::kRed;
using fonttest::kWhite;

// Records the values of the edit events a field publishes, and who sent them.
class EditRecorder : public event_system::IEventListener {
public:
    // Subscribes itself on construction and never unsubscribes, so it records only what is
    // published from then on, and the field must not publish after the recorder is gone.
    explicit EditRecorder(CEditField& field) : m_field(field) { field.Subscribe(CEditFieldEvent::kType, this); }

    bool OnEvent(void* sender, event_system::CEvent* event) override {
        // The sender arrives as an untyped pointer, so it is compared with the address of the
        // field's publisher base; that can differ from the address of the whole field.
        if (sender != static_cast<event_system::CEventPublisher*>(&m_field))
            ++wrongSender;
        // An event of another class is left out of the values but would still count as a wrong
        // sender.
        if (auto* edit = dynamic_cast<CEditFieldEvent*>(event))
            values.push_back(edit->m_value);
        return true;
    }

    std::vector<int> values;
    int wrongSender = 0;

private:
    CEditField& m_field;
};

class EditFieldTest : public fonttest::FontEnvTest {
protected:
    // Builds a field description at 400, 300 over a 200 by 16 background; the drawing test's pixel
    // positions follow from these numbers.
    void SetUp() override {
        FontEnvTest::SetUp();
        AddImage(u"data\\tex\\edit_bg.png", scenetest::SolidImage(200, 16, 0xFF404040u));
        AddText(u"data\\anim\\edit.xml",
                "<animation_set position_x=\"400\" position_y=\"300\">"
                "<animation><frame>edit_bg.png</frame></animation>"
                "<edit_field_params font=\"set.fnt\" max_symbols=\"8\" max_width=\"100\" focus_now=\"true\">"
                "<focus_rect offset_x=\"10\" offset_y=\"2\" width=\"200\" height=\"16\"/>"
                "</edit_field_params></animation_set>");
        OpenPack();
        // Made before a test loads any field, because the fonts the fields name are expected to
        // come from this cache.
        m_cache = std::make_unique<EFontCache>();
    }

    void TearDown() override {
        // Goes before the base class takes down the environment, the reverse of SetUp.
        m_cache.reset();
        FontEnvTest::TearDown();
    }

    // A field given the parameters of an "edit_field_params" element with these attributes.
    std::unique_ptr<CEditField> FieldWith(const std::string& attributes) {
        TiXmlDocument document;
        document.Parse(("<animation_set><edit_field_params " + attributes + "/></animation_set>").c_str());
        auto field = std::make_unique<CEditField>();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The parsed document dies on return, so only the field outlives this
        // call.
        EXPECT_TRUE(field->LoadParams(document.RootElement()));
        return field;
    }

    std::unique_ptr<EFontCache> m_cache;
};

TEST_F(EditFieldTest, Typing) {
    constexpr int kKey = 0x10000000; // marks a key press in the input lists below
    constexpr int kBs = kKey | CEditField::kKeyBackspace;
    constexpr int kEnter = kKey | CEditField::kKeyEnter;
    struct TypingCase {
        const char* name;
        std::string params;
        std::optional<std::u16string> preset; // SetText with replace on type
        std::vector<int> inputs;
        std::u16string text;
        // The code of each accepted character, or 8 for a backspace that removed something.
        // Refused input adds nothing, and neither does the clearing done by replace on type before
        // a refused character.
        std::vector<int> events;
        bool focus;
    };
    const std::string font = "font=\"set.fnt\" focus_now=\"true\" ";
    // Each case runs its inputs in order on one field. In "enter gives up the focus", A goes in
    // (65), enter drops the focus, the backspace is then ignored, B still goes in (66) and the
    // second enter changes nothing, leaving "AB".
    const TypingCase cases[] = {
        {"no maximum width accepts nothing", font, {}, {'A', 'B'}, u"", {}, true},
        {"no font accepts nothing", "max_width=\"100\" focus_now=\"true\"", {}, {'A', kBs}, u"", {}, true},
        // A A A is 24 wide: another A (32) and B (exactly 30) are refused, a blank (28) is not.
        {"maximum width",
         font + "max_width=\"30\"",
         {},
         {'A', 'A', 'A', 'A', 'B', ' '},
         u"AAA ",
         {65, 65, 65, 32},
         true},
        {"control characters and non-units refused",
         font + "max_width=\"100\"",
         {},
         {31, 9, 13, 0, -1, 0x10000, 0x430, 'Z'},
         u"\u0430Z",
         {0x430, 'Z'},
         true},
        {"maximum symbols",
         font + "max_symbols=\"3\" max_width=\"1000\"",
         {},
         {'A', 'B', 'A', 'B'},
         u"ABA",
         {65, 66, 65},
         true},
        {"full field refuses even with replace on type",
         font + "max_symbols=\"8\" max_width=\"1000\"",
         u"AAAAAAAA",
         {'B'},
         u"AAAAAAAA",
         {},
         true},
        {"replace on type", font + "max_width=\"100\"", u"BB", {'A', 'A'}, u"AA", {65, 65}, true},
        {"replace on type then backspace", font + "max_width=\"100\"", u"BBB", {kBs, kBs}, u"", {8}, true},
        {"replace on type clears before a refused character", font + "max_width=\"5\"", u"BB", {'A'}, u"", {}, true},
        {"backspace removes the last character",
         font + "max_width=\"100\"",
         {},
         {'A', 'B', kBs, kBs, kBs},
         u"",
         {65, 66, 8, 8},
         true},
        {"keys need the focus, characters do not",
         "font=\"set.fnt\" max_width=\"100\"",
         u"A",
         {kBs, 'B', kBs},
         u"B",
         {66},
         false},
        {"enter gives up the focus",
         font + "max_width=\"100\"",
         {},
         {'A', kEnter, kBs, 'B', kEnter},
         u"AB",
         {65, 66},
         false},
        {"other keys change nothing", font + "max_width=\"100\"", {}, {'A', kKey | 37, kKey | 46}, u"A", {65}, true},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = FieldWith(c.params);
        // Subscribed before the preset, so an event published by SetText would show up in the
        // values; the expected lists hold none.
        EditRecorder recorder(*field);
        if (c.preset)
            field->SetText(*c.preset, true);
        for (int input : c.inputs) {
            // -1 has every bit set, the key mark included, so it is tested first and goes to
            // OnChar as a character to refuse.
            if (input != -1 && (input & kKey))
                field->OnKeyDown(input & ~kKey, 0);
            else
                field->OnChar(input, 0);
        }
        EXPECT_EQ(field->GetText(), c.text) << Utf8FromWide(field->GetText());
        EXPECT_EQ(recorder.values, c.events);
        EXPECT_EQ(recorder.wrongSender, 0);
        EXPECT_EQ(field->HasFocus(), c.focus);
    }
}

TEST_F(EditFieldTest, LoadsItsDescription) {
    CEditField field;
    ASSERT_TRUE(field.Load(u"edit.xml"));
    EXPECT_EQ(field.GetType(), EAbstractObject::kTypeInput);
    // The same font object as the cache hands out, not a copy of it.
    EXPECT_EQ(field.GetFont(), m_cache->GetFont(u"set.fnt"));
    EXPECT_EQ(field.GetMaxSymbols(), 8);
    EXPECT_EQ(field.GetMaxWidth(), 100);
    EXPECT_TRUE(field.HasFocus());
    EXPECT_EQ(field.GetFocusRect().offsetX, 10);
    EXPECT_EQ(field.GetFocusRect().height, 16);
    // An empty text is minus half the caret wide (the caret is 2).
    EXPECT_EQ(field.GetTextWidth(), -1.0f);

    // With no attributes both limits are -1. For the width that means nothing can be typed, as the
    // first typing case shows.
    auto bare = FieldWith("");
    EXPECT_EQ(bare->GetFont(), nullptr);
    EXPECT_EQ(bare->GetMaxSymbols(), -1);
    EXPECT_EQ(bare->GetMaxWidth(), -1);
    EXPECT_FALSE(bare->HasFocus());
    // The right root name is not enough: without an edit_field_params child the load is refused,
    // as is a null element.
    TiXmlElement other("animation_set");
    EXPECT_FALSE(CEditField().LoadParams(&other));
    EXPECT_FALSE(CEditField().LoadParams(nullptr));
    EXPECT_FALSE(CEditField().SetFocusRect(nullptr));

    // A font the registry cannot load leaves the field without one.
    EXPECT_EQ(FieldWith("font=\"none.fnt\" max_width=\"10\"")->GetFont(), nullptr);
}

// A is 8 wide, B 6 and the Cyrillic letter 10, so the steps give 8 + 6 = 14, then 8, then the
// empty value of -1, then 2 * 10 = 20. The width has to follow typing, backspace and SetText
// alike.
TEST_F(EditFieldTest, TextWidthFollowsTheText) {
    auto field = FieldWith("font=\"set.fnt\" max_width=\"100\" focus_now=\"true\"");
    field->OnChar('A', 0);
    field->OnChar('B', 0);
    EXPECT_EQ(field->GetTextWidth(), 14.0f);
    field->OnKeyDown(CEditField::kKeyBackspace, 0);
    EXPECT_EQ(field->GetTextWidth(), 8.0f);
    field->OnKeyDown(CEditField::kKeyBackspace, 0);
    EXPECT_EQ(field->GetTextWidth(), -1.0f);
    field->SetText(u"\u0430\u0430", false);
    EXPECT_EQ(field->GetTextWidth(), 20.0f);
    EXPECT_EQ(field->GetText(), u"\u0430\u0430");
}

TEST_F(EditFieldTest, PressInsideTheFocusRectangleTakesTheFocus) {
    auto field = FieldWith("");
    field->SetPosition(400.0f, 300.0f);
    // From position 400, 300 this takes x from 410 to 449 and y from 302 to 315: the left and top
    // edges count, the right and bottom ones do not. The press at 455 would hit if the width were
    // measured from the offset (410 + 50 = 460).
    const CEditField::FocusRect rect{10, 2, 50, 16};
    ASSERT_TRUE(field->SetFocusRect(&rect));
    struct PressCase {
        int x;
        int y;
        bool takes;
    };
    // Width and height are the right and bottom edges measured from the position.
    const PressCase presses[] = {
        {409, 305, false}, {410, 302, true},  {449, 315, true},  {450, 305, false},
        {420, 301, false}, {420, 316, false}, {455, 305, false},
    };
    for (const PressCase& p : presses) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // Cleared before each press, because a press outside keeps the focus and an earlier hit
        // would carry over.
        field->SetFocus(false);
        // The return value is -1 whether or not the press takes the focus.
        EXPECT_EQ(field->OnLButtonDown(p.x, p.y, 0), -1);
        EXPECT_EQ(field->HasFocus(), p.takes);
    }
    // A press outside keeps the focus.
    field->SetFocus(true);
    field->OnLButtonDown(0, 0, 0);
    EXPECT_TRUE(field->HasFocus());
}

TEST_F(EditFieldTest, CaretBlinks) {
    auto field = FieldWith("font=\"set.fnt\" max_width=\"100\"");
    field->Update(1000);
    EXPECT_FALSE(field->IsCaretVisible());
    field->SetFocus(true);
    struct BlinkCase {
        std::uint32_t now;
        bool visible;
        bool typeFirst;
    };
    // The caret shows at the first update with the focus and flips every 400: on at 5000, off at
    // 5400, on at 5800. Without typing it would be off from 6200; the character typed before the
    // update at 6300 keeps it on until 6700.
    const BlinkCase steps[] = {
        {5000, true, false},  {5399, true, false},  {5400, false, false},
        {5799, false, false}, {5800, true, false},  {6300, true, true}, // typing restarts the blink
        {6699, true, false},  {6700, false, false},
    };
    for (const BlinkCase& s : steps) {
        SCOPED_TRACE(s.now);
        // OnChar is given no time, so the restarted blink is counted from the update that follows.
        if (s.typeFirst)
            field->OnChar('A', 0);
        field->Update(s.now);
        EXPECT_EQ(field->IsCaretVisible(), s.visible);
    }
    // Without the focus the caret keeps its state.
    field->SetFocus(false);
    // 400 after the last flip, when a field with the focus would show the caret again.
    field->Update(7100);
    EXPECT_FALSE(field->IsCaretVisible());
}

TEST_F(EditFieldTest, DrawsCentredTextAndCaret) {
    CEditField field;
    ASSERT_TRUE(field.Load(u"edit.xml"));
    field.OnChar('A', 0);
    field.OnChar('B', 0);
    // The description asks for the focus at once, so this first update shows the caret and starts
    // its 400 span.
    field.Update(1000);
    ASSERT_TRUE(field.IsCaretVisible());
    // Text 14 wide centred in the 200 wide field: x = 400 + 100 - 7; the caret follows it.
    auto frame = Render([&](const SpriteHolder& holder) { field.Draw(holder); }, Holder());
    testsupport::ExpectMatchesGolden(frame, "font_edit_field");
    // Background up to 492, A from 493 for 8 pixels, B from 501 for 6, the caret at 507 and 508,
    // and background again from 509.
    EXPECT_EQ(frame.At(492, 301), 0xFF404040u);
    EXPECT_EQ(frame.At(493, 301), kRed);
    EXPECT_EQ(frame.At(501, 301), kGreen);
    EXPECT_EQ(frame.At(507, 301), kWhite);
    EXPECT_EQ(frame.At(509, 301), 0xFF404040u);

    // The field's colour reaches the font; a hidden caret is not drawn.
    field.SetColor(0xFF00FF00u, true);
    // 400 after the first update, so the caret is now off.
    field.Update(1400);
    frame = Render([&](const SpriteHolder& holder) { field.Draw(holder); }, Holder());
    // Colours multiply channel by channel: red under green turns black, green stays as it is, and
    // the grey background keeps only its green part, 0x40. That background now shows at 507, where
    // the caret was.
    EXPECT_EQ(frame.At(493, 301), kBlack);
    EXPECT_EQ(frame.At(501, 301), kGreen);
    EXPECT_EQ(frame.At(507, 301), 0xFF004000u);
    EXPECT_EQ(field.GetFont()->GetColor(), 0xFF00FF00u);
}

} // namespace
