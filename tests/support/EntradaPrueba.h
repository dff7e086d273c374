#pragma once
// What the document entry window's tests start from: the session's company and another, four
// remittances (QVT, QVN, OET and a second QVT of another month), the document-types file with
// the families 42, 43, 77, 82 and 90 and three visible codes, Spanish dates, no cheque reader.
#include "app/Fechas.h"
#include "app/Globals.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "support/FicherosPrueba.h"
#include "support/SesionPrueba.h"

#include <QDir>
#include <QTemporaryDir>

namespace EntradaPrueba {

inline const QString kEmpresa = QStringLiteral("B12345674");
inline const QString kOtra = QStringLiteral("A58818501");
inline constexpr double kQVT = 1, kQVN = 2, kOET = 3, kOtraRemesa = 4;

// Fills the test database and the globals; the types file goes into `carpeta`. False when the
// file could not be written.
inline bool Preparar(const QString& carpeta) {
    EstablecerRelojFechas([] { return QDate(2021, 6, 10); });
    gstrIdOrdenante = kEmpresa;
    gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    glngImporteTruncable = 30000;
    gstrImporteTruncable = QStringLiteral("30.000");
    gstrImporteValidacion = QStringLiteral("3000");
    gstrLectora.clear();
    gstrFicheroTiposDoc = QDir(carpeta).filePath(QStringLiteral("TiposDocumento.ini"));
    const auto exec = [](const QString& sql, const Params& p) { gobjConexion().Execute(sql, false, p); };
    exec(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Bodegas del Sur')"), {kEmpresa});
    exec(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Otra Empresa')"), {kOtra});
    const auto remesa = [&](double id, const QString& tipo, const QString& desc, const QDate& proceso) {
        exec(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {id, kEmpresa, desc, FechaBBDD(proceso), FechaBBDD(proceso), tipo});
    };
    remesa(kQVT, QStringLiteral("QVT"), QStringLiteral("Junio menores"), QDate(2021, 6, 10));
    remesa(kQVN, QStringLiteral("QVN"), QStringLiteral("Junio mayores"), QDate(2021, 6, 10));
    remesa(kOET, QStringLiteral("OET"), QStringLiteral("Otras entidades"), QDate(2021, 12, 24));
    remesa(kOtraRemesa, QStringLiteral("QVT"), QStringLiteral("Mayo"), QDate(2021, 5, 10));
    return EscribirFichero(gstrFicheroTiposDoc,
                           QByteArray("[TIPOS VALIDOS]\r\nTipo1=42\r\nTipo2=43\r\nTipo3=77\r\nTipo4=82\r\nTipo5=90\r\n"
                                      "[TIPOS VISIBLES]\r\n4201=Cheque bancario\r\n8201=Pagare\r\n"
                                      "9001=Pagare al portador\r\n"));
}

// A test's session prepared so, its types file in a temporary folder; the clock goes back to
// the real one when it ends.
struct Sesion {
    QTemporaryDir dir;
    SesionPrueba sesion;
    const bool preparada = Preparar(dir.path());
    ~Sesion() { EstablecerRelojFechas({}); }
};

}  // namespace EntradaPrueba
