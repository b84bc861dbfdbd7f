/*
 * Wraps a synchronous native call so that it also leaves one JSON line in the journal file.
 * invoke() makes a masked copy of the arguments, runs the call with the real ones, then hands copy
 * and outcome to journal().
 */
#include "platform/native/JournaledExtension.h"

#include "platform/storage/AppendFile.h"

namespace platform {

JournaledExtension::JournaledExtension(std::string extensionId, std::string journalFile)
    : NativeExtension(std::move(extensionId)), journalFile_(std::move(journalFile)) {}

std::string JournaledExtension::masked(const nlohmann::json& value) {
    // Only null and the empty string count as not set; 0 and false are reported as set.
    const bool set = !(value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()));
    return set ? "(secret, set)" : "(secret, not set)";
}

std::pair<NativeOutcome, nlohmann::json> JournaledExtension::invoke(const std::string& operation,
                                                                    nlohmann::json args,
                                                                    std::initializer_list<std::size_t> secret) {
    // Copied before args is moved into callSync() below. Positions beyond the end of the list are
    // skipped.
    nlohmann::json shown = args;
    for (std::size_t index : secret)
        if (shown.is_array() && index < shown.size()) shown[index] = masked(shown[index]);
    auto answer = callSync(operation, std::move(args));
    journal(operation, shown, answer.first);
    return answer;
}

void JournaledExtension::journal(const std::string& operation, const nlohmann::json& args, NativeOutcome outcome) {
    // Opened for each line: the storage folder may change between runs of a test suite,
    // and a journal that cannot be written costs the game nothing.
    auto file = AppendFile::open(journalFile_);
    if (!file) return;
    nlohmann::json line{{"extension", extensionId()},
                        {"operation", operation},
                        {"args", args},
                        {"outcome", std::string(outcomeName(outcome))}};
    // Indent -1 keeps the object on one line, and line breaks inside strings are escaped. With the
    // replace handler, invalid UTF-8 becomes a replacement character; the default handler would
    // throw.
    file->write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace platform
