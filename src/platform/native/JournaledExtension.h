#pragma once
// A stand-in that, beside the in-memory record of NativeExtension, appends every call as one
// JSON line to a journal file in the application storage folder, so a desktop run leaves a
// readable trace of what the game asked of the native side. Arguments that carry keys, ids
// or signatures are written masked: only whether they were set reaches the file.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/native/NativeExtension.h"

namespace platform {

class JournaledExtension : public NativeExtension {
public:
    JournaledExtension(std::string extensionId, std::string journalFile);

    // A plain file name in the storage folder, e.g. "native_adx.jsonl".
    const std::string& journalFile() const { return journalFile_; }

    // The text that stands for a secret argument in the journal.
    static std::string masked(const nlohmann::json& value);

protected:
    // A synchronous native function: recorded, journaled, answered with its script.
    // `args` is the list of arguments in call order; the positions in `secret` are masked
    // in the journal (never in the in-memory record, which only tests read).
    std::pair<NativeOutcome, nlohmann::json> invoke(const std::string& operation, nlohmann::json args,
                                                    std::initializer_list<std::size_t> secret = {});

private:
    void journal(const std::string& operation, const nlohmann::json& args, NativeOutcome outcome);

    std::string journalFile_;
};

}  // namespace platform
