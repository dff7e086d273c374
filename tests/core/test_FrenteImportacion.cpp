// The front of an import run on the database: the remittance asked about before the run and
// what the run, under its write lock, checks it still stands on.
#include "app/Globals.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "importacion/FrenteImportacion.h"
#include "importacion/RunImportacion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "support/ContextoImportacionPrueba.h"
#include "support/OtraCopia.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");

void Sql(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }

}  // namespace

// The clerk is asked about "DESTINO", which holds two documents (one with a reference); another
// copy then changes something before the run begins. "Sí" agreed to empty the documents as they
// were: when they are no longer those (one added, deleted, changed, or a reference changed),
// the run stands on nothing and says so; what another copy does elsewhere, or anything after
// "No" (the documents go in beside the remittance's own, none lost), lets the run go on.
TEST(FrenteImportacion, ElVaciadoSoloAlcanzaLosDocumentosPorLosQueSePregunto) {
    const struct {
        const char* caso;
        const char* sql;  // what the other copy does ("": nothing)
        bool vaciar;      // the answer
        bool sigue;       // the run goes on
    } casos[] = {
        {"nada cambiado, Sí", "", true, true},
        {"documento añadido, Sí", "INSERT INTO Talones (IdTalon, IdRemesa, NumDoc, Importe, Estado) VALUES (9, 1, '9', 1, 1)",
         true, false},
        {"documento borrado, Sí", "DELETE FROM Talones WHERE IdTalon = 2", true, false},
        {"importe cambiado, Sí", "UPDATE Talones SET Importe = 51 WHERE IdTalon = 1", true, false},
        {"estado cambiado, Sí", "UPDATE Talones SET Estado = 2 WHERE IdTalon = 2", true, false},
        {"referencia cambiada, Sí", "UPDATE Multireferencia SET Concepto = 'otro' WHERE IdTalon = 1", true, false},
        {"referencia añadida, Sí", "INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (2, 1, 'F2')", true,
         false},
        {"documento añadido a otra remesa, Sí",
         "INSERT INTO Talones (IdTalon, IdRemesa, NumDoc, Importe, Estado) VALUES (9, 2, '9', 1, 1)", true, true},
        {"referencia de otra remesa cambiada, Sí", "UPDATE Multireferencia SET Concepto = 'otro' WHERE IdTalon = 3", true,
         true},
        {"documento añadido, No", "INSERT INTO Talones (IdTalon, IdRemesa, NumDoc, Importe, Estado) VALUES (9, 1, '9', 1, 1)",
         false, true},
    };
    ScriptedMessages mensajes;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDb db;
        Sql("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'EMPRESA')", {kEmpresa});
        for (const auto& [id, desc] : {std::pair{1, "DESTINO"}, {2, "OTRA"}})
            Sql("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (?, ?, ?, '2026-12-01', "
                "'QVT', 0)",
                {id, kEmpresa, QString::fromLatin1(desc)});
        for (const auto& [id, remesa] : {std::pair{1, 1}, {2, 1}, {3, 2}})
            Sql("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (?, ?, '4201', ?, 50, 1)",
                {id, remesa, QString::number(id)});
        for (int talon : {1, 3})
            Sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, 1, 'F1', 'c', 50)",
                {talon});

        SalidaImportacionMemoria salida;
        ServiciosImportacionBBDD servicios(kEmpresa, 1);
        const FrenteImportacion frente = PrepararFrenteImportacion(servicios, salida, QStringLiteral(" DESTINO "), "QVT");
        ASSERT_EQ(frente.idRemesa, 1.0);
        ASSERT_TRUE(frente.pregunta);
        const RemesaElegida elegida{frente.idRemesa, c.vaciar, c.vaciar ? std::optional(frente.documentos) : std::nullopt};
        if (*c.sql) ASSERT_EQ(OtraCopia(db.Path()).Ejecutar(QString::fromUtf8(c.sql)), 1);

        ContextoImportacion contexto = ContextoImportacionPrueba(QStringLiteral("42~"));
        ServiciosImportacion::Transaccion transaccion(servicios);
        if (c.sigue) {
            EXPECT_NO_THROW(ComprobarFrente(servicios, contexto, frente.remesa, "QVT", elegida));
            continue;
        }
        try {
            ComprobarFrente(servicios, contexto, frente.remesa, "QVT", elegida);
            ADD_FAILURE() << "the run went on";
        } catch (const AppError& e) {
            EXPECT_TRUE(ImportacionQuedoSinDestino(e));
            EXPECT_EQ(e.Description, QString::fromUtf8("Otro usuario acaba de cambiar los documentos de la remesa «DESTINO»."
                                                       "\r\nNo se ha importado nada: vuelva a importar el fichero."));
        }
    }
    EXPECT_TRUE(mensajes.shown.isEmpty());
}
