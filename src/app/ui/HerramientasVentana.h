#pragma once
// Helpers every window uses, by theme:
//  - TraduccionVentana.h: captions from the resource strings;
//  - Teclas.h: key codes, with named keys (Tecla::Arriba, Tecla::AvPag, ...);
//  - OperacionesGrid.h: the grid column table, sorting, searching and unselecting;
//  - KitVentana.h: centring and clearing, type-ahead, the common key handling, buttons.
// Include the one a file needs; this header gathers them for code written before the split.
#include "app/ui/KitVentana.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Teclas.h"
#include "app/ui/TraduccionVentana.h"
