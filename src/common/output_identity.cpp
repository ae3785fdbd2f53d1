#include "common/output_identity.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "common/report_file.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

constexpr std::size_t kLanes = 4;
constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
// The lanes start apart, so that equal words in two lanes do not leave them
// equal.
constexpr std::array<std::uint64_t, kLanes> kLaneStarts = {
    0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ae16a3b2f90404full, 0xc3a5c85c97cb3127ull};
// Odd, so the multiplication can be undone; its bits spread every bit of
// the product's lower half up through the upper half.
constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;

// One word into a lane value.  The exclusive or, the multiplication by an
// odd number and the fold of the upper half into the lower each can be
// undone, for a given lane value and for a given word alike.
std::uint64_t Mix(std::uint64_t value, std::uint64_t word) {
    value = (value ^ word) * kMultiplier;
    return value ^ (value >> 32);
}

std::uint64_t WordAt(const char* bytes, std::size_t count = kWordBytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

}  // namespace

std::uint64_t ContentHash(std::string_view bytes) {
    std::array<std::uint64_t, kLanes> lanes = kLaneStarts;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // Four chains that do not wait for one another.
    for (; left >= kLanes * kWordBytes; p += kLanes * kWordBytes, left -= kLanes * kWordBytes)
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            lanes[lane] = Mix(lanes[lane], WordAt(p + lane * kWordBytes));
    // Fewer than four words remain: the whole ones go to the lanes in turn,
    // the last bytes, padded with zeros, to the next.
    std::size_t lane = 0;
    for (; left >= kWordBytes; p += kWordBytes, left -= kWordBytes, ++lane)
        lanes[lane] = Mix(lanes[lane], WordAt(p));
    if (left > 0) lanes[lane] = Mix(lanes[lane], WordAt(p, left));

    // The length tells content from the same content padded with zeros.
    std::uint64_t hash = bytes.size();
    for (const std::uint64_t value : lanes) hash = Mix(hash, value);
    return hash;
}

void KeepFirstReadOutput(Run& run, std::string_view content) {
    run.FirstReadOutputs(run.MoleculeIndex) = {true, content.size(), ContentHash(content)};
}

bool SameAsFirstReadOutput(const Run& run, std::string_view content) {
    const OutputIdentity& first = run.FirstReadOutputs(run.MoleculeIndex);
    return !first.known || (first.size == content.size() && first.hash == ContentHash(content));
}

std::string OutputChangedLine(const Run& run) {
    return "     The file " + run.CurrentFileName + " has changed since the run first read it.";
}

void AppendOutputChangedBlock(Run& run, std::string_view readAgainFor, const std::string& reason) {
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendAttentionBlock(
        run, {RegardingLine(run.CurrentMoleculeName),
              "     Its MOPAC output cannot be read again for " + std::string(readAgainFor) + ".",
              reason, "     The MOPAC outputs must stay unchanged until the run ends."}));
}

}  // namespace talmiro
