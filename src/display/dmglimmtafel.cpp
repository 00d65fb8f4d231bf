/*
 * Holds the board's local database connection, with its user and password fixed at construction
 * and its database name filled in by a callback when the connection runs BeforeConnect. It also
 * detects a picture's format from its first eight bytes. GetImageFormat reads those bytes from a
 * stream, rewinds the stream and passes them to BildFormat. The global DMGlimmtafel points at the
 * current instance, and the destructor clears it.
 */
#include "dmglimmtafel.h"

#include <QIODevice>


TDMGlimmtafel* DMGlimmtafel = nullptr;

TDMGlimmtafel::TDMGlimmtafel(QObject* owner) : QObject(owner)
{
    IBDBTarvel.UserName = QStringLiteral("sysdba");
    IBDBTarvel.Password = QString::fromLatin1(LokalesPasswort);
    // The callback runs IBDBTarvelBeforeConnect, so the database name comes from
    // LokaleDatenbankRegel at connect time rather than being fixed here.
    IBDBTarvel.BeforeConnect = [this](TIBDatabase& db) { IBDBTarvelBeforeConnect(db); };
    // The hall's board: a server that hangs may stop its clock for two seconds at most.
    IBDBTarvel.AntwortfristMs = 2000;
}

TDMGlimmtafel::~TDMGlimmtafel()
{
    // The global is cleared only when it points at this instance, so destroying some other
    // instance leaves the current one reachable.
    if (DMGlimmtafel == this)
        DMGlimmtafel = nullptr;
}

void TDMGlimmtafel::IBDBTarvelBeforeConnect(TIBDatabase& db)
{
    db.DatabaseName = LokaleDatenbankRegel();
}

TImageFormat BildFormat(const QByteArray& anfang)
{
    // Fewer than eight bytes always count as unknown, even when the first two would match JPEG;
    // this also keeps the reads of b[0] and b[1] in range.
    if (anfang.size() < 8)
        return ifUnknown;
    const auto* b = reinterpret_cast<const unsigned char*>(anfang.constData());
    if (b[0] == 0xFF && b[1] == 0xD8)
        return ifJPG;
    if (anfang.startsWith(QByteArray::fromHex("89504E470D0A1A0A")))
        return ifPNG;
    if (anfang.startsWith("GIF"))
        return ifGIF;
    if (anfang.startsWith("BM"))
        return ifBMP;
    return ifUnknown;
}

TImageFormat TDMGlimmtafel::GetImageFormat(QIODevice& Stream)
{
    if (Stream.size() < 8)
        return ifUnknown;
    // Seeking to 0 first detects the format from the stream's start whatever its current position;
    // seeking back lets the caller decode from the start.
    Stream.seek(0);
    const QByteArray anfang = Stream.read(8);
    Stream.seek(0);
    return BildFormat(anfang);
}
