#pragma once

// The files every menu screen reads its captions from.
namespace menufiles {

inline constexpr const char16_t* kParamsFile = u"mainmenu_init_params.xml";
inline constexpr const char16_t* kParamsFormat = u"data/scr_eng/%s";
inline constexpr const char16_t* kTextsFile = u"mainmenu_texts.xml";
inline constexpr const char16_t* kLanguage = u"rus";

} // namespace menufiles
