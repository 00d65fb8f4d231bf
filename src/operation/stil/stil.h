#pragma once
// The program's visual style, carried in its resources.
#include <QString>

class QApplication;

namespace Stil {

inline constexpr const char* AmethystKamri = "Amethyst Kamri";

// Applies the named style to the application. False, with the look left as it was,
// when the program carries no such style or it cannot be read.
bool Anwenden(QApplication& app, const QString& name);

} // namespace Stil
