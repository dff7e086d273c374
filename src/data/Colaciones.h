#pragma once
// The text orders every connection gets (RegistrarColaciones, called when a database opens):
//
//   NOCASE   case-insensitive over the whole of Unicode (SQLite's own folds ASCII only): the
//            comparison of codes, keys, names and descriptions that the columns declare.
//   ESPANOL  the Spanish order of names and descriptions, for ORDER BY: letters without their
//            accents and case ("Á" as "a", "Ü" as "u", "Ç" as "c"), "Ñ" after every "N" and
//            before "O". Texts alike in that order but different (only in accents or case)
//            then go by their bytes, so two different texts never compare equal.
struct sqlite3;

void RegistrarColaciones(sqlite3* db);
