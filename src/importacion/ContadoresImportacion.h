#pragma once
// The counters of an import run, as the import windows show them ("Importados", "Repetidos",
// "Erróneos" by row). Each import raises its own; a window shows the ones of its run.
struct ContadoresImportacion {
    long RemesasImportadas = 0;     // lblRemesasImp (sequential import)
    long RemesasErroneas = 0;       // lblRemesasError (sequential import)
    long OrdenantesImportados = 0;  // LblOrdenanteImp
    long OrdenantesRepetidos = 0;   // LblOrdenanteRepetido (send-file import)
    long OrdenantesErroneos = 0;    // LblOrdenanteError
    long ClientesImportados = 0;    // LblClientesImp
    long ClientesRepetidos = 0;     // LblClientesRepetidos (send-file import)
    long ClientesErroneos = 0;      // LblClientesErroneos
    long TalonesImportados = 0;     // LblTalonesImp
    long TalonesErroneos = 0;       // LblTalonesErroneas
};
