#pragma once
// The writer of the competition exchange file: one competition of the local database with
// its hall, teams and players, games, officials and match days, in the element tree of
// wettbewerbsdatei.h. Every element is written every time (empty for an empty or NULL
// value), indented by two blanks per level. Control characters that XML cannot carry are
// left out of the database's texts, so that the file can always be read back.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class TIBDatabase;

namespace WettbewerbExportText {
// The text without the characters XML 1.0 cannot carry (control characters other than
// tab, line feed and carriage return; U+FFFE, U+FFFF).
QString OhneSteuerzeichen(const QString& text);
// The form of DatumZeit: local wall-clock time with milliseconds and the letter Z.
QString DatumZeit(const QDateTime& zeit);
} // namespace WettbewerbExportText

class TWettbewerbExport {
public:
    explicit TWettbewerbExport(TIBDatabase& db);

    // The document of the competition with key Wettbewerb, or nothing when the competition
    // (with its class) has no row. Verantwortlich is written unchanged as Verantwortlicher;
    // SchemaOrt is the schema's address for the root's xsi:noNamespaceSchemaLocation.
    std::optional<QByteArray> Dokument(const QString& Wettbewerb, const QString& Verantwortlich,
                                       const QString& SchemaOrt,
                                       const QDateTime& Zeit = QDateTime::currentDateTime());

    // Writes the document into Dateiname, replacing a file of that name in one step. False
    // (and nothing written) when the competition has no row; a file that cannot be written
    // raises TFehler.
    bool Schreiben(const QString& Dateiname, const QString& Wettbewerb, const QString& Verantwortlich,
                   const QString& SchemaOrt);

private:
    TIBDatabase& m_db;
};
