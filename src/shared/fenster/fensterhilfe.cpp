/*
 * Helpers for windows: an override wait cursor tied to an object's lifetime, and factories for
 * pixel-sized fonts and named labels.
 */
#include "fensterhilfe.h"

#include <QApplication>
#include <QLabel>

TSanduhr::TSanduhr()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TSanduhr::Aus()
{
    // m_an makes a second call, or the destructor after Aus(), leave the cursor stack alone.
    if (m_an)
        QApplication::restoreOverrideCursor();
    m_an = false;
}

QFont Schrift(const QString& familie, int pixel, bool fett)
{
    QFont f(familie);
    f.setPixelSize(pixel);
    f.setBold(fett);
    return f;
}

QLabel* Beschriftung(QWidget* eltern, const char* name, const QString& inhalt, const QFont& schrift,
                     Qt::Alignment ausrichtung)
{
    auto* l = new QLabel(inhalt, eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(schrift);
    l->setAlignment(ausrichtung);
    return l;
}
