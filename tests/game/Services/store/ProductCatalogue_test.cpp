/*
 * Checks how products, prices and properties are read from a catalogue, using a small fixture full
 * of odd entries. Most of the work is in one table, where each row asks for either a price or a
 * property and states the expected answer, including none. The other tests cover look-ups before
 * anything is loaded, the independence of returned products from the catalogue, the search by
 * store id and the single instance of the service.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "StoreTestKit.h"

namespace tozzle {
namespace {

class ProductCatalogueTest : public test::StoreTest {};

TEST_F(ProductCatalogueTest, BeforeAnyLoadEveryLookUpIsNone) {
    for (const char* id : {ProductService::BST_HAMMER, ProductService::PR_BARS_10, ProductService::PR_MOVES_5}) {
        auto product = ProductService::getProducts(id);
        // The null product is passed on to the other look-ups on purpose: callers may chain them
        // without a check and get none, or 0 for a number.
        EXPECT_EQ(product, nullptr) << id;
        EXPECT_FALSE(ProductService::getPrice(product).has_value()) << id;
        EXPECT_FALSE(ProductService::getPrice(product, ProductService::DS_BEGIN_LEVEL).has_value()) << id;
        EXPECT_FALSE(ProductService::getProperty(product, "open_level").has_value()) << id;
        EXPECT_EQ(ProductService::getPropertyInt(product, "open_level"), 0) << id;
    }
    EXPECT_EQ(ProductService::getProductByStoreId("test.bars_10"), nullptr);
}

// Prices and properties of catalogue.xml, whose root declares a default namespace and
// which lists bst_hammer twice (the first entry counts).
TEST_F(ProductCatalogueTest, PricesAndPropertiesReadAsTheCatalogueWritesThem) {
    struct Price {
        std::string currency, amount, amountUSD;
    };
    // One row of the table. The flag price decides which half of the loop runs, and with it which
    // of the expected fields are read.
    struct Case {
        const char* what;
        std::string prodId;
        bool price;                 // a getPrice case, else a getProperty case
        std::string arg;            // the discount id, or the property name
        std::optional<Price> expectedPrice;
        std::optional<std::string> expectedText;
        int expectedInt = 0;
    };
    // Amounts are normalised, so 5.0 reads "5", and an entry without an amount reads "0", while an
    // amount that is no number gives no price at all. For properties, one that is missing reads as
    // empty text, and only an unknown product gives none. The whole-number reading of "0.99" or of
    // plain text is 0.
    const std::vector<Case> cases = {
        {"store pack, default price", "bars_10", true, "", Price{"USD", "0.99", "0.99"}, {}},
        {"booster, default price", "bst_hammer", true, "", Price{"crystals", "8", "0"}, {}},
        {"booster, with its discount (6.0 reads 6)", "bst_hammer", true, "begin_level",
         Price{"crystals", "6", "0"}, {}},
        {"discount the price lacks", "bst_hammer", true, "unlock_location_friend_1", std::nullopt, {}},
        {"5.0 reads 5, no amountUSD gives 0", "bst_tractor", true, "", Price{"coins", "5", "0"}, {}},
        {"discount on a price without discounts", "bst_tractor", true, "begin_level", std::nullopt, {}},
        {"price without amount", "bst_colorbomb", true, "", Price{"coins", "0", "0"}, {}},
        {"product without prices", "bst_crossblaster", true, "", std::nullopt, {}},
        {"amount that is no number", "bst_5moves", true, "", std::nullopt, {}},
        {"unknown product", "nope", true, "", std::nullopt, {}},
        {"whole-number property", "bst_hammer", false, "open_level", {}, "5", 5},
        {"fraction property", "bst_hammer", false, "ratio", {}, "0.99", 0},
        {"first of the product listed twice", "bst_hammer", false, "value", {}, "3", 3},
        {"text read trimmed", "bst_hammer", false, "note", {}, "spaced", 0},
        {"first of a property written twice", "bars_10", false, "crystals", {}, "10", 10},
        {"text property", "bars_10", false, "store_id", {}, "test.bars_10", 0},
        {"empty property", "bst_tractor", false, "open_level", {}, "", 0},
        {"missing property", "bst_colorbomb", false, "open_level", {}, "", 0},
        {"unknown product", "nope", false, "open_level", {}, std::nullopt, 0},
    };
    login("p1");
    useCatalogue("p1", test::fixture("catalogue.xml"));

    for (const auto& c : cases) {
        auto product = ProductService::getProducts(c.prodId);
        if (c.price) {
            auto price = ProductService::getPrice(product, c.arg);
            // Ends the test if just one side has a price, so that past the next line both can be
            // dereferenced.
            ASSERT_EQ(price.has_value(), c.expectedPrice.has_value()) << c.what;
            if (!price) continue;
            EXPECT_EQ(price->prodId, c.prodId) << c.what;
            // The price carries back the discount it was asked for, which is empty for the default
            // price.
            EXPECT_EQ(price->discId, c.arg) << c.what;
            EXPECT_EQ(price->currency, c.expectedPrice->currency) << c.what;
            EXPECT_EQ(price->amount, c.expectedPrice->amount) << c.what;
            EXPECT_EQ(price->amountUSD, c.expectedPrice->amountUSD) << c.what;
            // The display text is currency, space, amount: "crystals 8" for the hammer at its
            // default price.
            EXPECT_EQ(price->stringValue, c.expectedPrice->currency + " " + c.expectedPrice->amount) << c.what;
        } else {
            EXPECT_EQ(ProductService::getProperty(product, c.arg), c.expectedText) << c.what;
            EXPECT_EQ(ProductService::getPropertyInt(product, c.arg), c.expectedInt) << c.what;
        }
    }
}

TEST_F(ProductCatalogueTest, ProductsAreCopiesFoundByPlainNames) {
    login("p1");
    useCatalogue("p1", test::fixture("catalogue.xml"));

    auto product = ProductService::getProducts(ProductService::BST_HAMMER);
    ASSERT_NE(product, nullptr);
    // The returned document has the product entry itself as its root. The default namespace
    // declared by the catalogue is gone, so elements are found by their plain names.
    pugi::xml_node entry = product->document_element();
    EXPECT_STREQ(entry.name(), "availableproduct");
    EXPECT_TRUE(entry.attribute("xmlns").empty());
    // Changing a copy changes nothing in the catalogue.
    product->document_element().child("properties").remove_child("value");
    // Fetched anew after the removal, the product still has its value, so a caller may alter what
    // it was given.
    EXPECT_EQ(ProductService::getProperty(ProductService::getProducts(ProductService::BST_HAMMER), "value"), "3");

    auto byStore = ProductService::getProductByStoreId("test.bars_10");
    ASSERT_NE(byStore, nullptr);
    EXPECT_STREQ(byStore->document_element().child_value("productId"), "bars_10");
    EXPECT_EQ(ProductService::getProductByStoreId("test.bars_40"), nullptr);
    // Empty text must match nothing, even though a product without a store id would read as empty
    // text too.
    EXPECT_EQ(ProductService::getProductByStoreId(""), nullptr);
}

TEST_F(ProductCatalogueTest, ASecondConstructionFails) {
    // Makes sure the one instance exists, so that the construction below is the second whatever
    // ran before.
    ProductService::getInstance();
    try {
        ProductService again;
        FAIL() << "constructed twice";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton class, use getInstance()!");
    }
}

}  // namespace
}  // namespace tozzle
