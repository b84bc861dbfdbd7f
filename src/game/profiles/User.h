#pragma once
// The record of one player: the logged-in player (UserProfile) or a friend. Texts that were
// never set are absent (distinct from ""); reals that were never set are NaN.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/EventDispatcher.h"

namespace tozzle {

class User : public platform::EventDispatcher {
public:
    static constexpr const char* TYPE_NAME = "com.brindlewick.profiles.User";
    using Text = std::optional<std::string>;

    User() = default;
    ~User() override = default;

    // The names given at login ({firstName, lastName}); null when none. Not stored.
    const nlohmann::json& fbUserData() const { return fbUserData_; }
    void setFBUserData(nlohmann::json names) { fbUserData_ = std::move(names); }

    const std::string& uuid() const { return uuid_; }
    void setUuid(const std::string& v) { uuid_ = v; }
    const Text& firstName() const { return firstName_; }
    void setFirstName(Text v) { firstName_ = std::move(v); }
    const Text& lastName() const { return lastName_; }
    void setLastName(Text v) { lastName_ = std::move(v); }
    const Text& email() const { return email_; }
    void setEmail(Text v) { email_ = std::move(v); }
    const Text& gender() const { return gender_; }
    void setGender(Text v) { gender_ = std::move(v); }
    virtual double level() const { return level_; }
    void setLevel(double v) { level_ = v; }
    const Text& locale() const { return locale_; }
    void setLocale(Text v) { locale_ = std::move(v); }
    double timestamp() const { return timestamp_; }
    void setTimestamp(double v) { timestamp_ = v; }
    double totalLives() const { return totalLives_; }
    void setTotalLives(double v) { totalLives_ = v; }
    double paidUser() const { return paidUser_; }
    void setPaidUser(double v) { paidUser_ = v; }
    const std::string& url() const { return url_; }   // "" means the social network's default picture
    void setUrl(const std::string& v) { url_ = v; }

    // Drops fbUserData and every event listener.
    virtual void dispose();

    // The users, in list order, for whom `level <op> user.level` holds. The given level
    // stands on the left: ">=" keeps the users whose level is at most the given one. The
    // operator is ">=", "<=" or "!="; any other text compares for equality. A user whose
    // level is not a number matches only "!=".
    template <class U>
    static std::vector<std::shared_ptr<U>> filterByLevel(const std::vector<std::shared_ptr<U>>& users, int level,
                                                         const std::string& op = "==") {
        std::vector<std::shared_ptr<U>> out;
        for (const auto& user : users)
            if (user && levelHolds(level, op, user->level())) out.push_back(user);
        return out;
    }
    static bool levelHolds(int level, const std::string& op, double userLevel);

    virtual nlohmann::json storedProperties() const;
    virtual void assignStoredProperties(const nlohmann::json& props);

protected:
    // The level as stored, whatever a subclass reads instead.
    double storedLevel() const { return level_; }

private:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    nlohmann::json fbUserData_;
    std::string uuid_;
    Text firstName_, lastName_, email_, gender_;
    double level_ = NaN;
    Text locale_;
    double timestamp_ = NaN;
    double totalLives_ = NaN;
    double paidUser_ = 0;
    std::string url_;
};

}  // namespace tozzle
