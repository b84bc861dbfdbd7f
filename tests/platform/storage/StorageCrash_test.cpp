// A process killed in the middle of a run of flushes leaves its record whole: the last
// flushed content, never a mix of two flushes or a torn write.
#include "platform/storage/StorageRecord.h"

#include "StorageTestFixture.h"

#include "platform/core/Crypto.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

using platform::Crypto;
using platform::StorageRecord;
using platform::test::StorageTest;

namespace {

// A body whose parts all follow from the counter, large enough to span several pages.
nlohmann::json bodyFor(int counter) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < counter % 40 + 1; ++i) items.push_back(counter);
    return {{"counter", counter},
            {"items", items},
            {"padding", std::string(6000 + counter % 500, static_cast<char>('a' + counter % 26))},
            {"check", Crypto::md5Hex(std::to_string(counter))}};
}

using StorageCrashTest = StorageTest;

TEST_F(StorageCrashTest, ARecordFlushedByAKilledProcessReopensIntact) {
    constexpr int kFlushesBeforeKill = 25;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: flushes for ever, telling the parent after each flush has returned.
        close(pipeFds[0]);
        auto record = StorageRecord::getLocal("progress_-1");
        for (int counter = 1;; ++counter) {
            record->data() = bodyFor(counter);
            if (!record->flush()) _exit(1);
            const char tick = 'f';
            if (write(pipeFds[1], &tick, 1) != 1) _exit(2);
        }
    }

    close(pipeFds[1]);
    int acknowledged = 0;
    char buffer[64];
    while (acknowledged < kFlushesBeforeKill) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the writer died on its own
        acknowledged += static_cast<int>(n);
    }
    kill(child, SIGKILL);  // somewhere inside a later flush
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_GE(acknowledged, kFlushesBeforeKill) << "the writer stopped by itself";
    ASSERT_TRUE(WIFSIGNALED(status));

    restart();
    auto record = StorageRecord::getLocal("progress_-1");
    const nlohmann::json& data = record->data();
    ASSERT_TRUE(data.contains("counter")) << data.dump().substr(0, 200);
    const int counter = data["counter"].get<int>();
    EXPECT_GE(counter, acknowledged);  // every acknowledged flush is durable
    EXPECT_EQ(data, bodyFor(counter));

    // The database is still good for writing.
    record->data()["after"] = true;
    EXPECT_TRUE(record->flush());
}

}  // namespace
