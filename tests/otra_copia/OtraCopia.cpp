// Another running copy of the program, for the tests of several copies on one database: it
// opens the database as the program does and runs the orders of its command line through the
// program's own stores (their key rule included), printing what each one gives:
//   otra_copia <database> <order>...
//     borrar-talon:<id>                      the document row deleted
//     nuevo-talon:<remesa>:<estado>:<cents>  a document stored with a new key; prints the key
//     mover-talon:<id>:<remesa>              the document put into another remittance (as a
//                                            copy of an older release's entry window did)
//     nueva-remesa:<empresa>:<tipo>          a remittance stored as the remittance form stores a
//                                            new one; prints its key
//     borrar-remesa:<id>:<empresa>:<tipo>    the remittance deleted as the main window deletes
//                                            the one a row shows, with all that hangs on it
//     borrar-empresa:<empresa>               the company deleted as the company window does
//     espera:<ms>                            how long the next writes wait for another copy's
//                                            write lock before they are refused
//     retener:<ms>                           the write lock held for that long, writing nothing
//                                            (a long save or an import of another copy); prints
//                                            "retenida" once it holds it
// Exit status 0 when every order ran; otherwise the error on the standard error.
#include "app/Globals.h"
#include "app/Secretos.h"
#include "base/AppError.h"
#include "companies/COrdenantesCtrl.h"
#include "data/cConexion.h"
#include "documents/CTalonesCtrl.h"
#include "documents/CTalonesDB.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/CRemesasDB.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: otra_copia base orden...\n");
        return 2;
    }
    try {
        gstrPwdBBDD = ClaveBBDDPorDefecto();
        gobjConexion().openConnection(args.at(1), gstrPwdBBDD);
        for (const QString& orden : args.mid(2)) {
            const QStringList p = orden.split(QLatin1Char(':'));
            const auto n = [&](int i) { return p.value(i).toDouble(); };
            if (p.first() == QLatin1String("borrar-talon")) {
                CTalonesDB().DeleteTalon(n(1));
            } else if (p.first() == QLatin1String("nuevo-talon")) {
                Talon t;
                t.idRemesa = n(1);
                t.estado = int(n(2));
                t.importeCentimos = qint64(n(3));
                t.codDoc = QStringLiteral("4201");
                t.numDoc = QStringLiteral("7777777");
                t.refTal = QStringLiteral("OTRA COPIA");
                std::printf("%.0f\n", CTalonesDB().InsertTalon(t));
            } else if (p.first() == QLatin1String("mover-talon")) {
                gobjConexion().Execute(QStringLiteral("UPDATE Talones SET IdRemesa = ? WHERE IdTalon = ?"), false,
                                       {n(2), n(1)});
            } else if (p.first() == QLatin1String("nueva-remesa")) {
                Remesa r;
                r.idOrdenante = p.value(1);
                r.tipo = p.value(2);
                r.descripcion = QStringLiteral("OTRA COPIA");
                r.alta = r.emision = QDate(2026, 12, 1);
                const double clave = CRemesasDB().UpdateRemesa(r);
                if (clave <= 0) throw AppError(1, QStringLiteral("remesa no grabada"), orden);
                std::printf("%.0f\n", clave);
            } else if (p.first() == QLatin1String("borrar-remesa")) {
                if (!CRemesasCtrl().DeleteRemesa(RemesaMostrada{n(1), p.value(2), p.value(3)}, BorrarDocumentosRemesa))
                    throw AppError(1, QStringLiteral("remesa no borrada"), orden);
            } else if (p.first() == QLatin1String("borrar-empresa")) {
                if (!COrdenantesCtrl().Deleteordenante(p.value(1)))
                    throw AppError(1, QStringLiteral("empresa no borrada"), orden);
            } else if (p.first() == QLatin1String("retener")) {
                cTransaccion t(gobjConexion());
                std::printf("retenida\n");
                std::fflush(stdout);
                QThread::msleep(static_cast<unsigned long>(n(1)));
                t.Commit();
            } else if (p.first() == QLatin1String("espera")) {
                Sqlc::FijarEsperaBloqueoMs(int(n(1)));
            } else {
                std::fprintf(stderr, "orden desconocida: %s\n", qPrintable(orden));
                return 2;
            }
        }
        gobjConexion().closeConnection();
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
