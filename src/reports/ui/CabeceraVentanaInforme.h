#pragma once
// The heading band of the report option windows: an icon, a bold heading and a line of
// explanation, in a frame at the top.
class QFrame;
class QWidget;

// `titulo`, `tagTitulo`: the heading label's name and resource code; `tagDesc`: LblDesc's code.
QFrame* NuevaCabeceraInforme(QWidget* padre, const char* titulo, const char* tagTitulo, const char* tagDesc);
