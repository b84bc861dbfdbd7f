/*
 * Checks how board cells and items turn their state into pictures: backgrounds, skins, blaster
 * marks, ropes, selection marks and shadows. A test starts a small level, often writes an item's
 * fields directly, calls the method that rebuilds its view and compares the textures and their
 * place in the display tree. Tests that only call such methods mostly keep the board off the
 * stage; those that depend on layout or passing frames put it on.
 */
#include "BoardFixture.h"

#include "game/GamePlay/ItemsCons.h"

using namespace tozzle;
using boardtest::BoardTest;
using boardtest::levelXml;
using boardtest::plainRows;

namespace {

class Elements : public BoardTest {
protected:
    // The base creates the headless engine first; the atlases must then be loaded before a test
    // starts its level, since items and cells take their textures from them.
    void SetUp() override {
        BoardTest::SetUp();
        loadBoardArt();
    }
    static platform::TexturePtr tex(const std::string& name) { return ResourceManager::am().getTexture(name, false); }
    // Compares texture objects, not names, so it relies on the resource manager returning the same
    // object for a name each time. A missing image counts as not showing.
    static bool shows(const platform::ImagePtr& image, const std::string& name) {
        return image && image->texture() == tex(name);
    }
};

TEST_F(Elements, BackgroundsGrassAndMasks) {
    // Cells are numbered row by row, eight to a row, so cell 2 is the hole, cell 3 the grass and
    // cell 8 the first of the second row.
    start(levelXml({"1,1 1,1 0,* 2,1 1,1 1,1 1,1 1,1", "1,1 1,1 1,1 1,1 1,1 1,1 1,1 1,1"}));
    struct Case {
        int cell;
        const char* background;  // nullptr: a hole
        bool grass;
    };
    // The backgrounds form a chequerboard: row plus column even gives a, odd gives b. Cell 9 is
    // row 1, column 1, sum 2, hence a; cell 8 has sum 1, hence b. Grass keeps the background its
    // place calls for.
    for (auto c : {Case{0, "celil_bg_a", false}, Case{1, "celil_bg_b", false}, Case{2, nullptr, false},
                   Case{3, "celil_bg_b", true}, Case{8, "celil_bg_b", false}, Case{9, "celil_bg_a", false}}) {
        SCOPED_TRACE(c.cell);
        const GridElement* e = cell(c.cell);
        if (!c.background) {
            EXPECT_EQ(e->gridTexture, nullptr);
            EXPECT_EQ(e->item_top_mask, nullptr);
            EXPECT_EQ(e->Item(), nullptr);
            continue;
        }
        EXPECT_TRUE(shows(e->gridTexture, c.background));
        EXPECT_EQ(e->gridTexture->parent(), grid->gridLayer.get());
        EXPECT_EQ(e->gridTexture->x(), e->_xTexture);
        EXPECT_EQ(e->gridTexture->y(), e->_yTexture);
        EXPECT_EQ(e->grassBottomlayer != nullptr, c.grass);
        ASSERT_TRUE(e->item_top_mask);
        EXPECT_EQ(e->item_top_mask->parent(), grid->animationLayer.get());
        EXPECT_FALSE(e->item_top_mask->visible());
    }
    // The grass layer lies above its background; clearing the grass keeps the background.
    GridElement* grass = cell(3);
    EXPECT_TRUE(shows(grass->grassBottomlayer, "celil_bg_c"));
    // A higher child index is drawn later, so the grass covers the background.
    EXPECT_GT(grid->gridLayer->getChildIndex(grass->grassBottomlayer.get()),
              grid->gridLayer->getChildIndex(grass->gridTexture.get()));
    EXPECT_TRUE(item(3)->oilTexture && item(3)->oilTexture->visible());
    // Writing the type changes no picture by itself; the update call drops the grass layer.
    grass->_ceilType = GridElement::PLAIN;
    grass->updateBackGroundCeil();
    EXPECT_EQ(grass->grassBottomlayer, nullptr);
    EXPECT_TRUE(shows(grass->gridTexture, "celil_bg_b"));
    // A hole's addItem leaves it empty; an unselectable cell shows its mask.
    cell(2)->addItem();
    EXPECT_EQ(cell(2)->Item(), nullptr);
    cell(0)->setSelectable(false);
    EXPECT_TRUE(cell(0)->item_top_mask->visible());
    cell(0)->setSelectable(true);
    EXPECT_FALSE(cell(0)->item_top_mask->visible());
}

TEST_F(Elements, Skins) {
    start(levelXml(plainRows(2, "1,1")), 3, false);
    struct Case {
        int type;
        const char* modification;
        const char* blaster;
        const char* skin;
        const char* mark;  // nullptr: none
        bool ice;
    };
    // The number ending the skin name follows from modification and blaster: plain is 1, hor or
    // vert gives 2, the bomb row gives 3. With "t" it is 4 even though a hor blaster is set. Ice
    // is a separate overlay and leaves the number alone, as type 6 with vert still gives 2. For
    // type 1004 the digit after b is used, so "b2*" gives 2.
    const std::vector<Case> cases = {
        {1, "", "", "item_1/item_1_1", nullptr, false},
        {2, "", "hor", "item_2/item_2_2", "item_2/item_2_hor_blaster", false},
        {3, "", "vert", "item_3/item_3_2", "item_3/item_3_vert_blaster", false},
        {4, "k", "bomb", "item_4/item_4_3", "item_4/item_4_bomb_blaster", false},
        {5, "i", "", "item_5/item_5_1", nullptr, true},
        {6, "i", "vert", "item_6/item_6_2", "item_6/item_6_vert_blaster", true},
        {3, "t", "hor", "item_3/item_3_4", "item_3/item_3_hor_blaster", false},
        {1004, "b3", "", "item_1004/item_1004_3", nullptr, false},
        {1004, "b2*", "", "item_1004/item_1004_2", nullptr, false},
        {1002, "", "", "item_1002/item_1002_1", nullptr, false},
        {1001, "", "", "item_1001/item_1001_1", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        // One item goes through all rows, so a rebuild must also remove what the row before left
        // behind, such as the bomb mark before type 5 or the ice before type 3.
        ItemSample& it = *item(0);
        it.itemType = c.type;
        it.itemModification = c.modification;
        it.blaster = c.blaster;
        it.updateItemSkin();
        EXPECT_TRUE(shows(it.itemTexture, c.skin));
        EXPECT_EQ(it.itemTexture->parent(), it.itemTextureLayer.get());
        // Centred in a cell 80 wide and rounded to a whole pixel; a texture 70 wide sits at 5.
        EXPECT_EQ(it.itemTexture->x(), std::round((80 - it.itemTexture->width()) / 2));
        if (c.mark) {
            EXPECT_TRUE(shows(it.blasterImage, c.mark));
            EXPECT_EQ(it.blasterImage->y(), 0);
        } else {
            EXPECT_EQ(it.blasterImage, nullptr);
        }
        EXPECT_EQ(it.itemModificationTexture != nullptr, c.ice);
        if (c.ice) {
            EXPECT_TRUE(shows(it.itemModificationTexture, "modifications/ice/modification_ice"));
        }
    }
}

TEST_F(Elements, TypeChangesAndDiagonalBlasters) {
    start(levelXml(plainRows(2, "1,1")), 3, false);
    ItemSample& it = *item(0);
    it.blaster = ItemsCons::BLASTER_HORIZONTAL;
    it.itemModification = "i";
    // A change of type drops the blaster but keeps the modification.
    it.setType(ItemsCons::KEY);
    EXPECT_EQ(it.itemType, ItemsCons::KEY);
    EXPECT_EQ(it.blaster, "");
    EXPECT_EQ(it.itemModification, "i");
    EXPECT_TRUE(shows(it.itemTexture, "item_1002/item_1002_1"));

    ItemSample& d = *item(1);
    d.blaster = ItemsCons::DIAGONAL;
    d.updateItemSkin();
    // The rebuild settles a diagonal blaster as vert or hor and writes the choice back into the
    // field, so either result is accepted here.
    ASSERT_TRUE(d.blaster == "vert" || d.blaster == "hor") << d.blaster;
    const std::string settled = d.blaster;
    EXPECT_TRUE(shows(d.blasterImage, "item_1/item_1_" + settled + "_blaster"));
    // Repeated rebuilds must keep the first choice; drawing again each time would make the mark
    // flicker between directions.
    for (int i = 0; i < 5; ++i) d.updateItemSkin();
    EXPECT_EQ(d.blaster, settled);

    // While a reward drop transforms it, skin rebuilds change nothing.
    ItemSample& t = *item(2);
    // Holds the image itself, so the check below also fails if an equal image is built anew.
    const auto before = t.itemTexture;
    t.onTransform = true;
    t.itemType = 4;
    t.updateItemSkin();
    EXPECT_EQ(t.itemTexture, before);
    t.onTransform = false;
    t.updateItemSkin();
    EXPECT_TRUE(shows(t.itemTexture, "item_4/item_4_1"));
}

TEST_F(Elements, ARandomDrawEqualToThePreviousIsDrawnOnceMore) {
    start(levelXml(plainRows(1, "1,1"), R"(moves="9" items="3:4:5")"), 3, false);
    // The same colours, in the same order, as the level's items attribute, so an index drawn here
    // stands for the colour the item would get. The upper bound of randomInt is exclusive: 0 to 2.
    const int colours[] = {3, 4, 5};
    int redrawn = 0, redrawnToTheSame = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        MathUtils::setSeed(seed);
        const int first = colours[MathUtils::randomInt(0, 3)];
        const int second = colours[MathUtils::randomInt(0, 3)];
        // The previous type is set to 4 below, so a first draw of 4 is replaced by the second.
        // Draws 4, 5 give 5; draws 4, 4 give 4; draws 3, 5 stay at 3.
        const int expected = first == 4 ? second : first;
        redrawn += first == 4;
        redrawnToTheSame += first == 4 && second == 4;

        // Seeding again replays the two numbers just drawn, which makes the item's own draw
        // predictable. It must come right before the item is made and initialised.
        MathUtils::setSeed(seed);
        // Shared by all items and overwritten by init with the type it settled on, so it has to be
        // set again for every seed.
        ItemSample::prevItemType = 4;
        auto fresh = std::make_shared<ItemSample>();
        cell(0)->setItem(fresh);
        fresh->init("*");
        EXPECT_EQ(fresh->itemType, expected) << "seed " << seed;
        EXPECT_EQ(ItemSample::prevItemType, expected);
        EXPECT_EQ(fresh->itemModification, "");
    }
    // Makes sure the forty seeds really reached the redraw, and the case where it repeats the
    // colour.
    EXPECT_GT(redrawn, 0);
    EXPECT_GT(redrawnToTheSame, 0);  // the second draw stands, even when it repeats
}

TEST_F(Elements, RopesByDirection) {
    // Three rows give cell 9 a neighbour on all eight sides.
    start(levelXml(plainRows(3, "1,1")), 3, false);
    // In rows of eight, 9 - 8 = 1 lies above, 9 + 8 = 17 below and 9 + 9 = 18 below to the right.
    // Going the opposite way swaps the two names: 9 to 1 puts bottom_rope on the last item and
    // top_rope on the previous, 9 to 17 the reverse. The names must match the atlas letter for
    // letter.
    struct Case {
        int previous, last;
        const char* onLast;
        const char* onPrevious;
    };
    // From the middle cell 9 (row 1, column 1) to each of its neighbours.
    const std::vector<Case> cases = {
        {9, 1, "bottom_rope", "top_rope"},          {9, 17, "top_rope", "bottom_rope"},
        {9, 8, "left_rope", "right_rope"},          {9, 10, "right_rope", "left_rope"},
        {9, 0, "bottom_left_rope", "top_right_rope"}, {9, 16, "tp_right_rope", "right_bottom_rope"},
        {9, 2, "right_bottom_rope", "tp_right_rope"}, {9, 18, "top_right_rope", "bottom_left_rope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onLast);
        ItemSample& last = *item(c.last);
        ItemSample& previous = *item(c.previous);
        const int previousChildren = previous.numChildren();
        // Called on the newest item of the chain, which keeps both halves in its ropes list
        // although the second hangs on the previous item.
        last.placeRope({cell(c.previous), cell(c.last)});
        ASSERT_EQ(last.ropes.size(), 2u);
        EXPECT_EQ(last.ropes[0]->parent(), last.selectLayer.get());
        EXPECT_EQ(last.ropes[0]->texture(), tex(c.onLast));
        EXPECT_EQ(last.ropes[1]->parent(), &previous);
        EXPECT_EQ(previous.getChildIndex(last.ropes[1].get()), previous.numChildren() - 1);  // on top
        EXPECT_EQ(last.ropes[1]->texture(), tex(c.onPrevious));
        EXPECT_EQ(last.ropes[0]->x(), 0);
        EXPECT_EQ(last.ropes[1]->y(), 0);
        // Unselecting the last item must also take its half off the neighbour, or a rope would
        // stay behind there; the child count shows that nothing does.
        last.unselectItem();
        EXPECT_TRUE(last.ropes.empty());
        EXPECT_EQ(previous.numChildren(), previousChildren);
        EXPECT_EQ(last.selectLayer->numChildren(), 0);
    }
    item(0)->placeRope({cell(0)});  // a chain of one places no rope
    EXPECT_TRUE(item(0)->ropes.empty());
}

TEST_F(Elements, ChainAndTargetMarks) {
    start(levelXml(plainRows(2, "1,1")), 3, false);
    ItemSample& it = *item(0);
    it.setSelectedBG("selected_item");
    // Index 0 puts the mark behind everything else in the item; the same goes for the border
    // below.
    EXPECT_EQ(it.getChildIndex(it.selectedImage.get()), 0);
    EXPECT_TRUE(shows(it.selectedImage, "selected_item"));
    it.setChecked();
    EXPECT_EQ(it.getChildIndex(it.boosterSelector.get()), 0);
    EXPECT_TRUE(shows(it.boosterSelector, "border"));
    EXPECT_TRUE(it.boosterSelector->visible());
    it.unselectBlaster();
    EXPECT_EQ(it.boosterSelector, nullptr);
    // Once the game has ended the mark is still created, but hidden.
    grid->END_GAME = true;
    it.setChecked();
    EXPECT_FALSE(it.boosterSelector->visible());
    it.unselectItem();
    EXPECT_EQ(it.selectedImage, nullptr);

    it.blaster = ItemsCons::BLASTER_VERTICAL;
    it.updateItemSkin();
    // The reversed mark is an image of its own; the current one is only hidden, not replaced.
    it.blasterReverse(ItemsCons::BLASTER_HORIZONTAL);
    EXPECT_FALSE(it.blasterImage->visible());
    EXPECT_TRUE(shows(it.reverseBlaster, "item_1/item_1_hor_blaster"));
}

TEST_F(Elements, StoneShadowsFollowTheWallsInView) {
    // A wall with a wall above it and a colour item to its left, once in view and once not.
    auto rows = plainRows(12, "1,2");
    // Walls stand in column 1 of these rows, at cells 9 and 17 near the top and 81 and 89 at the
    // bottom. Cells 16 and 88 are the colour items to the left of the lower wall of each pair.
    rows[1] = "1,2 1,1003 1,2 1,2 1,2 1,2 1,2 1,2";
    rows[2] = "1,2 1,1003 1,2 1,2 1,2 1,2 1,2 1,2";
    rows[10] = "1,2 1,1003 1,2 1,2 1,2 1,2 1,2 1,2";
    rows[11] = "1,2 1,1003 1,2 1,2 1,2 1,2 1,2 1,2";
    start(levelXml(rows));
    ASSERT_TRUE(settle());  // the top wall aims the window at the top rows
    // One more frame with the board at rest, so the shadows match the final window position.
    frames(1);
    // The checks below mean something only if one pair is inside the window and the other outside.
    ASSERT_TRUE(ItemsCons::inActiveZone(cell(17)));
    ASSERT_FALSE(ItemsCons::inActiveZone(cell(89)));
    const ItemSample& wall = *item(17);
    EXPECT_TRUE(wall.stoneBottomhadow && wall.stoneBottomhadow->parent() == &wall);
    EXPECT_EQ(wall.stoneBottomhadow->y(), wall.itemTexture->y() - 15);
    const ItemSample& left = *item(16);
    ASSERT_TRUE(left.stoneLefthadow && left.stoneLefthadow->parent() == &left);
    // The shadow ends flush with the right edge of the item's picture, on the side of the wall.
    EXPECT_NEAR(left.stoneLefthadow->x() + left.stoneLefthadow->width(), left.itemTexture->x() + left.itemTexture->width(), 1e-9);
    // A shadow counts as absent whether it was never made or was made and taken off its parent.
    EXPECT_FALSE(item(9)->stoneBottomhadow && item(9)->stoneBottomhadow->parent());  // nothing above it
    // Out of view: neither shadow.
    EXPECT_FALSE(item(89)->stoneBottomhadow && item(89)->stoneBottomhadow->parent());
    EXPECT_FALSE(item(88)->stoneLefthadow && item(88)->stoneLefthadow->parent());
    // The item to the left turning into a wall loses its shadow on the next frame.
    item(16)->setType(ItemsCons::STONE_WALL);
    frames(1);
    // setType changes the item in place, so the reference taken earlier still names the item of
    // cell 16.
    EXPECT_FALSE(left.stoneLefthadow->parent());
}

TEST_F(Elements, AWateredTreeGrowsBackIntoAPlainItem) {
    // The code reads as ground 1, item type 3, modification t0. The board stays on the stage, as
    // the growth needs frames to run.
    start(levelXml(plainRows(2, "1,3:t0")), 3);
    ItemSample& tree = *item(0);
    EXPECT_TRUE(shows(tree.itemTexture, "item_3/item_3_1"));
    // The plain skin is already chosen during the growth and merely hidden until it ends.
    EXPECT_FALSE(tree.itemTexture->visible());
    frames(60);  // 1 s: still growing
    EXPECT_EQ(tree.itemModification, "t0");
    // 75 frames in all are 1.25 s, so the growth must finish between 1 s and 1.25 s.
    frames(15);
    EXPECT_EQ(tree.itemModification, "");
    EXPECT_TRUE(tree.itemTexture->visible());
}

TEST_F(Elements, AnItemShowsItsGrassOverlayOnlyOnGrass) {
    start(levelXml({"1,2 1,2 1,2 1,2 1,2 1,2 1,2 1,2", "2,2 1,2 1,2 1,2 1,2 1,2 1,2 1,2"}));
    // Cell 8 opens the second row and is the only one with ground code 2; its item has the same
    // colour as the rest, so only the ground can make the difference.
    const auto onGrass = cell(8)->Item();
    ASSERT_TRUE(onGrass->oilTexture);
    EXPECT_TRUE(onGrass->oilTexture->visible());
    EXPECT_TRUE(shows(onGrass->oilTexture, "item_2/oil_layer"));
    // On plain ground the overlay is not created at all, rather than created and hidden.
    EXPECT_EQ(item(0)->oilTexture, nullptr);
}

}  // namespace
