#pragma once
// Starting and ending the display program Glimmtafel from TarvelSpiel's main window.
class QWidget;

// Starts the program folder's "glimmtafel" without arguments, unless a process of that
// image name runs: then only a message, owned by owner.
void AnzeigeStarten(QWidget* owner);
// Ends every process of the image name "glimmtafel"; says nothing, also when none runs.
void AnzeigeBeenden();
