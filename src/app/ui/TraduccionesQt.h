#pragma once
// Spanish texts for Qt's own windows (message-box buttons, the file dialog, the context menu
// of a text box): Qt's Spanish translations, and our captions for the few texts they lack or
// get wrong.
class QCoreApplication;

// Installs both into the application. True when Qt's Spanish translations were found.
bool InstalarTraduccionesQt(QCoreApplication* app);
