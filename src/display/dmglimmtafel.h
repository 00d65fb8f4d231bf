#pragma once
// Glimmtafel's data module: the local connection and the process helpers.
#include "datenbank.h"
#include "plattform.h"
#include "prozesshelfer.h"

#include <QByteArray>
#include <QObject>

class QIODevice;

// Picture formats told apart by their first bytes.
enum TImageFormat { ifUnknown = 0, ifBMP = 1, ifGIF = 2, ifJPG = 3, ifPNG = 4 };

// The format of a picture by its leading bytes (at least eight, else ifUnknown): FF D8 is
// JPEG, 89 "PNG" 0D 0A 1A 0A PNG, "GIF" GIF, "BM" a bitmap.
TImageFormat BildFormat(const QByteArray& anfang);

class TDMGlimmtafel : public QObject {
    Q_OBJECT
public:
    explicit TDMGlimmtafel(QObject* owner = nullptr);
    ~TDMGlimmtafel() override;

    TIBDatabase IBDBTarvel{QStringLiteral("IBDBTarvel")};

    void IBDBTarvelBeforeConnect(TIBDatabase& db);
    int KillTask(const QString& ExeFileName) { return Plattform::KillTask(ExeFileName); }
    bool processExists(const QString& exeFileName) { return Plattform::processExists(exeFileName); }

    // The format of the picture in a stream. A stream of fewer than 8 bytes is not moved;
    // otherwise the stream is read from its start and left at position 0.
    TImageFormat GetImageFormat(QIODevice& Stream);

};

extern TDMGlimmtafel* DMGlimmtafel;
