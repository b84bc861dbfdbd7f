#pragma once
// Player objects kept in storage records as typed objects: the class's type name beside its
// stored properties. Reading one back makes an instance with its constructor and assigns the
// properties through its setters, so a setter's side effects run while loading. Within a run
// a record hands out the same live object for as long as someone holds it.
//
// A storable class T offers:
//   static constexpr const char* TYPE_NAME;           "com.brindlewick.profiles." + class name
//   nlohmann::json storedProperties() const;          its public read-write data properties
//   void assignStoredProperties(const nlohmann::json&);  through its setters
// and a default constructor.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/StorageRecord.h"

namespace tozzle {

class TypedRecord {
public:
    static constexpr const char* TYPE_KEY = "type";
    static constexpr const char* PROPERTIES_KEY = "properties";

    // {type, properties}.
    static nlohmann::json wrap(const std::string& typeName, nlohmann::json properties);
    // The stored properties when `stored` is a typed object of that type, else nullptr.
    static const nlohmann::json* propertiesOf(const nlohmann::json& stored, const std::string& typeName);

    template <class T>
    static nlohmann::json write(const T& object) {
        return wrap(T::TYPE_NAME, object.storedProperties());
    }

    // A new object from a typed object of T's type, or nullptr.
    template <class T>
    static std::shared_ptr<T> read(const nlohmann::json& stored) {
        const nlohmann::json* props = propertiesOf(stored, T::TYPE_NAME);
        if (!props) return nullptr;
        auto object = std::make_shared<T>();
        object->assignStoredProperties(*props);
        return object;
    }

    // A copy of the stored properties only, the way they would come back from storage.
    template <class T>
    static std::shared_ptr<T> deepCopy(const T& object) {
        return read<T>(nlohmann::json::parse(write(object).dump()));
    }

    // The live object of the record's key: the one handed out earlier in this run while it
    // is still held, else one read from the stored typed object, else nullptr.
    template <class T>
    static std::shared_ptr<T> load(const std::shared_ptr<platform::StorageRecord>& record, const std::string& key) {
        if (auto live = std::static_pointer_cast<T>(findLive(record, key, T::TYPE_NAME))) return live;
        if (!record->data().is_object() || !record->data().contains(key)) return nullptr;
        auto object = read<T>(record->data()[key]);
        if (object) remember(record, key, T::TYPE_NAME, object);
        return object;
    }

    // A player's object under the record's key: a copy of the object stored in `source`
    // when a source record is given and holds one, else the record's own, else a new one.
    // A copy or a new object gets the player's id through assignId(T&) and becomes the
    // record's live object.
    template <class T, class AssignId>
    static std::shared_ptr<T> loadOrMake(const std::shared_ptr<platform::StorageRecord>& record,
                                         const std::shared_ptr<platform::StorageRecord>& source,
                                         const std::string& key, AssignId assignId) {
        std::shared_ptr<T> object;
        if (source) {
            if (auto stored = load<T>(source, key)) {
                object = deepCopy(*stored);
                assignId(*object);
                put(record, key, object);
            }
        }
        if (!object) object = load<T>(record, key);
        if (!object) {
            object = std::make_shared<T>();
            assignId(*object);
            put(record, key, object);
        }
        return object;
    }

    // Makes the object the record's live object under the key and stores its properties in
    // the record's content (written with the record's next flush).
    template <class T>
    static void put(const std::shared_ptr<platform::StorageRecord>& record, const std::string& key,
                    const std::shared_ptr<T>& object) {
        remember(record, key, T::TYPE_NAME, object);
        store(*record, key, *object);
    }

    // Brings the record's content up to date with the object (no flush).
    template <class T>
    static void store(platform::StorageRecord& record, const std::string& key, const T& object) {
        if (!record.data().is_object()) record.data() = nlohmann::json::object();
        record.data()[key] = write(object);
    }

private:
    static std::shared_ptr<void> findLive(const std::shared_ptr<platform::StorageRecord>& record,
                                          const std::string& key, const std::string& typeName);
    static void remember(const std::shared_ptr<platform::StorageRecord>& record, const std::string& key,
                         const std::string& typeName, std::shared_ptr<void> object);
};

}  // namespace tozzle
