// The catalogue of the saver's 12 sounds: which synthesizer makes each one, its file format,
// and the levels that make each family of sounds equally loud.
#include "sounds.h"

#include "sound_sheet.h"
#include "voices.h"
#include "wave_file.h"

#include <cstdio>

namespace {

using snd::Signal;

// Builds a table of sounds, fills it from the synthesizers, levels it and writes it out.
// GenerateSounds runs in that order because the gain of a family depends on its members having
// been synthesized: MatchRms evens out average loudness, while MatchPeak applies one shared gain
// and so keeps differences within the family. Each entry then goes to the writer its Format
// selects, and a matching sheet entry is collected for the optional picture.
enum class Format { Pcm16, PcmU8, MsAdpcmStereo };

// One catalogue row. The signals start empty and are filled by GenerateSounds; rate goes into the
// file header, so it must equal the rate handed to the synthesizer or the pitch would shift.
struct SoundFile {
    int id;
    const char* name;
    Format format;
    int rate;
    double seconds;
    Signal left;
    Signal right; // stereo files only
};

// Bells: every melody and the hour strike share one loudness (RMS over the whole file), as
// high as the loudest peak allows.
constexpr double kBellPeakLimitDb = -1.5;
// Bird calls and the door: one gain for the family, the loudest peak at this level.
constexpr double kBirdPeakDb = -1.5;
// Ticks: one gain for tic and tac; the alarm clock's ticking on its own.
constexpr double kTickPeakDb = -3.0;
constexpr double kAlarmPeakDb = -3.0;

void MatchRms(std::vector<SoundFile*> files, double peakLimitDb)
{
    double target = 1e9;
    for (SoundFile* f : files)
        target = std::min(target, snd::Rms(f->left) * snd::FromDb(peakLimitDb) / snd::Peak(f->left));
    for (SoundFile* f : files)
        snd::Scale(f->left, target / snd::Rms(f->left));
}

// The loudest peak in either channel sets the gain for the whole list. With peaks 0.5 and 1.0 and
// a target of 0.8, the results are 0.4 and 0.8. At least one file must have sound in it.
void MatchPeak(std::vector<SoundFile*> files, double peakDb)
{
    double peak = 0.0;
    for (SoundFile* f : files)
        peak = std::max({peak, snd::Peak(f->left), snd::Peak(f->right)});
    double gain = snd::FromDb(peakDb) / peak;
    for (SoundFile* f : files) {
        snd::Scale(f->left, gain);
        snd::Scale(f->right, gain);
    }
}

} // namespace

bool GenerateSounds(const std::string& soundDir, const std::string& docsDir)
{
    const double kChimeRate = 8012.0; // the stored files' rate, not 8000
    std::vector<SoundFile> files = {
        {128, "feast-day call", Format::PcmU8, 11025, 2.01, {}, {}},
        {135, "tac", Format::MsAdpcmStereo, 22050, 0.28, {}, {}},
        {136, "half-hour melody", Format::Pcm16, 8012, 7.42, {}, {}},
        {137, "quarter-past melody", Format::Pcm16, 8012, 3.94, {}, {}},
        {138, "three-quarter melody", Format::Pcm16, 8012, 10.91, {}, {}},
        {139, "full-hour melody", Format::Pcm16, 8012, 15.86, {}, {}},
        {140, "hour strike", Format::Pcm16, 8012, 3.24, {}, {}},
        {141, "tic", Format::MsAdpcmStereo, 22050, 0.16, {}, {}},
        {142, "alarm clock ticking", Format::Pcm16, 44100, 0.50, {}, {}},
        {202, "door opening", Format::Pcm16, 8012, 0.56, {}, {}},
        {203, "cuckoo call", Format::Pcm16, 8012, 0.84, {}, {}},
        {204, "last call, door closing", Format::Pcm16, 8012, 1.11, {}, {}},
    };
    // Returns a reference into the table, whose address is also passed to the matching functions,
    // so files must not grow after this point. An id missing from the table gives the first row.
    auto file = [&](int id) -> SoundFile& {
        for (SoundFile& f : files)
            if (f.id == id)
                return f;
        return files.front();
    };

    file(137).left = snd::WestminsterMelody({1}, 3.94, kChimeRate);
    file(136).left = snd::WestminsterMelody({2, 3}, 7.42, kChimeRate);
    file(138).left = snd::WestminsterMelody({4, 5, 1}, 10.91, kChimeRate);
    file(139).left = snd::WestminsterMelody({2, 3, 4, 5}, 15.86, kChimeRate);
    file(140).left = snd::HourStrike(3.24, kChimeRate);
    // Needs the five signals above complete, as the one with the least headroom decides the level
    // of the rest.
    MatchRms({&file(136), &file(137), &file(138), &file(139), &file(140)}, kBellPeakLimitDb);

    file(202).left = snd::DoorOpening(0.56, kChimeRate);
    file(203).left = snd::CuckooCall(0.84, kChimeRate);
    file(204).left = snd::LastCallAndDoorClosing(1.11, kChimeRate);
    file(128).left = snd::FeastDayCall(2.01, 11025.0);
    MatchPeak({&file(202), &file(203), &file(204), &file(128)}, kBirdPeakDb);

    snd::Stereo tic = snd::WallClockTic(0.16, 22050.0);
    snd::Stereo tac = snd::WallClockTac(0.28, 22050.0);
    file(141).left = tic.left;
    file(141).right = tic.right;
    file(135).left = tac.left;
    file(135).right = tac.right;
    MatchPeak({&file(141), &file(135)}, kTickPeakDb);
    file(142).left = snd::AlarmClockTicking(0.50, 44100.0);
    // A list of one gives this sound its own gain, independent of tic and tac.
    MatchPeak({&file(142)}, kAlarmPeakDb);

    std::vector<snd::SheetEntry> sheet;
    for (SoundFile& f : files) {
        std::string path = soundDir + "/" + std::to_string(f.id) + ".wav";
        bool ok = false;
        // The sheet entry copies the levelled signal. The PCM cases show it as it was before
        // rounding; the ADPCM case replaces it below.
        snd::SheetEntry e{f.id, f.name, "", static_cast<double>(f.rate), f.left};
        switch (f.format) {
        case Format::Pcm16:
            ok = snd::WritePcm16(path, f.left, f.rate);
            e.format = "PCM 16-bit mono";
            break;
        case Format::PcmU8:
            ok = snd::WritePcmU8(path, f.left, f.rate, 0x0128);
            e.format = "PCM 8-bit mono";
            break;
        case Format::MsAdpcmStereo: {
            ok = snd::WriteMsAdpcmStereo(path, f.left, f.right, f.rate);
            e.format = "MS ADPCM stereo, left channel as decoded";
            std::vector<int16_t> pcm;
            std::vector<int16_t> l = snd::ToPcm16(f.left), r = snd::ToPcm16(f.right);
            // Interleaves left and right for the codec. Both channels must be equally long, as
            // WallClockTick makes them.
            for (size_t i = 0; i < l.size(); ++i) {
                pcm.push_back(l[i]);
                pcm.push_back(r[i]);
            }
            // Repeats the encoding and decodes it, so the picture includes the compression noise.
            // The block size has to equal the writer's for the result to match the file.
            std::vector<int16_t> decoded = snd::MsAdpcmRoundTrip(pcm, 2, 1024);
            // Even positions hold the left channel. Dividing by 32768 brings 16-bit values back to
            // full scale 1.
            for (size_t i = 0; i < e.samples.size(); ++i)
                e.samples[i] = decoded[2 * i] / 32768.0;
            break;
        }
        }
        // Stops at the first failure; files written before it remain.
        if (!ok)
            return false;
        // Pitch labels chosen by id; the door opening and the ticks get none.
        if (f.id >= 136 && f.id <= 139)
            e.marks = {{415.3, "G#4"}, {370.0, "F#4"}, {329.6, "E4"}, {246.9, "B3"}};
        else if (f.id == 140)
            e.marks = {{164.8, "E3"}, {82.4, "hum"}, {329.6, "nominal"}};
        else if (f.id == 128 || f.id == 203 || f.id == 204)
            e.marks = {{snd::kCuckooHigh, "F5"}, {snd::kCuckooLow, "D5"}};
        sheet.push_back(e);
    }
    // An empty docsDir skips the picture.
    if (!docsDir.empty() && !snd::DrawSoundSheet(docsDir + "/sounds.png", sheet))
        return false;
    return true;
}
