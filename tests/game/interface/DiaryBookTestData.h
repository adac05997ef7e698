#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace diarytest {

// Book files for the diary tests. Texts are written as ids the text table lacks, so each stands
// for itself.

constexpr std::string_view kBookFonts =
    R"(font="dnevnik_text.xml" font_title="dnevnik_title.xml" font_title_bold="dnevnik_title_bold.xml")";

// One page of every kind of text: a centred title under a bold title, a text of two lines wrapped
// to 150 pixels (two words a line in the main font), a plain line, a text with a negative width,
// and two paragraphs (the second bold, moved right). Two pictures, the second waiting for an event.
constexpr std::string_view kLayoutPage = R"(<page>
  <pictures>
    <picture filename="interface1/dnevnik/pictures/bookmark_00.xml"/>
    <picture filename="interface1/dnevnik/pictures/bookmark_02b.xml">
      <event_list><event name="recept_2half_take" value="1"/></event_list>
    </picture>
  </pictures>
  <texts>
    <text title_bold="Bold" title="Title one&#10;Title two" align_to_center_x="200" pos_x="100" pos_y="112" offset_y="44"/>
    <text text="aaaa bbbb cccc&#10;dddd eeee ffff" width="150" pos_x="100" pos_y="190" offset_y="24">
      <event_list><event name="open_bookmarks_state" value="1"/></event_list>
    </text>
    <text text="plain line" pos_x="100" pos_y="470"/>
    <text text="dropped" width="-5"/>
    <text pos_x="100" pos_y="300" offset_y="24">
      <add_text>
        <text text="gggg hhhh iiii" width="150"/>
        <text text="jjjj kkkk&#10;llll" font_bold="" pos_x="150"/>
      </add_text>
    </text>
  </texts>
</page>)";

// A page with one picture and two texts, the second waiting for "open_bookmarks_state".
inline std::string SimplePage(int index) {
    char picture[64];
    std::snprintf(picture, sizeof(picture), "interface1/dnevnik/pictures/bookmark_%02d.xml", index % 20);
    const int x = index % 2 == 0 ? 100 : 544;
    return std::string("<page><pictures><picture filename=\"") + picture + "\"/></pictures><texts><text text=\"page " +
           std::to_string(index) + "\" pos_x=\"" + std::to_string(x) + "\" pos_y=\"120\"/><text text=\"later " +
           std::to_string(index) + "\" pos_x=\"" + std::to_string(x) +
           "\" pos_y=\"160\"><event_list><event name=\"open_bookmarks_state\" value=\"1\"/></event_list></text>"
           "</texts></page>";
}

inline std::string SimplePages(int count) {
    std::string pages;
    for (int i = 0; i < count; ++i)
        pages += SimplePage(i);
    return pages;
}

// A whole "dnevnik_data.xml" with the two sections' pages.
inline std::string BookFile(std::string_view history, std::string_view bookmarks) {
    return "<dnevnik_data><history_data " + std::string(kBookFonts) + ">" + std::string(history) +
           "</history_data><bookmarks_data " + std::string(kBookFonts) + ">" + std::string(bookmarks) +
           "</bookmarks_data></dnevnik_data>";
}

} // namespace diarytest
