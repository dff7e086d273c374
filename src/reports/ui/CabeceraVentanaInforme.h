#pragma once
// The heading band of the report option windows: an icon, a bold heading and a line of
// explanation, in a frame at the top.
class QFrame;
class QWidget;

// Fixes the window at `ancho` pixels (at least its layout's minimum) and the height its
// layout needs for that width, once its captions are in place.
void FijarTamanoVentana(QWidget* ventana, int ancho);

// `titulo`, `tagTitulo`: the heading label's name and resource code; `tagDesc`: LblDesc's code.
QFrame* NuevaCabeceraInforme(QWidget* padre, const char* titulo, const char* tagTitulo, const char* tagDesc);
