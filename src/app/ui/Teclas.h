#pragma once
// Key codes as the key handlers compare them, with names for the keys the windows test.
#include "app/FiltrosTeclado.h"  // Tecla::Retroceso, Intro, Escape (the typed-character codes)

class QKeyEvent;

namespace Tecla {
constexpr int Tabulador = 9;
constexpr int Mayusculas = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Espacio = 32;
constexpr int RePag = 33;    // Page Up
constexpr int AvPag = 34;    // Page Down
constexpr int Fin = 35;      // End
constexpr int Inicio = 36;   // Home
constexpr int Izquierda = 37;
constexpr int Arriba = 38;
constexpr int Derecha = 39;
constexpr int Abajo = 40;
constexpr int Insertar = 45;
constexpr int Suprimir = 46;  // the key; as a typed character 46 is "." (Tecla::Punto)
constexpr int F1 = 112;
constexpr int F2 = 113;
}  // namespace Tecla

// Shift mask bits of EstadoMayusculas.
namespace Mascara {
constexpr int Mayusculas = 1;
constexpr int Control = 2;
constexpr int Alt = 4;
}  // namespace Mascara

// Virtual key code of a key event as the key handlers compare it (Esc 27, Enter 13,
// Page Up 33, Page Down 34, End 35, Home 36, arrows 37-40, Insert 45, Delete 46, F1 112,
// letters upper-case 65-90, digits 48-57); 0 for a key without one.
int CodigoTecla(const QKeyEvent* event);
int CodigoTecla(int qtKey);
// Shift mask of a key event: 1 Shift, 2 Ctrl, 4 Alt.
int EstadoMayusculas(const QKeyEvent* event);

