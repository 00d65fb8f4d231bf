#include "download.h"

int DownloadFensterOeffnen(QWidget* owner)
{
    // No download window yet: nothing opens and nothing was downloaded.
    (void)owner;
    return 0;
}
