/*
 * Answers questions about the shop's XML catalogue and carries out purchases against it.
 * loadLocalProducts fills catalogue_ from the stored record or the embedded file; syncProducts
 * asks the server, and a usable reply replaces both catalogue_ and the record. purchaseItem
 * charges the profile's coins or crystals, while onStorePurchase takes what the platform's store
 * has sold; both queue the purchase for the game server and then credit it through
 * purchaseProcessing. initPurchase has to run before purchaseItem, which throws otherwise.
 */
#include "game/Services/ProductService.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/Services/AdxAdvertising.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/CrashReporting.h"
#include "game/Services/DataService.h"
#include "game/Services/ServerReply.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Services/purchase/InAppPurchase.h"
#include "game/Services/purchase/ShopPopups.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/core/BoundedInput.h"
#include "platform/runtime/AppDirectory.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

namespace {

// The root element and each product entry below it carry this same name, so it serves both to
// check the document and to walk its entries.
constexpr const char* CATALOGUE_ROOT = "availableproduct";
constexpr const char* RECORD_FIELD = "xml";

// ---- catalogue text ----------------------------------------------------------------------------

// Deletes every namespace declaration with its quoted value: each match of
// xmlns[^"]*"[^"]*" (case-insensitive), left to right. Written out by hand because the
// regular-expression engine recurses once per character, which a long reply could exhaust.
std::string stripNamespaces(const std::string& text) {
    static constexpr char KEY[] = "xmlns";
    std::string out;
    out.reserve(text.size());
    // Everything before `copied` has been either written to `out` or dropped; the text between it
    // and `at` is still to be copied.
    std::size_t copied = 0;
    // Written as a sum because size() - 5 would wrap round to a huge number for texts shorter than
    // five characters.
    for (std::size_t at = 0; at + 5 <= text.size();) {
        bool match = true;
        for (std::size_t k = 0; k < 5 && match; ++k)
            match = std::tolower(static_cast<unsigned char>(text[at + k])) == KEY[k];
        if (!match) {
            ++at;
            continue;
        }
        // In `<a xmlns="u">` the match is at 3, the quotes are at 9 and 11, and copying goes on
        // from 12, which leaves `<a >`. A prefixed form such as xmlns:x="u" goes the same way,
        // since whatever stands before the first quote is skipped.
        const std::size_t open = text.find('"', at + 5);
        const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close == std::string::npos) break;  // no quoted value follows: nothing further matches
        out.append(text, copied, at - copied);
        copied = at = close + 1;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// A catalogue from its text, namespace declarations removed; none when the text is no
// XML document or its root is not a catalogue.
std::shared_ptr<pugi::xml_document> parseCatalogue(const std::string& text) {
    auto doc = std::make_shared<pugi::xml_document>();
    const std::string stripped = stripNamespaces(text);
    // Text nodes are read trimmed, as the XML reader of the original platform did.
    if (!platform::BoundedInput::parseXml(*doc, stripped, pugi::parse_default | pugi::parse_trim_pcdata)) return nullptr;
    // A document without a root element gives an empty name here and is refused by the same test.
    if (std::string(doc->document_element().name()) != CATALOGUE_ROOT) return nullptr;
    return doc;
}

// Raw format adds no indentation or line breaks, which keeps the stored text compact.
std::string documentText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

// A file that cannot be opened gives "", which parseCatalogue turns into no catalogue, so the
// caller has a single failure to check.
std::string readEmbedded() {
    std::ifstream in(platform::AppDirectory::path() / "bundle" / ProductService::EMBEDDED_CATALOGUE, std::ios::binary);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- numbers -----------------------------------------------------------------------------------

// A decimal text read as a number: blanks around it are ignored and an empty text is 0;
// none when it is not a finite number.
std::optional<double> readNumber(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // Blank text counts as 0, and so does an element the catalogue lacks, because pugixml's
    // child_value gives "" for it.
    if (begin == end) return 0.0;
    const std::string trimmed = text.substr(begin, end - begin);
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // make a good number look bad.
    errno = 0;
    const double value = std::strtod(trimmed.c_str(), &stop);
    // The whole text has to be used up: "12abc" stops after two of its five characters and is
    // refused. "1e999" fails as out of range, and "inf" and "nan", which strtod accepts, fail as
    // not finite.
    if (stop != trimmed.c_str() + trimmed.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A number text brought to its shortest form; none when it is no number.
std::optional<std::string> numberText(const std::string& text) {
    auto value = readNumber(text);
    if (!value) return std::nullopt;
    return JsonValues::shortestText(*value);
}

// ---- catalogue entries -------------------------------------------------------------------------

pugi::xml_node productOf(const ProductService::ProductXml& product) {
    // A null product becomes a null node. pugixml answers queries on such a node with empty
    // results, so callers need only one test.
    return product ? product->document_element() : pugi::xml_node();
}

// The entry gets a document of its own because a pugixml node lives only as long as its document;
// the copy stays valid when a sync replaces catalogue_.
ProductService::ProductXml copyOf(pugi::xml_node entry) {
    auto doc = std::make_shared<pugi::xml_document>();
    doc->append_copy(entry);
    return doc;
}

// A product may have several "properties" blocks; the first one that holds the name wins. An
// element that is present but empty still counts as found, whereas the null node means that no
// block has it.
pugi::xml_node firstProperty(pugi::xml_node product, const char* name) {
    for (pugi::xml_node properties : product.children("properties"))
        if (pugi::xml_node property = properties.child(name)) return property;
    return {};
}

// The first inner "price" of "prices" > "price" > "price", in document order.
pugi::xml_node defaultPrice(pugi::xml_node product) {
    for (pugi::xml_node prices : product.children("prices"))
        for (pugi::xml_node outer : prices.children("price"))
            if (pugi::xml_node inner = outer.child("price")) return inner;
    return {};
}

// Looks through discounts > discount > discount below the given price and compares the inner
// "discountId" exactly; the first match wins, and a null node means the price has no such
// discount.
pugi::xml_node discountOf(pugi::xml_node price, const std::string& discId) {
    for (pugi::xml_node discounts : price.children("discounts"))
        for (pugi::xml_node outer : discounts.children("discount"))
            for (pugi::xml_node inner : outer.children("discount"))
                if (discId == inner.child_value("discountId")) return inner;
    return {};
}

// ---- purchases ---------------------------------------------------------------------------------

bool isBooster(const std::string& id) {
    static const std::set<std::string> ids = {ProductService::BST_CROSSBLASTER, ProductService::BST_COLORBOMB,
                                              ProductService::BST_HAMMER, ProductService::BST_TRACTOR,
                                              ProductService::BST_5MOVES};
    return ids.count(id) > 0;
}

bool isPack(const std::string& id) {
    static const std::set<std::string> ids = {
        ProductService::PR_BARS_10,     ProductService::PR_BARS_40,     ProductService::PR_BARS_100,
        ProductService::PR_BARS_250,    ProductService::PR_BARS_550,    ProductService::PR_COINS_1500,
        ProductService::PR_COINS_3000,  ProductService::PR_COINS_10000, ProductService::PR_COINS_25000,
        ProductService::PR_COINS_55000};
    return ids.count(id) > 0;
}

// The products purchaseProcessing knows how to credit.
bool isCredited(const std::string& id) {
    // purchaseItem and onStorePurchase test this before they charge or credit anything. A new
    // product therefore needs its id here as well as its branch in purchaseProcessing, or it is
    // refused.
    return isBooster(id) || isPack(id) || id == ProductService::PR_LIVES_REFILL ||
           id == ProductService::PR_UNLOCK_LOCATION || id == ProductService::PR_MOVES_5;
}

// The current player's last open level as text, "" without a profile or progress.
std::string lastOpenLevelText() {
    auto profile = DataService::refProfile();
    if (!profile || !profile->progress()) return "";
    return std::to_string(profile->progress()->getLastOpenLevel());
}

// The running level's id, else the current player's last open level. Never makes a board.
std::string purchaseLevelText() {
    if (auto grid = Grid::currentInstance(); grid && grid->gridData) return std::to_string(grid->gridData->levelId());
    return lastOpenLevelText();
}

}  // namespace

// ---- service -----------------------------------------------------------------------------------

ProductService& ProductService::getInstance() { return Singleton<ProductService>::instance(); }

void ProductService::reset() { Singleton<ProductService>::reset(); }

ProductService::ProductService() {
    Singleton<ProductService>::claim();
    // The service listens to its own events, so a purchase that falls short opens the right shop
    // popup, and so does other code that sends these events through the service. One listener
    // serves both, since the data names the currency.
    auto shortBalance = [this](platform::Event& e) {
        if (const auto* data = e.dataAs<NotEnoughData>()) onNotEnough(*data);
    };
    addEventListener(NOT_ENOUGH_COINS, shortBalance);
    addEventListener(NOT_ENOUGH_CRYSTAL, shortBalance);
}

ProductService::~ProductService() { *alive_ = false; }

// ---- catalogue ---------------------------------------------------------------------------------

ProductService::ProductXml ProductService::getProducts(const std::string& prodId) {
    // Asking for a product does not bring the service into being; without one there is simply no
    // catalogue. The same holds for getProductByStoreId.
    if (!Singleton<ProductService>::exists()) return nullptr;
    const auto& catalogue = getInstance().catalogue_;
    if (!catalogue) return nullptr;
    // Entries are compared in document order, so of two with the same productId only the first can
    // be found.
    for (pugi::xml_node entry : catalogue->document_element().children(CATALOGUE_ROOT))
        if (prodId == entry.child_value("productId")) return copyOf(entry);
    return nullptr;
}

ProductService::ProductXml ProductService::getProductByStoreId(const std::string& storeId) {
    if (!Singleton<ProductService>::exists()) return nullptr;
    const auto& catalogue = getInstance().catalogue_;
    if (!catalogue) return nullptr;
    for (pugi::xml_node entry : catalogue->document_element().children(CATALOGUE_ROOT)) {
        pugi::xml_node property = firstProperty(entry, "store_id");
        // The test on the property itself keeps an empty storeId from matching entries that have
        // no "store_id" at all.
        if (property && storeId == property.text().get()) return copyOf(entry);
    }
    return nullptr;
}

std::optional<priceData> ProductService::getPrice(const ProductXml& product, const std::string& discId) {
    try {
        pugi::xml_node entry = productOf(product);
        if (!entry) return std::nullopt;
        pugi::xml_node price = defaultPrice(entry);
        if (!price) return std::nullopt;
        // A discount replaces only the amount; currency and amountUSD still come from the default
        // price. With a default amount of 100 and a discount amount of 80 the result has amount
        // 80, in the default price's currency.
        pugi::xml_node source = price;
        if (!discId.empty()) {
            source = discountOf(price, discId);
            // An unknown discount id gives no price at all and does not fall back to the full one,
            // so purchaseItem refuses it.
            if (!source) return std::nullopt;
        }
        auto amount = numberText(source.child_value("amount"));
        auto amountUSD = numberText(price.child_value("amountUSD"));
        if (!amount || !amountUSD) return std::nullopt;
        priceData data;
        data.prodId = entry.child_value("productId");
        data.discId = discId;
        data.currency = price.child_value("currency");
        data.amount = *amount;
        data.amountUSD = *amountUSD;
        data.stringValue = data.currency + " " + data.amount;
        return data;
    } catch (...) {
        return std::nullopt;
    }
}

// There are three outcomes: nullopt without a product, "" when the product lacks the property or
// holds it empty, and otherwise its text.
std::optional<std::string> ProductService::getProperty(const ProductXml& product, const std::string& name) {
    pugi::xml_node entry = productOf(product);
    if (!entry) return std::nullopt;
    pugi::xml_node property = firstProperty(entry, name.c_str());
    return property ? std::string(property.text().get()) : std::string();
}

int ProductService::getPropertyInt(const ProductXml& product, const std::string& name) {
    auto text = getProperty(product, name);
    auto value = text ? readNumber(*text) : std::nullopt;
    // The bound lies below the largest 32-bit int, 2147483647, so the cast cannot overflow.
    // Missing, unreadable and too large values all become 0; a fraction is cut off, so "3.7" gives
    // 3.
    if (!value || std::fabs(*value) > 2e9) return 0;
    return static_cast<int>(std::trunc(*value));
}

void ProductService::syncProducts(const std::string& uuid, const nlohmann::json& currency,
                                  SyncCallback onSyncCallback) {
    syncCallback_ = std::move(onSyncCallback);
    // The reply may come after this service has been destroyed. Its alive_ is gone by then, the
    // lock fails and the reply is dropped; without the test getInstance() would be called for a
    // service that no longer exists.
    std::weak_ptr<bool> alive = alive_;
    ServerService::getInstance().get(
        ServerService::GET_PRODUCTS_AVAILABLE,
        [alive, uuid](const ServerReply& reply) {
            if (alive.lock()) getInstance().onSyncReply(uuid, reply);
        },
        [alive] {
            if (alive.lock()) getInstance().reportSync(false);
        },
        uuid, ServerService::RESULT_FORMAT_XML, "", nlohmann::json{{"currency", currency}});
}

void ProductService::onSyncReply(const std::string& uuid, const ServerReply& reply) {
    if (!reply.isXml()) return reportSync(false);
    // The reply is turned back into text so that the record and the live catalogue come from the
    // same source. The text is stored with its namespace declarations, which parseCatalogue
    // removes at each reading.
    const std::string text = documentText(*reply.xml());
    auto catalogue = parseCatalogue(text);
    // Nothing has been replaced up to here, so a reply that is no catalogue leaves both the record
    // and the current catalogue as they were.
    if (!catalogue) return reportSync(false);
    auto record = StorageService::getInstance().getProducts(uuid);
    record->data()[RECORD_FIELD] = text;
    record->flush();
    catalogue_ = std::move(catalogue);
    reportSync(true);
}

// Calls a copy, because the callback may start another sync and so replace syncCallback_ while it
// is still running.
void ProductService::reportSync(bool success) {
    // The slot is single: a later sync's callback answers for an earlier one too.
    if (auto callback = syncCallback_) callback(success);
}

void ProductService::loadLocalProducts(const std::string& uuid) {
    auto record = StorageService::getInstance().getProducts(uuid);
    // Cleared first, so that the test further down tells whether this player's record gave a
    // catalogue and one loaded earlier cannot pass for it.
    catalogue_.reset();
    const auto& stored = record->data();
    if (auto it = stored.find(RECORD_FIELD); it != stored.end() && it->is_string())
        catalogue_ = parseCatalogue(it->get<std::string>());
    if (catalogue_) return;
    // Reached when the record has no text or its text does not parse. The embedded catalogue is
    // not written to the record; only a successful sync does that.
    catalogue_ = parseCatalogue(readEmbedded());
    if (!catalogue_) Log::error(Log::DEFAULT, "ProductService: the embedded catalogue cannot be read");
}

// ---- purchases ---------------------------------------------------------------------------------

void ProductService::purchaseItem(const std::string& prodId, const std::string& discId,
                                  std::shared_ptr<UserProfile> profile, std::function<void()> onDone,
                                  const std::optional<purchaseInfo>& info) {
    if (!purchaseInitialized_) throw std::logic_error(INIT_PURCHASE_REQUIRED);

    // A missing product passes through getPrice as null and comes out as no price, so the single
    // test below covers an unknown product, an unknown discount and an unreadable amount.
    auto price = getPrice(getProducts(prodId), discId);
    const auto amount = price ? readNumber(price->amount) : std::nullopt;
    // Up to 9e15, which is below 2^53, whole numbers are exact in a double, so the balance
    // arithmetic loses nothing and the cast to long long cannot overflow.
    if (!price || !amount || !isCredited(prodId) || std::fabs(*amount) > 9e15) {
        // Refused as a warning: a catalogue without this product must not end the game.
        const std::string report =
            "ProductService::purchaseItem - undefined product {prodId:" + prodId + ", discId:" + discId + "}";
        Log::warning(Log::DEFAULT, report);
        CrashReporting::sendWarning(report);
        return;
    }
    if (!profile) profile = DataService::refProfile();
    if (!profile) {
        Log::warning(Log::DEFAULT, "ProductService::purchaseItem - no current profile for ", prodId);
        return;
    }

    const bool coins = price->currency == CR_COINS;
    if (!coins && price->currency != CR_CRYSTALS) return;  // store packs are bought through the store
    // Fractions are dropped from the charge: an amount of 99.9 costs 99.
    const long long cost = static_cast<long long>(std::trunc(*amount));
    const double balance = coins ? profile->ingameCoins() : profile->ingameCrystals();
    // A cost equal to the balance is allowed and leaves 0. With a balance of 50 and a cost of 80
    // nothing is charged or queued; the event carries the full cost of 80, not the missing 30.
    if (cost < 0 || balance < static_cast<double>(cost)) {
        dispatchEventWith(coins ? NOT_ENOUGH_COINS : NOT_ENOUGH_CRYSTAL, false,
                          NotEnoughData{cost, coins ? CR_COINS : CR_CRYSTALS});
        return;
    }

    // The purchase goes to the server for the current player, whoever it is charged to.
    BatchRequestService::getInstance().buyProduct(prodId, discId, price->currency, nullptr);
    // The charge comes before purchaseProcessing, which reads both balances back from the profile
    // and writes them again. With 100 coins and a cost of 80 it finds 20 and adds 0 for a product
    // that is no pack.
    if (coins)
        profile->setIngameCoins(profile->ingameCoins() - static_cast<double>(cost));
    else
        profile->setIngameCrystals(profile->ingameCrystals() - static_cast<double>(cost));
    purchaseProcessing(prodId, discId, profile);
    // Runs after the charge and the crediting, so the callback sees the profile in its final
    // state. It is not called on any of the early returns above.
    if (onDone) onDone();

    const std::string level =
        info && info->level ? std::to_string(*info->level) : lastOpenLevelText();
    KontagentService::sendEvent2(coins ? KontagentEventConstants::EVT_COINS_SPENDING
                                       : KontagentEventConstants::EVT_BARS_SPENDING,
                                 {{"st1", prodId},
                                  {"st2", info && info->location ? *info->location : ""},
                                  {"st3", "1"},
                                  {"l", level},
                                  {"v", price->amount}});
}

void ProductService::initPurchase() {
    if (purchaseInitialized_) return;
    // Set before the store is touched, so a repeated call cannot add the listeners twice and
    // credit one purchase two times. From here on purchaseItem no longer throws.
    purchaseInitialized_ = true;

    // Stays empty when none of the three platforms applies, and the store is initialised with that
    // empty name.
    std::string platform;
    if (AppConfig::isIOS())
        platform = InAppPurchase::IOS;
    else if (AppConfig::isAndroid())
        platform = InAppPurchase::ANDROID;
    else if (AppConfig::isKindle())
        platform = InAppPurchase::AMAZON;
    auto& store = InAppPurchase::getInstance();
    store.init(platform);
    storeListeners_.add(store.addEventListener(InAppPurchase::PURCHASE_SUCCESS, [this](platform::Event& e) {
        if (const auto* data = e.dataAs<purchaseData>()) onStorePurchase(*data);
    }));
    // A failed store purchase needs no undoing, because nothing is charged or credited before the
    // success event.
    storeListeners_.add(store.addEventListener(InAppPurchase::PURCHASE_FAILED, [](platform::Event&) {}));
}

void ProductService::purchaseProcessing(const std::string& prodId, const std::string& discId,
                                        std::shared_ptr<UserProfile> profile) {
    if (!profile) profile = DataService::refProfile();
    if (!profile) return;
    auto product = getProducts(prodId);
    // Both stay 0 unless the product is a pack, so the balance writes at the end change no amount
    // for anything else.
    int packCoins = 0, packCrystals = 0;
    if (isBooster(prodId)) {
        if (auto products = profile->products())
            products->setProductQuantity(prodId, getPropertyInt(product, "value"));
        else
            Log::warning(Log::DEFAULT, "ProductService: no owned products to credit ", prodId, " to");
    } else if (isPack(prodId)) {
        // A pack may carry coins, crystals or both; a property that the product lacks counts as 0.
        packCoins = getPropertyInt(product, "coins");
        packCrystals = getPropertyInt(product, "crystals");
    } else if (prodId == PR_LIVES_REFILL) {
        profile->setLives(AppConfig::MAX_LIVES);
    } else if (prodId == PR_UNLOCK_LOCATION) {
        // For this product discId also serves as the argument of the unlocking. When it comes from
        // purchaseItem and is not empty, it has already been matched with a discount in the
        // catalogue.
        profile->unlockNextChapter(discId);
    }
    // Both balances are written after every crediting, which stores and announces them.
    profile->setIngameCoins(profile->ingameCoins() + packCoins);
    profile->setIngameCrystals(profile->ingameCrystals() + packCrystals);
}

void ProductService::onStorePurchase(const purchaseData& data) {
    // What cannot be credited is left open at the store, which hands it over again at the
    // next start; only a credited purchase is finished there.
    auto leaveOpen = [&data](const std::string& why) {
        const std::string report = "ProductService: store purchase of " + data.prodId + " left open: " + why;
        Log::warning(Log::DEFAULT, report);
        CrashReporting::sendWarning(report);
    };
    // The store reports its own product id, so the entry is found by "store_id" and the game's
    // productId is read from it; everything after this works with the latter.
    auto product = getProductByStoreId(data.prodId);
    const std::string prodId = product ? product->document_element().child_value("productId") : "";
    if (!product || !isCredited(prodId)) return leaveOpen("the catalogue knows no such pack");
    auto profile = DataService::refProfile();
    if (!profile) return leaveOpen("no current player");
    // On iOS the purchase has to carry the same check id as the product's "store_check" property;
    // a product without that property is compared as "".
    if (AppConfig::isIOS() && data.checkId != getProperty(product, "store_check").value_or(""))
        return leaveOpen("the receipt names another item");

    // The order matters from here: the purchase is credited and flushLocal called before
    // finishPurchase, because a finished purchase is not handed over again. If the game stops
    // before that call, the store still holds the purchase open.
    BatchRequestService::getInstance().buyProduct(prodId, "", "USD", profile);
    purchaseProcessing(prodId, "", profile);
    profile->setPaidUser(1);
    profile->flushLocal();
    InAppPurchase::getInstance().finishPurchase(data);

    // Needed only for the reports below. A product without a readable price has been credited all
    // the same; its event then carries "" as the amount, and the advertising event is left out.
    auto price = getPrice(product);
    const char* event =
        AppConfig::isIOS() ? KontagentEventConstants::EVT_IOS_PURCHASE : KontagentEventConstants::EVT_ANDROID_PURCHASE;
    nlohmann::json payload = KontagentService::getJeisonData(event);
    payload["order_id"] = 0;
    KontagentService::sendEvent2(event, {{"st1", prodId},
                                         {"st2", price ? price->amountUSD : ""},
                                         {"st3", "USD"},
                                         {"l", purchaseLevelText()},
                                         {"v", profile->audienceTagInt()},
                                         {"data", payload}});
    if (price) AdxAdvertising::sendEvent(AdxAdvertising::ADX_FIRST_PURCHASE, price->amountUSD, "USD");
}

void ProductService::onNotEnough(const NotEnoughData& data) {
    // Any type other than CR_COINS opens the bars shop, so a further currency would need its own
    // branch here.
    if (data.type == CR_COINS)
        ShopPopups::openBuyCoins();
    else
        ShopPopups::openBuyBars();
}

}  // namespace tozzle
