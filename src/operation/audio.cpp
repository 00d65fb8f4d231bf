#include "audio.h"

#include <SDL2/SDL.h>

namespace {
SDL_AudioDeviceID g_geraet = 0;
SDL_AudioSpec g_format{};
bool g_sdlAudio = false;
QString g_fehler;
} // namespace

namespace Audio {

bool Initialisieren(int frequenz)
{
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

} // namespace Audio
