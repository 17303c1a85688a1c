/*
 * Works out how long a sound lasts without decoding it. soundFileLength() picks a reader by
 * extension, and each reader divides two numbers from the file: data bytes by bytes per second for
 * .wav, the final sample position by the sample rate for .ogg. Input that does not fit yields
 * nullopt.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng {

namespace {

// Built byte by byte, so the host's byte order does not matter. The top byte is made unsigned
// first, as shifting it as an int could reach the sign bit.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
int64_t le64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

std::optional<double> wavLength(std::ifstream& in) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) || std::memcmp(riff + 8, "WAVE", 4))
        return std::nullopt;
    uint32_t byteRate = 0;
    // Walk the chunks; a bounded number, so a corrupt size cannot keep us here.
    for (int i = 0; i < 64; ++i) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
        const uint32_t size = le32(head + 4);
        if (!std::memcmp(head, "fmt ", 4)) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            byteRate = le32(fmt + 8);
            // Skips the rest of a longer format chunk plus the pad byte after an odd size: size 18
            // skips 2, size 17 skips 1 + 1.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(head, "data", 4)) {
            // The format chunk must come before the data. This also rules out dividing by 0.
            if (byteRate == 0) return std::nullopt;
            // For example, 176400 bytes at 88200 per second last 2 s.
            return static_cast<double>(size) / byteRate;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> vorbisLength(std::ifstream& in) {
    // The identification header sits in the first page: "\x01vorbis", version, channels, rate.
    std::array<unsigned char, 4096> first{};
    // A file under 4096 bytes puts the stream in a failed state here, so it is cleared before the
    // seeks below.
    in.read(reinterpret_cast<char*>(first.data()), first.size());
    const size_t got = static_cast<size_t>(in.gcount());
    if (got < 28 || std::memcmp(first.data(), "OggS", 4)) return std::nullopt;
    uint32_t rate = 0;
    for (size_t i = 0; i + 16 <= got; ++i) {
        if (first[i] == 1 && !std::memcmp(first.data() + i + 1, "vorbis", 6)) {
            // The rate follows 1 type byte, 6 of "vorbis", 4 of version and 1 of channels, hence
            // offset 12. The loop bound keeps its 4 bytes in range.
            rate = le32(first.data() + i + 12);
            break;
        }
    }
    if (rate == 0) return std::nullopt;
    // The last page's granule position counts the samples.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An Ogg page is at most 65307 bytes, so this tail can hold the whole last page.
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<unsigned char> end(static_cast<size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(reinterpret_cast<char*>(end.data()), tail)) return std::nullopt;
    // Searches backwards to meet the last page first. Starting 14 bytes short leaves room for the
    // 8-byte position at offset 6.
    for (size_t i = end.size() >= 14 ? end.size() - 14 : 0; i-- > 0;) {
        if (!std::memcmp(end.data() + i, "OggS", 4)) {
            const int64_t granule = le64(end.data() + i + 6);
            if (granule < 0) return std::nullopt;
            return static_cast<double>(granule) / rate;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> soundFileLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The match is case-sensitive: ".WAV" gives nothing.
    const std::string ext = file.extension().string();
    if (ext == ".wav") return wavLength(in);
    if (ext == ".ogg") return vorbisLength(in);
    return std::nullopt;
}

}  // namespace eng
