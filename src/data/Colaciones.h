#pragma once
// The text orders every connection gets (RegistrarColaciones, called when a database opens):
//
//   NOCASE   case-insensitive over the whole of Unicode (SQLite's own folds ASCII only): the
//            comparison of codes, keys, names and descriptions that the columns declare.
//   ESPANOL  the Spanish order of names and descriptions, for ORDER BY: letters without their
//            accents and case ("Á" as "a", "Ü" as "u", "Ç" as "c"), "Ñ" after every "N" and
//            before "O". Texts alike in that order but different (only in accents or case)
//            then go by their characters' codes, so two different texts never compare equal.
//
// CompararEspanol is that same order for texts the program holds (the grids sort their text
// columns by it), so that a list sorted on screen comes as the database and the printouts
// order it.
#include <QStringView>

struct sqlite3;

void RegistrarColaciones(sqlite3* db);

// <0, 0 or >0 as `a` comes before, with or after `b` in the order ESPANOL.
int CompararEspanol(QStringView a, QStringView b);
