/*
 * Holds the fixed data of three boards and turns it into a playable level. A board's pictures and
 * points come from its data record, while its graph of paths and the cells of its shapes are
 * written in the matching level class. SetUpBoard feeds the record into the board and then calls
 * the virtual BuildLayout, so the two halves meet only through cell and shape indices. Changing
 * the number or order of cells or shapes in one half means changing the other too.
 */
#include "game/temple/minigames/MG5_Levels.h"

namespace {

// Plain concatenation that keeps the order of the names, so the folder must already end with a
// slash.
std::vector<std::u16string> InFolder(const std::u16string& folder, std::initializer_list<const char16_t*> names) {
    std::vector<std::u16string> paths;
    for (const char16_t* name : names)
        paths.push_back(folder + name);
    return paths;
}

// Fields not assigned here, such as the durations and chip counts, keep the defaults of
// MG5_BoardData.
MG5_BoardData MakeBoard1() {
    MG5_BoardData data;
    data.folder = u"levels/level10_temple/minigame05/level_1/";
    data.layerPoints = {ItemPoint{500, 297}, ItemPoint{501, 296}, ItemPoint{503, 300}, ItemPoint{501, 296}};
    // A point's position in this list is its cell number in BuildLayout: {501, 127} is cell 0 and
    // {353, 467} is cell 7.
    data.cells = {{501, 127}, {262, 223}, {404, 318}, {500, 368}, {598, 318}, {740, 224}, {647, 467}, {353, 467}};
    data.chipNames = InFolder(data.folder, {u"red_ball.xml", u"green_ball.xml"});
    data.closedNames = InFolder(
        data.folder, {u"rhombus_top_center.xml", u"triangle_left.xml", u"triangle_bottom.xml", u"triangle_right.xml"});
    data.closedPoints = {{405, 132}, {264, 230}, {362, 374}, {602, 230}};
    data.shapeKinds = {2, 1, 1, 1};
    data.openNames = InFolder(data.folder, {u"open_rhombus_top_center.xml", u"open_triangle_left.xml",
                                            u"open_triangle_bottom.xml", u"open_triangle_right.xml"});
    data.openPoints = {{444, 170}, {291, 274}, {412, 392}, {623, 267}};
    // Four drawn shapes plus four hidden ones give indices 0 to 7, the range
    // MG5_Level_1::BuildLayout fills.
    data.hiddenShapes = 4;
    return data;
}

MG5_BoardData MakeBoard2() {
    MG5_BoardData data;
    data.folder = u"levels/level10_temple/minigame05/level_2/";
    data.layerPoints = {ItemPoint{504, 300}, ItemPoint{503, 301}, ItemPoint{503, 303}, ItemPoint{501, 300}};
    data.cells = {{293, 92},  {416, 92},  {587, 92},  {711, 92},  {293, 299}, {502, 299},
                  {711, 299}, {293, 508}, {416, 508}, {587, 508}, {711, 508}};
    data.chipNames = InFolder(data.folder, {u"red_ball.xml", u"blue_ball.xml"});
    data.closedNames = InFolder(
        data.folder, {u"triangle_02_top.xml", u"triangle_01_top.xml", u"triangle_04_top.xml", u"triangle_03_top.xml"});
    data.closedPoints = {{298, 100}, {506, 102}, {299, 302}, {506, 302}};
    data.shapeKinds = {2, 2, 1, 1};
    // The numbers in the file names run differently from the closed list, but the points keep its
    // order: the first pair is {298, 100} closed and {351, 159} open.
    data.openNames = InFolder(data.folder, {u"open_triangle_04_top.xml", u"open_triangle_03_top.xml",
                                            u"open_triangle_02_top.xml", u"open_triangle_01_top.xml"});
    data.openPoints = {{351, 159}, {522, 180}, {352, 303}, {535, 309}};
    data.hiddenShapes = 6;
    return data;
}

MG5_BoardData MakeBoard3() {
    MG5_BoardData data;
    data.folder = u"levels/level10_temple/minigame05/level_3/";
    data.layerPoints = {ItemPoint{501, 308}, ItemPoint{501, 308}, ItemPoint{492, 306}, ItemPoint{501, 308}};
    data.cells = {{501, 74},  {359, 165}, {641, 165}, {267, 307}, {500, 307},
                  {734, 309}, {357, 451}, {643, 451}, {501, 542}};
    data.chipNames = InFolder(data.folder, {u"red_ball.xml", u"green_ball.xml"});
    data.closedNames =
        InFolder(data.folder, {u"triangle_0_0.xml", u"rhombus_0_0.xml", u"triangle_0_1.xml", u"rhombus_1_0.xml"});
    data.closedPoints = {{366, 170}, {360, 176}, {504, 176}, {365, 314}};
    data.shapeKinds = {2, 1, 1, 2};
    data.openNames = InFolder(data.folder, {u"open_triangle_0_0.xml", u"open_rhombus_0_0.xml", u"open_triangle_0_1.xml",
                                            u"open_rhombus_1_0.xml"});
    data.openPoints = {{427, 166}, {360, 223}, {529, 212}, {435, 344}};
    data.hiddenShapes = 4;
    return data;
}

} // namespace

// An index out of range falls back to the first board, so -1 gives the same data as 0.
const MG5_BoardData& MG5_BoardDataFor(int k) {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::array<MG5_BoardData, kMG5_BoardCount> boards = {MakeBoard1(), MakeBoard2(), MakeBoard3()};
    return boards[static_cast<std::size_t>(k >= 0 && k < kMG5_BoardCount ? k : 0)];
}

// The data must belong to the board's own class, since BuildLayout uses indices that fit only its
// own cells and shapes.
void SetUpBoard(MG5_AbstractLevel& board, const MG5_BoardData& data) {
    board.SetDuration(data.duration);
    board.SetBaseChips(data.baseChips);
    board.SetKindCount(data.kindCount);
    board.SetChipsPerMove(data.chipsPerMove);
    board.LoadPathsLayer(data.folder + u"paths.xml", data.layerPoints[0]);
    board.LoadFrameLayer(data.folder + u"frame.xml", data.layerPoints[1]);
    board.LoadStarsLayer(data.folder + u"stars.xml", data.layerPoints[2]);
    board.LoadFieldBackLayer(data.folder + u"play_field_back.xml", data.layerPoints[3]);
    board.SetChipDuration(data.chipDuration);
    board.SetCells(data.cells);
    board.CreateChips(data.chipNames, data.kindCount);
    board.SetShapeDuration(data.shapeDuration);
    board.CreateShapes(data.closedNames, data.closedPoints, data.shapeKinds);
    board.LoadOpenPictures(data.openNames, data.openPoints);
    // Comes after CreateShapes so that the drawn shapes keep the first indices and the hidden ones
    // follow.
    board.AddHiddenShapes(data.hiddenShapes);
    board.CreateBallCells();
    board.SetMarkerDuration(data.markerDuration);
    board.CreateMarkers(data.folder + data.marker);
    // Needs the cells, chips and shapes made above: it links the cells, fills the shapes and
    // places the chips.
    board.BuildLayout();
    board.Start();
}

void MG5_Level_1::BuildLayout() {
    // Each path is listed once, because a link works both ways. Pair order sets the scan order of
    // neighbours: cell 2 gets 0, 1, 3, 7.
    LinkCells({1, 0, 2, 0, 4, 0, 5, 0, 2, 1, 7, 1, 3, 2, 7, 2, 4, 3, 6, 3, 7, 3, 5, 4, 6, 4, 6, 5, 7, 6});
    AddShapeCells(0, {0, 2, 3, 4});
    AddShapeCells(1, {1, 2, 7});
    AddShapeCells(2, {3, 6, 7});
    AddShapeCells(3, {4, 5, 6});
    // From here on come the hidden shapes; they share cells with the drawn ones, as cell 3 is in
    // shapes 0, 2, 6 and 7.
    AddShapeCells(4, {0, 1, 2});
    AddShapeCells(5, {0, 4, 5});
    AddShapeCells(6, {3, 4, 6});
    AddShapeCells(7, {2, 3, 7});
    PlaceInitialChips();
}

void MG5_Level_2::BuildLayout() {
    LinkCells({1, 0, 4, 0, 2, 1, 4, 1, 5, 1, 3, 2, 5,  2, 6, 2, 6, 3, 5,  4,
               7, 4, 8, 4, 6, 5, 8, 5, 9, 5, 9, 6, 10, 6, 8, 7, 9, 8, 10, 9});
    // Cell 5 is the hub of this board: it belongs to six of the ten shapes, so one chip there
    // counts towards several at once.
    AddShapeCells(0, {1, 4, 5});
    AddShapeCells(1, {2, 5, 6});
    AddShapeCells(2, {4, 5, 8});
    AddShapeCells(3, {5, 6, 9});
    AddShapeCells(4, {0, 1, 4});
    AddShapeCells(5, {1, 2, 5});
    AddShapeCells(6, {2, 3, 6});
    AddShapeCells(7, {4, 7, 8});
    AddShapeCells(8, {5, 8, 9});
    AddShapeCells(9, {6, 9, 10});
    PlaceInitialChips();
}

void MG5_Level_3::BuildLayout() {
    LinkCells({1, 0, 2, 0, 2, 1, 3, 1, 4, 1, 6, 1, 4, 2, 5, 2, 7, 2, 6, 3, 6, 4, 7, 4, 7, 5, 7, 6, 8, 6, 8, 7});
    AddShapeCells(0, {1, 2, 4});
    AddShapeCells(1, {1, 4, 6});
    AddShapeCells(2, {2, 4, 7});
    AddShapeCells(3, {4, 6, 7});
    // Index 4 is the first hidden shape, after the four pictures listed in MakeBoard3.
    AddShapeCells(4, {0, 1, 2});
    AddShapeCells(5, {1, 3, 6});
    AddShapeCells(6, {2, 5, 7});
    AddShapeCells(7, {6, 7, 8});
    PlaceInitialChips();
}
