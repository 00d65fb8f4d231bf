#pragma once
// Remote support from TarvelSpiel's main window: the program folder's remote-support
// program ("rustdesk"), started in its own folder without arguments.
class QWidget;

// Starts it; when the folder holds no such program, or one that cannot be run, only a
// message owned by owner.
void FernwartungStarten(QWidget* owner);
