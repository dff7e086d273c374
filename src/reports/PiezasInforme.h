#pragma once
// Pieces the report layouts share: the logo and the page numbering of the page header.
#include "reports/MotorInforme.h"

// The layout's picture at the top left.
inline void AnadirLogo(SeccionInforme& s, const char* nombre = "Picture1") {
    s.Anadir(Figura(nombre, TipoControl::Imagen, QRect(0, 0, 2300, 560)));
}

// "Página: x de y" at the top right of the page header, on the row `y`; `ancho`: the printable
// width. Both numbers hold five digits ("Página: 12000 de 12000").
inline void AnadirNumeracion(SeccionInforme& s, int ancho, int y, const char* lblPagina, const char* fldX,
                             const char* lblDe, const char* fldY) {
    const int x = ancho - 2700;
    s.Anadir(Etiqueta(lblPagina, QRect(x, y, 800, 240), {}, 8, false, Qt::AlignRight));
    s.Anadir(Resumido(CampoDatos(fldX, QRect(x + 840, y, 600, 240), "", 8, false, Qt::AlignRight), Resumen::PaginaActual));
    s.Anadir(Etiqueta(lblDe, QRect(x + 1480, y, 240, 240), {}, 8, false, Qt::AlignHCenter));
    s.Anadir(Resumido(CampoDatos(fldY, QRect(x + 1760, y, 940, 240), ""), Resumen::TotalPaginas));
}

// "Fecha:" and the day's date, above the numbering.
inline void AnadirFecha(SeccionInforme& s, int ancho, int y, const char* lblFecha, const char* lblDate) {
    const int x = ancho - 2700;
    s.Anadir(Etiqueta(lblFecha, QRect(x, y, 900, 240), {}, 8, false, Qt::AlignRight));
    s.Anadir(Etiqueta(lblDate, QRect(x + 960, y, 1740, 240)));
}
