#pragma once
// The one instance of a service class, made on first use and dropped by reset() between
// tests. The class's constructor calls claim(), so a second construction fails the way the
// game's singletons do. Held by std::shared_ptr, so display objects can be singletons too.
#include <memory>
#include <stdexcept>

namespace tozzle {

inline constexpr const char* SINGLETON_ERROR = "Singleton class, use getInstance()!";

template <class T>
class Singleton {
public:
    static T& instance() { return *shared(); }
    static const std::shared_ptr<T>& shared() {
        if (!slot()) slot() = std::shared_ptr<T>(new T());
        return slot();
    }
    static bool exists() { return claimed(); }
    static void reset() {
        slot().reset();
        claimed() = false;
    }
    // Called by T's constructor; throws when an instance was made already.
    static void claim() {
        if (claimed()) throw std::logic_error(SINGLETON_ERROR);
        claimed() = true;
    }

private:
    static std::shared_ptr<T>& slot() {
        static std::shared_ptr<T> s;
        return s;
    }
    static bool& claimed() {
        static bool c = false;
        return c;
    }
};

}  // namespace tozzle
