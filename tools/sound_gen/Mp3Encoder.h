// Encodes a mono track into an MP3 file with LAME, with the LAME/Xing header frame in
// front so that players know the exact length. No ID3 tag, no date: the same samples
// always give the same bytes.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

class Mp3Encoder {
public:
    // Writes `samples` (mono, 44.1 kHz, -1..1) at `kbps` constant bit rate; false on failure.
    static bool write(const std::string& path, const std::vector<float>& samples, int kbps);
};

}  // namespace soundgen
