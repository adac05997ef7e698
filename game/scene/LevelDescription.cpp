/*
 * Turns a level file into a LevelModel, taking settings, find list, recipes and screens each from
 * its own child of the "level" root. LoadLevelFile comes first and leaves the tree in the caller's
 * document, which must outlive the root it returns. ReadLevelModel then walks the sections,
 * handing the same owner to recipe results and screens. An absent section leaves its defaults in
 * place; only a missing root or a level without a screen fails the read.
 */
#include "game/scene/LevelDescription.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "game/scene/LevelTitle.h"
#include "game/scene/LevelXml.h"

#include <tinyxml.h>

#include <map>
#include <utility>

using levelxml::Ansi;
using levelxml::Is;
using levelxml::Utf8;

namespace {

// Without an "init_data" element the settings keep their defaults, no texts are loaded and the
// title is not touched.
void ReadInitData(const TiXmlElement* init, LevelSettings& settings, CLevelTitle* title) {
    if (!init)
        return;
    settings.hints = XmlAttributeInt(init, "hints", 0);
    settings.eventsFile = Utf8(init, "events");
    // Tested first so that a level without the attribute does not ask the text table to load an
    // empty name.
    if (init->Attribute("texts")) {
        settings.textsFile = Utf8(init, "texts");
        ETextTable::Instance().Load(u"rus", settings.textsFile);
    }
    settings.resultItemId = Utf8(init, "mode_items_result_id");
    settings.secondScreenId = Utf8(init, "second_scene_id_for_result_id");
    settings.secondResultItemId = Utf8(init, "second_mode_items_result_id");
    settings.thirdScreenId = Utf8(init, "sceneid3_for_items_collect");
    settings.thirdResultItemId = Utf8(init, "sceneid3_result_items_id");
    settings.collectMode = Is(init, "objects_collect_mode", "only_current_screen");
    settings.backFilling = Is(init, "back_filling_contact_objects", "true");
    // Any value other than "low", a missing one included, gives 0.
    settings.finalItemTakeMode = Is(init, "take_mode_for_collect_all_final_item", "low") ? 1 : 0;
    // The title is optional: with null the settings are read all the same.
    if (title) {
        title->Read(init);
        title->Reset();
    }
}

// Appends in file order and keeps repeats. An item without an "id" attribute is skipped, not
// stored as an empty id.
void ReadItemIds(const TiXmlElement* list, std::vector<std::u16string>& ids) {
    for (const TiXmlElement* item = list->FirstChildElement("item"); item; item = item->NextSiblingElement("item")) {
        if (item->Attribute("id"))
            ids.push_back(Utf8(item, "id"));
    }
}

void ReadFindList(const TiXmlElement* element, FindListSetup& setup) {
    if (!element)
        return;
    setup.countByWidth = XmlAttributeInt(element, "count_by_width", 0);
    setup.countByHeight = XmlAttributeInt(element, "count_by_height", 0);
    for (const TiXmlElement* object = element->FirstChildElement("object"); object;
         object = object->NextSiblingElement("object")) {
        // Only a warning: an object without an id still goes into the list, with the id empty.
        levelxml::WarnMissing(object, {"id"}, "read as empty");
        setup.objects.push_back({Ansi(object, "id"), Utf8(object, "name")});
    }
    if (const TiXmlElement* priority = element->FirstChildElement("priority_items_list"))
        ReadItemIds(priority, setup.priorityItems);
    if (const TiXmlElement* staged = element->FirstChildElement("priority_items_list7")) {
        for (const TiXmlElement* stage = staged->FirstChildElement("stage"); stage;
             stage = stage->NextSiblingElement("stage")) {
            // A fresh list for each stage, pushed even when it stays empty, so the index in stages
            // matches the stage's place in the file. One empty "stage" is also enough to keep
            // ReadLevelModel from adding its default.
            std::vector<std::u16string> ids;
            ReadItemIds(stage, ids);
            setup.stages.push_back(std::move(ids));
        }
    }
}

void ReadIngredients(const TiXmlElement* parent, std::vector<RecipeIngredient>& ingredients) {
    for (const TiXmlElement* in = parent->FirstChildElement("in"); in; in = in->NextSiblingElement("in")) {
        RecipeIngredient ingredient;
        // The result needs no test: both pointers are set here, and those are the only grounds on
        // which ParseIngredient refuses.
        ParseIngredient(in, &ingredient);
        ingredients.push_back(std::move(ingredient));
    }
}

void ReadRecipe(const TiXmlElement* element, LevelModelOwner* owner, BuiltUpItemRecipe& recipe) {
    if (const TiXmlElement* in = element->FirstChildElement("in_items"))
        ReadIngredients(in, recipe.ingredients);
    const TiXmlElement* out = element->FirstChildElement("out_items");
    // A recipe without "out_items" keeps its ingredients but has no result, events or rules.
    if (!out)
        return;
    if (const TiXmlElement* itemElement = out->FirstChildElement("item")) {
        auto item = std::make_unique<CScreenItem>();
        // When the item cannot be read, result stays empty while the events and rules below are
        // still read, so code using a recipe must not count on result[0].
        if (item->Read(itemElement, owner)) {
            // Set after Read, so this state wins over whatever reading the item left there.
            item->state = CScreenItem::kStateNotActive;
            recipe.result.push_back(std::move(item));
        }
    }
    levelxml::ReadEvents(out->FirstChildElement("event_list"), recipe.events, true);
    if (const TiXmlElement* changes = out->FirstChildElement("change_mode_in_items")) {
        for (const TiXmlElement* entry = changes->FirstChildElement("ins_events"); entry;
             entry = entry->NextSiblingElement("ins_events")) {
            IngredientModeRule rule;
            levelxml::ReadEvents(entry->FirstChildElement("event_list"), rule.terms, false);
            if (const TiXmlElement* ins = entry->FirstChildElement("ins"))
                ReadIngredients(ins, rule.ingredients);
            // A rule without an "ins" element is kept too, with terms but no ingredients.
            recipe.rules.push_back(std::move(rule));
        }
    }
}

void ReadRecipes(const TiXmlElement* constructor, LevelModelOwner* owner, std::vector<BuiltUpItemRecipe>& recipes) {
    const TiXmlElement* list = constructor ? constructor->FirstChildElement("construct_items") : nullptr;
    if (!list)
        return;
    for (const TiXmlElement* element = list->FirstChildElement("built_up_item"); element;
         element = element->NextSiblingElement("built_up_item")) {
        // The recipe is created in the list and filled in place. The reference from back() holds
        // because nothing else is appended to the list while ReadRecipe runs.
        recipes.emplace_back();
        ReadRecipe(element, owner, recipes.back());
    }
}

// Every item of the level, sub-items included, with the line it was read at.
void GatherItems(const std::vector<std::unique_ptr<CScreenItem>>& items, std::vector<const CScreenItem*>& out) {
    for (const std::unique_ptr<CScreenItem>& item : items) {
        // A parent goes in before its sub-items, so ReportDuplicateIds takes the parent as the
        // first user of an id they share. The pointers are borrowed and last only while the model
        // keeps its items.
        out.push_back(item.get());
        GatherItems(item->subItems, out);
    }
}

// Goes down the whole tree: the screen's own items first, then each sub-screen that has a screen,
// in order.
void GatherScreenItems(const CGameScreen& screen, std::vector<const CScreenItem*>& out) {
    GatherItems(screen.items, out);
    for (const std::unique_ptr<CSubScreen>& subScreen : screen.subScreens) {
        if (const CGameScreen* below = subScreen->GetScreen())
            GatherScreenItems(*below, out);
    }
}

// A saved game restores items by id, so a second item of an id never gets its state back.
void ReportDuplicateIds(const LevelModel& model, const std::string& source) {
    // Recipe results are gathered before the screens, so when a recipe and a screen share an id,
    // the screen's item is the one reported as the repeat.
    std::vector<const CScreenItem*> items;
    for (const BuiltUpItemRecipe& recipe : model.recipes)
        GatherItems(recipe.result, items);
    for (const std::unique_ptr<CGameScreen>& screen : model.screens)
        GatherScreenItems(*screen, items);
    std::map<std::u16string, const CScreenItem*> first;
    for (const CScreenItem* item : items) {
        // Items without an id are no duplicates of each other.
        if (item->id.empty())
            continue;
        const auto [entry, added] = first.emplace(item->id, item);
        if (!added)
            engine::LogWarning("%s: item id \"%s\" (line %d) is used before (line %d); a saved game restores only one",
                               source.c_str(), Utf8FromWide(item->id).c_str(), item->sourceLine,
                               entry->second->sourceLine);
    }
}

} // namespace

const TiXmlElement* LoadLevelFile(std::string_view fileName, XmlDocument& document) {
    if (!levelxml::LoadLevelDocument(fileName, document))
        return nullptr;
    const TiXmlElement* root = document.Root("level");
    if (!root)
        engine::LogWarning("%s: no \"level\" element", document.Document().Value());
    return root;
}

bool ParseIngredient(const TiXmlElement* element, RecipeIngredient* ingredient) {
    if (!element || !ingredient)
        return false;
    // Set before the attribute is looked at, because the caller may pass an ingredient used
    // before; any mode other than "dont_killed" leaves it consumed.
    ingredient->mode = RecipeIngredient::kConsumed;
    levelxml::WarnMissing(element, {"id", "mode"}, "read as empty and consumed");
    ingredient->itemId = Ansi(element, "id");
    if (Is(element, "mode", "dont_killed"))
        ingredient->mode = RecipeIngredient::kKept;
    return true;
}

bool ReadLevelModel(const TiXmlElement* root, LevelModelOwner* owner, LevelModel& model, CLevelTitle* title) {
    if (!root)
        return false;
    ReadInitData(root->FirstChildElement("init_data"), model.settings, title);
    ReadFindList(root->FirstChildElement("first_find_list_objects"), model.findList);
    ReadRecipes(root->FirstChildElement("item_constructor"), owner, model.recipes);
    if (const TiXmlElement* screens = root->FirstChildElement("screens")) {
        for (const TiXmlElement* element = screens->FirstChildElement("screen"); element;
             element = element->NextSiblingElement("screen")) {
            auto screen = std::make_unique<CGameScreen>();
            // A screen that cannot be read is dropped and the rest go on. The root is therefore
            // the first screen that was read, not necessarily the first in the file.
            if (screen->Read(element, owner))
                model.screens.push_back(std::move(screen));
        }
    }
    const std::string source = levelxml::SourceName(root);
    // On this failure the model already holds the settings, find list and recipes, and the texts
    // may be loaded; nothing is rolled back.
    if (model.screens.empty()) {
        engine::LogWarning("%s: the level has no screen", source.c_str());
        return false;
    }
    // Must come after recipes and screens are both complete, since it compares ids across the two.
    ReportDuplicateIds(model, source);
    // Also taken when "priority_items_list7" is there but has no "stage" inside. The result is one
    // stage holding seven entries, not seven stages.
    if (model.findList.stages.empty()) {
        model.findList.currentStage = 0;
        model.findList.stages.emplace_back(7, std::u16string(FindListSetup::kRandomObject));
    }
    return true;
}
