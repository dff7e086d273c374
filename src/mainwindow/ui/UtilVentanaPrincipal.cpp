#include "mainwindow/ui/UtilVentanaPrincipal.h"

#include "app/Formato.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"

#include <QDesktopServices>
#include <algorithm>

namespace {
AccionAbrirUrl& Accion() {
    static AccionAbrirUrl a;
    return a;
}

// An amount text as cents: the locale's notation, thousands separators allowed.
bool LeerCentimos(const QString& texto, qint64& centimos) {
    double valor = 0;
    QString limpio = texto.trimmed();
    limpio.remove(SeparadorGrupos());
    if (limpio.isEmpty() || !LeerNumeroLocal(limpio, valor)) return false;
    centimos = ACentimos(valor);
    return true;
}
}  // namespace

long BuscarEnGrid(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio, int intColumnaImporte) {
    if (spr && intColumna != 0 && !strBuscar.trimmed().isEmpty()) {
        DesmarcarSpread(spr);
        const bool importe = intColumna == intColumnaImporte;
        qint64 buscado = 0;
        const bool buscadoEsImporte = importe && LeerCentimos(strBuscar, buscado);
        const QString texto = strBuscar.toUpper();
        for (int fila = std::max(intFilaInicio, 1); fila <= spr->MaxRows(); ++fila) {
            bool coincide = false;
            if (importe) {
                const QVariant v = spr->Value(intColumna, fila);
                coincide = buscadoEsImporte && v.isValid() && ACentimos(v.toDouble()) == buscado;
            } else {
                coincide = spr->GetText(intColumna, fila).toUpper().contains(texto);
            }
            if (coincide) {
                spr->SetSelModeSelected(fila, true);
                spr->SetActiveCell(1, fila);
                spr->ShowCell(1, fila);
                return fila;
            }
        }
    }
    if (spr) DesmarcarSpread(spr);
    MsgBox(CargarRecurso(intFilaInicio <= 1 ? 10751 : 10836), MsgButtons::Ok, MsgIcon::Information,
           QStringLiteral("Buscador"));
    return 0;
}

bool AbrirUrl(const QUrl& url) {
    if (Accion()) return Accion()(url);
    return QDesktopServices::openUrl(url);
}

void FijarAccionAbrirUrl(AccionAbrirUrl accion) { Accion() = std::move(accion); }
