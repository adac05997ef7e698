#pragma once

#include "game/scene/GameScreen.h"
#include "game/scene/LevelModelTypes.h"
#include "game/scene/ScreenItem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;
class CLevelTitle;
class XmlDocument;

// The level-wide settings of "init_data".
struct LevelSettings {
    // Handed to the game object when above 0.
    int hints = 0;
    std::u16string eventsFile;
    std::u16string textsFile;
    // The item a completed collect screen gives, and two screens that give another.
    std::u16string resultItemId;
    std::u16string secondScreenId;
    std::u16string secondResultItemId;
    std::u16string thirdScreenId;
    std::u16string thirdResultItemId;
    // The find list is made from the current (or its parent collect) screen, not the level.
    bool collectMode = false;
    // The first screen set-up reverses the unticketed contact objects of the whole tree.
    bool backFilling = false;
    // 1 ("low"): how the final item of a group collection is taken.
    int finalItemTakeMode = 0;
};

struct FindListObject {
    std::u16string id;
    std::u16string name;
};

// The find list as the level file sets it up. Only the stages steer the list; the rest is kept.
struct FindListSetup {
    static constexpr std::u16string_view kRandomObject = u"random_object";

    int countByWidth = 0;
    int countByHeight = 0;
    std::vector<FindListObject> objects;
    std::vector<std::u16string> priorityItems;
    std::vector<std::vector<std::u16string>> stages;
    int currentStage = 0;
};

struct RecipeIngredient {
    static constexpr int kConsumed = 0;
    static constexpr int kKept = 1;

    std::u16string itemId;
    int mode = kConsumed;
};

// While the terms hold, the listed ingredients take the modes given here.
struct IngredientModeRule {
    EventList terms;
    std::vector<RecipeIngredient> ingredients;
};

// Two ingredients of a recipe combine into its result item.
struct BuiltUpItemRecipe {
    std::vector<RecipeIngredient> ingredients;
    EventList events;
    std::vector<IngredientModeRule> rules;
    // Only the first element is ever filled; it is on no screen.
    std::vector<std::unique_ptr<CScreenItem>> result;
    bool built = false;
};

// What a level file leaves for its scene: settings, find-list set-up, recipes and the screen
// tree (the first screen is the root).
struct LevelModel {
    LevelSettings settings;
    FindListSetup findList;
    std::vector<BuiltUpItemRecipe> recipes;
    std::vector<std::unique_ptr<CGameScreen>> screens;
};

// Reads data/scr_eng/<fileName> (pack, then a loose file) into document and gives its "level"
// root; null, with a warning, when the file is missing, does not parse or has no such root.
const TiXmlElement* LoadLevelFile(std::string_view fileName, XmlDocument& document);

// Reads the "level" root: "init_data" (loading the texts file at once and letting the title
// card read its part), "first_find_list_objects", "item_constructor" and "screens". Items with
// an id used more than once are reported. True when at least one screen was read (false with a
// warning otherwise); a level without staged priorities then gets one stage of seven
// "random_object". The dialogue panel, the task list, the comics and the change-screen arrow
// read their own parts of the same root.
bool ReadLevelModel(const TiXmlElement* root, LevelModelOwner* owner, LevelModel& model, CLevelTitle* title);

// One "in" element; false only without the element or the ingredient.
bool ParseIngredient(const TiXmlElement* element, RecipeIngredient* ingredient);
