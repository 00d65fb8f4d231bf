#pragma once
// Small helpers of the windows: the busy cursor for the length of a piece of work, a font
// of a family and pixel height, a named label.
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The busy cursor from construction until Aus() or the end of the scope, whichever comes
// first; the normal one again on every way out.
class TSanduhr {
public:
    TSanduhr();
    ~TSanduhr() { Aus(); }
    TSanduhr(const TSanduhr&) = delete;
    TSanduhr& operator=(const TSanduhr&) = delete;
    void Aus();

private:
    bool m_an = true;
};

// `familie` at `pixel` pixels, bold or explicitly not.
QFont Schrift(const QString& familie, int pixel, bool fett = false);

// A label of `eltern` named `name` with `inhalt`, `schrift` and `ausrichtung`.
QLabel* Beschriftung(QWidget* eltern, const char* name, const QString& inhalt, const QFont& schrift,
                     Qt::Alignment ausrichtung);
