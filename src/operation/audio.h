#pragma once
// The audio system of TarvelSpiel: SDL's audio part on the default output device. The
// main window initialises it once at start; the game screen plays its end-of-time sound
// through the opened device.
#include <SDL2/SDL_audio.h>

#include <QString>

#include <cstddef>
#include <cstdint>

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

// Sounds for the open device. A stream is a WAV file read from memory and converted to
// the device's format once, when it is created; the samples are the audio system's own
// from then on, so the caller may release its copy of the file at once. Playing queues a
// copy of the samples on the device, so releasing a stream never cuts off or touches a
// sound that is still playing. Handle 0 is no stream; calls on it fail (return false).
using Stream = uint32_t;
// 0 when there is no open device or the bytes are no WAV file SDL can read.
Stream StreamErzeugen(const void* daten, size_t laenge);
// Sets the position (bytes of the converted samples) the next play starts from.
bool PositionSetzen(Stream stream, uint64_t position);
// Plays the stream from its position (from the start with vonVorn); a sound of this
// program that still plays is cut off first.
bool Abspielen(Stream stream, bool vonVorn);
void StreamFreigeben(Stream stream);
// Output volume of the program's sounds, 0 to 1 (applied to every sound played later).
float Lautstaerke();
bool LautstaerkeSetzen(float wert);

} // namespace Audio
