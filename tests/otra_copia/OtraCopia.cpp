// Another running copy of the program, for the tests of several copies on one database: it
// opens the database as the program does and runs the orders of its command line through the
// program's own stores (their key rule included), printing what each one gives:
//   otra_copia <database> <order>...
//     borrar-talon:<id>                      the document row deleted
//     nuevo-talon:<remesa>:<estado>:<cents>  a document stored with a new key; prints the key
//     mover-talon:<id>:<remesa>              the document put into another remittance (as a
//                                            copy of an older release's entry window did)
// Exit status 0 when every order ran; otherwise the error on the standard error.
#include "app/Globals.h"
#include "app/Secretos.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "documents/CTalonesDB.h"

#include <QCoreApplication>
#include <QStringList>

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
