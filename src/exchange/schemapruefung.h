#pragma once
// Validation of a competition exchange file against its XSD schema (XSD 1.0, no target
// namespace). The schema and the file are taken from memory; nothing is loaded from
// outside: no network, no external entities, no DTD, no xs:include or xs:import of
// another document, and the file's own schema location is ignored.
#include <QByteArray>
#include <QString>

#include "httpsabruf.h"

namespace SchemaPruefung {

enum class Ergebnis {
    Gueltig,          // the file is valid against the schema
    DateiFehlerhaft,  // the file is missing, empty or not well-formed XML
    Ungueltig,        // well-formed, but not valid against the schema
    SchemaFehlerhaft, // the schema itself does not parse or compile
};

struct Befund {
    Ergebnis Ausgang = Ergebnis::DateiFehlerhaft;
    QString Meldung; // the first error the library reported, empty when valid
    bool Gueltig() const { return Ausgang == Ergebnis::Gueltig; }
};

// True when the text is a schema that compiles on its own (nothing fetched from outside).
bool SchemaUebersetzbar(const QByteArray& xsd, QString* meldung = nullptr);

// Validates the document against the schema.
Befund Pruefen(const QByteArray& xml, const QByteArray& xsd);

// Validates a file against a schema file. Daten receives the bytes that were validated
// (read once, so that a caller can pass on exactly what was found valid).
struct DateiBefund {
    bool SchemaVorhanden = false;
    Befund Pruefung;
    QByteArray Daten;
};
DateiBefund DateiPruefen(const QString& xmlDatei, const QString& xsdDatei);

// Fetches a schema and stores it under the address's last segment in the folder. The
// stored copy is replaced only by an answer with status 200 whose body is a schema that
// compiles; it is written to a temporary file and renamed, so every failure (a fetch over
// its time or size bound included) keeps the last good copy.
enum class Abruf {
    Ersetzt,       // status 200 with a good schema: the copy is replaced
    Fehlgeschlagen, // the request failed, or its body is no usable schema
    NichtErsetzt,  // another status without error (204, 401, ...): nothing changes
};
Abruf SchemaHolen(const QString& adresse, const QString& ordner, const HttpsAbruf::Grenzen& grenzen,
                  QString* grund = nullptr);

} // namespace SchemaPruefung
