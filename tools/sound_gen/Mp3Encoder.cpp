/*
 * Encodes the whole buffer in one pass: set up LAME, encode, flush, put the finished header frame
 * over the reserved one, then open the file. All bytes are gathered in memory first, so a failed
 * encode returns before an existing file at the path is truncated.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>

#include "Track.h"

namespace soundgen {

bool Mp3Encoder::write(const std::string& path, const std::vector<float>& samples, int kbps) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> gfp(lame_init(), &lame_close);
    if (!gfp) return false;
    lame_set_in_samplerate(gfp.get(), kSampleRate);
    lame_set_out_samplerate(gfp.get(), kSampleRate);
    lame_set_num_channels(gfp.get(), 1);
    lame_set_mode(gfp.get(), MONO);
    lame_set_brate(gfp.get(), kbps);
    lame_set_quality(gfp.get(), 2);
    lame_set_bWriteVbrTag(gfp.get(), 1);
    lame_set_write_id3tag_automatic(gfp.get(), 0);
    if (lame_init_params(gfp.get()) < 0) return false;

    const int n = static_cast<int>(samples.size());
    // Room for the worst case of n samples, plus 16384 bytes for the flush, which gets only what
    // is left after `bytes`. One second, 44100 samples, gives 55125 + 7200 + 16384 = 78709.
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * n + 7200) + 16384);
    int bytes = lame_encode_buffer_ieee_float(gfp.get(), samples.data(), samples.data(), n, out.data(),
                                              static_cast<int>(out.size()));
    if (bytes < 0) return false;
    const int tail = lame_encode_flush(gfp.get(), out.data() + bytes, static_cast<int>(out.size()) - bytes);
    if (tail < 0) return false;
    bytes += tail;

    // The header frame reserved at the start is filled in now that the length is known.
    std::vector<unsigned char> tag(16384);
    const size_t tagBytes = lame_get_lametag_frame(gfp.get(), tag.data(), tag.size());
    // The header replaces bytes already encoded and adds none, so it must fit within them.
    if (tagBytes > static_cast<size_t>(bytes)) return false;
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagBytes), out.begin());

    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    return std::fwrite(out.data(), 1, static_cast<size_t>(bytes), file.get()) == static_cast<size_t>(bytes);
}

}  // namespace soundgen
