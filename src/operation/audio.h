#pragma once
// The audio system of TarvelSpiel: SDL's audio part on the default output device. The
// main window initialises it once at start; the game screen plays its end-of-time sound
// through the opened device.
#include <SDL2/SDL_audio.h>

#include <QString>

namespace Audio {

// Sample rate the device is opened with.
inline constexpr int Frequenz = 44100;

// Initialises SDL's audio part and opens the default output device (no flags). False
// when either fails; the program then runs without sound.
bool Initialisieren(int frequenz = Frequenz);
// Closes the device and ends SDL's audio part (also when Initialisieren failed).
void Beenden();

bool Bereit();
// The open device (0 when none) and the format SDL gave it.
SDL_AudioDeviceID Geraet();
const SDL_AudioSpec& Format();
// SDL's text of the last failure.
QString LetzterFehler();

} // namespace Audio
