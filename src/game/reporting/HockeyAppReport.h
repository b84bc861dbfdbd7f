#pragma once
// The crash reporter of the crash-report service: the report text and its upload as one
// multipart part.
#include <functional>
#include <memory>
#include <string>

#include "game/reporting/AbstractCrashReport.h"

namespace tozzle {

class HockeyAppReport : public AbstractCrashReport {
public:
    static constexpr const char* PART_NAME = "log";
    static constexpr const char* FILE_NAME = "crash.log";
    static constexpr const char* CONTENT_TYPE = "application/octet-stream";
    static constexpr const char* TRANSFER_ENCODING = "binary";

    // `serviceBase` is the scheme and host of the crash-report service ("https://host").
    HockeyAppReport(std::string appId, std::string serviceBase, std::string packageName, const std::string& recordName,
                    std::string version, int maxCrashes);

    void submitCrashLog(const std::string& trace, bool closeApp = true) override;

    const std::string& appId() const { return appId_; }
    const std::string& packageName() const { return packageName_; }
    const std::string& version() const { return version_; }
    const std::string& model() const { return modelLine_; }
    const std::string& url() const { return url_; }

    // The report text around a trace, as built for its first upload.
    std::string buildReport(const std::string& trace) const;

protected:
    void submitSOCrashLog(const std::string& text) override;

private:
    void upload(HockeyHttpClient client);

    std::string appId_, packageName_, version_, modelLine_, url_;
    // Answers that arrive after the reporter is gone are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tozzle
