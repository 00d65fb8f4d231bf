#pragma once
// The download of a match day by access code: its window.
class QWidget;

// Opens the download window modally, owned by owner, and releases it afterwards.
// Returns the window's modal result (1 after a completed download).
int DownloadFensterOeffnen(QWidget* owner);
