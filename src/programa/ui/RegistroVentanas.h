#pragma once
// Registers with the main window the windows that other folders build, so that its commands
// open them (the main window does not include those folders).
void RegistrarVentanasPrincipal();
