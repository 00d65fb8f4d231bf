/*
 * Keeps one SDL output device and a table of sounds in file-scope state. Initialisieren opens the
 * device for queued audio, StreamErzeugen decodes a WAV file from memory and converts it once to
 * the device's format, and Abspielen queues a copy of the samples from the stored position.
 * Beenden closes the device and drops every sound, since their samples fit only that device's
 * format. The volume is a global factor applied while a sound is queued, so sound already queued
 * keeps its level.
 */
#include "audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {
// 0 means no open device; each function that plays or creates a sound checks it first.
SDL_AudioDeviceID g_geraet = 0;
SDL_AudioSpec g_format{};
// Records that the subsystem was started, so Beenden quits it once, also after a failed open.
bool g_sdlAudio = false;
QString g_fehler;

// A sound in the device's format and where its next play starts.
struct TKlang {
    std::vector<Uint8> Daten;
    uint64_t Position = 0;
};
// g_letzterStream only grows, so a released handle is never handed out again and stays invalid.
std::map<Audio::Stream, TKlang> g_klaenge;
Audio::Stream g_letzterStream = 0;
float g_lautstaerke = 1.0f;

// Bytes per sample frame: 16-bit stereo gives 2 * 2 = 4. Clamped to at least 1 so the modulo in
// PositionSetzen never divides by zero after Beenden has reset the format.
int rahmenGroesse()
{
    return std::max(1, int(SDL_AUDIO_BITSIZE(g_format.format) / 8) * std::max<int>(1, g_format.channels));
}
} // namespace

namespace Audio {

bool Initialisieren(int frequenz)
{
    // Closing first means a second call drops the earlier device and its converted sounds.
    Beenden();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        g_fehler = QString::fromUtf8(SDL_GetError());
        return false;
    }
    g_sdlAudio = true;
    SDL_AudioSpec wunsch{};
    wunsch.freq = frequenz;
    wunsch.format = AUDIO_S16SYS;
    wunsch.channels = 2;
    wunsch.samples = 4096;
    wunsch.callback = nullptr; // sounds are queued
    // nullptr: the system's default device; no allowed changes: SDL converts for us.
    g_geraet = SDL_OpenAudioDevice(nullptr, 0, &wunsch, &g_format, 0);
    if (g_geraet == 0) {
        g_fehler = QString::fromUtf8(SDL_GetError());
        Beenden();
        return false;
    }
    // An empty queue plays silence; queued sounds start at once.
    SDL_PauseAudioDevice(g_geraet, 0);
    g_fehler.clear();
    return true;
}

void Beenden()
{
    if (g_geraet != 0) {
        SDL_CloseAudioDevice(g_geraet);
        g_geraet = 0;
    }
    // Converted for the closed device: of no use for another one.
    g_klaenge.clear();
    if (g_sdlAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_sdlAudio = false;
    }
    g_format = SDL_AudioSpec{};
}

bool Bereit()
{
    return g_geraet != 0;
}

SDL_AudioDeviceID Geraet()
{
    return g_geraet;
}

const SDL_AudioSpec& Format()
{
    return g_format;
}

QString LetzterFehler()
{
    return g_fehler;
}

Stream StreamErzeugen(const void* daten, size_t laenge)
{
    // The upper limit comes from SDL_RWFromConstMem taking an int size.
    if (g_geraet == 0 || !daten || laenge == 0 || laenge > size_t(INT32_MAX))
        return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(daten, int(laenge));
    if (!rw) {
        g_fehler = QString::fromUtf8(SDL_GetError());
        return 0;
    }
    SDL_AudioSpec wav{};
    Uint8* puffer = nullptr;
    Uint32 groesse = 0;
    // Closes rw (freesrc 1); the file's bytes are not read after this call.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &puffer, &groesse)) {
        g_fehler = QString::fromUtf8(SDL_GetError());
        return 0;
    }
    SDL_AudioCVT cvt{};
    const int noetig = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, g_format.format,
                                         g_format.channels, g_format.freq);
    if (noetig < 0) {
        g_fehler = QString::fromUtf8(SDL_GetError());
        SDL_FreeWAV(puffer);
        return 0;
    }
    TKlang klang;
    if (noetig == 0) {
        klang.Daten.assign(puffer, puffer + groesse);
    } else {
        // SDL converts in place and needs len * len_mult bytes of room; len_cvt then gives the
        // converted length.
        std::vector<Uint8> arbeit(size_t(groesse) * size_t(cvt.len_mult));
        std::copy(puffer, puffer + groesse, arbeit.begin());
        cvt.buf = arbeit.data();
        cvt.len = int(groesse);
        if (SDL_ConvertAudio(&cvt) != 0) {
            g_fehler = QString::fromUtf8(SDL_GetError());
            SDL_FreeWAV(puffer);
            return 0;
        }
        arbeit.resize(size_t(cvt.len_cvt));
        klang.Daten = std::move(arbeit);
    }
    SDL_FreeWAV(puffer);
    const Stream stream = ++g_letzterStream;
    g_klaenge.emplace(stream, std::move(klang));
    return stream;
}

bool PositionSetzen(Stream stream, uint64_t position)
{
    const auto it = g_klaenge.find(stream);
    if (it == g_klaenge.end())
        return false;
    const uint64_t rahmen = uint64_t(rahmenGroesse());
    // Rounds down to a whole frame and clamps to the end: with 4-byte frames, 10 becomes 8; a
    // position past the end makes the next play queue nothing.
    it->second.Position = std::min<uint64_t>(position - position % rahmen, it->second.Daten.size());
    return true;
}

bool Abspielen(Stream stream, bool vonVorn)
{
    const auto it = g_klaenge.find(stream);
    if (it == g_klaenge.end() || g_geraet == 0)
        return false;
    TKlang& klang = it->second;
    if (vonVorn)
        klang.Position = 0;
    // Dropping what this device still has queued is what cuts off a sound that is playing.
    SDL_ClearQueuedAudio(g_geraet);
    const size_t ab = size_t(std::min<uint64_t>(klang.Position, klang.Daten.size()));
    const size_t laenge = klang.Daten.size() - ab;
    if (laenge == 0)
        return true;
    // Filled with the format's silence value because SDL_MixAudioFormat mixes into the destination
    // instead of overwriting it.
    std::vector<Uint8> ausgabe(laenge, g_format.silence);
    if (g_lautstaerke >= 1.0f) {
        std::copy(klang.Daten.begin() + ptrdiff_t(ab), klang.Daten.end(), ausgabe.begin());
    } else {
        // Volume 0.5 gives int(0.5 * 128 + 0.5) = 64 on SDL's scale up to SDL_MIX_MAXVOLUME (128).
        const int stufe = int(g_lautstaerke * float(SDL_MIX_MAXVOLUME) + 0.5f);
        SDL_MixAudioFormat(ausgabe.data(), klang.Daten.data() + ab, g_format.format, Uint32(laenge), stufe);
    }
    // The position moves to the end, so a later play without vonVorn queues nothing until
    // PositionSetzen is called.
    klang.Position = klang.Daten.size();
    if (SDL_QueueAudio(g_geraet, ausgabe.data(), Uint32(laenge)) != 0) {
        g_fehler = QString::fromUtf8(SDL_GetError());
        return false;
    }
    return true;
}

void StreamFreigeben(Stream stream)
{
    g_klaenge.erase(stream);
}

float Lautstaerke()
{
    return g_lautstaerke;
}

bool LautstaerkeSetzen(float wert)
{
    // Written as a negated range test so NaN is rejected too.
    if (!(wert >= 0.0f && wert <= 1.0f))
        return false;
    g_lautstaerke = wert;
    return true;
}

} // namespace Audio
