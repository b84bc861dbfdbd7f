#pragma once
// Fresh process-wide state for one game test: a private storage folder, the default
// settings, a manual clock, a runtime with the chosen device profile and no logger,
// reporter or shared HTTP loader left over from another test.
#include <filesystem>
#include <functional>
#include <string>

namespace tozzle::test {

// The bytes of a file ("" when missing).
std::string readFile(const std::filesystem::path& path);

class GameTestEnvironment {
public:
    explicit GameTestEnvironment(const std::string& deviceProfile = "desktop");
    ~GameTestEnvironment();

    const std::filesystem::path& storageFolder() const { return storage_; }
    // Switches the device persona and redoes the platform detection.
    void useDevice(const std::string& deviceProfile);
    // Contents of a file in the storage folder ("" when missing).
    std::string readStorageFile(const std::string& name) const;

    // Polls the shared HTTP loader and drains the main queue until `done` holds or 30 s of
    // real time pass; false on time-out.
    static bool pumpUntil(const std::function<bool()>& done);

private:
    void resetAll();
    std::filesystem::path storage_;
};

}  // namespace tozzle::test
