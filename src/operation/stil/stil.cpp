/*
 * Applies a named style by loading its style sheet from the compiled-in resources and combining it
 * with the Fusion base style and a fixed palette. Every check runs before the application is
 * touched: the name is known, the file is readable, the sheet is not empty and the base style can
 * be created. So a false return leaves the look as it was.
 */
#include "stil.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

static void stilRessourcenLaden()
{
    // The resources live in a static library: register them explicitly.
    Q_INIT_RESOURCE(stil);
}

namespace {

QString ressource(const QString& name)
{
    // Only the one style name is known; any other name gives an empty path, which Anwenden treats
    // as an unknown style.
    if (name == QLatin1String(Stil::AmethystKamri))
        return QStringLiteral(":/stil/amethystkamri.qss");
    return {};
}

QPalette amethystPalette()
{
    QPalette p;
    const QColor lavendel(0xdd, 0xd5, 0xea);
    const QColor tief(0x2a, 0x1d, 0x3d);
    const QColor amethyst(0x4a, 0x35, 0x66);
    const QColor auswahl(0x6b, 0x4c, 0x9a);
    p.setColor(QPalette::Window, lavendel);
    p.setColor(QPalette::WindowText, tief);
    p.setColor(QPalette::Base, QColor(0xf7, 0xf4, 0xfb));
    p.setColor(QPalette::AlternateBase, QColor(0xe9, 0xe2, 0xf3));
    p.setColor(QPalette::Text, tief);
    p.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x7f, 0x99));
    p.setColor(QPalette::Button, amethyst);
    p.setColor(QPalette::ButtonText, QColor(0xf3, 0xee, 0xfa));
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, auswahl);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xfb, 0xf7, 0xe4));
    p.setColor(QPalette::ToolTipText, tief);
    p.setColor(QPalette::Link, auswahl);
    p.setColor(QPalette::Light, QColor(0xf4, 0xf0, 0xfa));
    p.setColor(QPalette::Midlight, QColor(0xe4, 0xdc, 0xef));
    p.setColor(QPalette::Mid, QColor(0xa9, 0x9d, 0xba));
    p.setColor(QPalette::Dark, QColor(0x5d, 0x4e, 0x73));
    p.setColor(QPalette::Shadow, QColor(0x1e, 0x14, 0x2c));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8a, 0x7f, 0x99));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8a, 0x7f, 0x99));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xe6, 0xe0, 0xee));
    return p;
}

} // namespace

namespace Stil {

bool Anwenden(QApplication& app, const QString& name)
{
    // Registration is repeated on each call, before any resource path is opened.
    stilRessourcenLaden();
    const QString pfad = ressource(name);
    if (pfad.isEmpty())
        return false;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    const QString blatt = QString::fromUtf8(datei.readAll());
    // A sheet of blanks only counts as unreadable, so it cannot replace the current look with
    // nothing.
    if (blatt.trimmed().isEmpty())
        return false;
    // Fusion is created only after the sheet has passed its checks; a null result means that style
    // cannot be created here.
    QStyle* basis = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!basis)
        return false;
    // The palette follows the style, and the sheet comes last, over both.
    app.setStyle(basis);
    app.setPalette(amethystPalette());
    app.setStyleSheet(blatt);
    return true;
}

} // namespace Stil
