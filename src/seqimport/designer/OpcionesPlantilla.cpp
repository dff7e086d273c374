/*
 * Checks the import options in a fixed order and returns a Rechazo for the first rule broken,
 * naming the control it concerns. It returns nullopt when every check passes.
 */
#include "seqimport/designer/OpcionesPlantilla.h"

#include "app/Recursos.h"

namespace {
Rechazo Fallo(const QString& texto, const char* campo) {
    Rechazo r;
    r.texto = texto;
    // Every refusal shares one title and the information icon.
    r.titulo = Recurso(1036);
    r.icono = MsgIcon::Information;
    r.campo = QString::fromLatin1(campo);
    return r;
}
}  // namespace

Comprobacion ComprobarOpciones(const OpcionesImportacion& o) {
    using I = OpcionesImportacion;
    if (o[I::SeparadorDecimal].isEmpty()) return Fallo(Recurso(1100), "cmbSeparador");
    // A single space as separator means there is no decimal separator. The number of decimals is
    // then required and must be a whole number of 0 or more.
    const bool sinSeparador = o[I::SeparadorDecimal] == QLatin1String(" ");
    if (sinSeparador && o[I::NumeroDecimales].trimmed().isEmpty()) return Fallo(Recurso(1101), "cmbSeparador");
    if (o[I::QVT].isEmpty() || o[I::QVN].isEmpty() || o[I::OET].isEmpty() || o[I::OEN].isEmpty())
        return Fallo(QStringLiteral("Debe rellenar los valores para el campo Tipo de Remesa."), "txtQVMenor");
    if (o[I::AlPortador].isEmpty() || o[I::Otros].isEmpty())
        return Fallo(QStringLiteral("Debe rellenar los valores para el campo Ind. A la Orden."), "txtAlPortador");
    if (o[I::Positivo].isEmpty() || o[I::Negativo].isEmpty())
        return Fallo(QStringLiteral("Debe rellenar los valores para el campo Signo del Importe."), "txtPositivo");
    if (sinSeparador) {
        bool ok = false;
        // Example: "2" passes, while "-1" and "2.5" are refused.
        const int n = o[I::NumeroDecimales].trimmed().toInt(&ok);
        if (!ok || n < 0)
            return Fallo(QStringLiteral("El número de dígitos decimales debe ser un número entero."), "txtNumDec");
    }
    static const char* const controles[10] = {"cmbSeparador", "txtNumDec",     "txtQVMenor", "txtQVMayor",  "txtOtrasEntMenor",
                                              "txtOtrasEntMayor", "txtAlPortador", "txtOtros", "txtNegativo", "txtPositivo"};
    // The control at index i of controles is reported when option i holds "=".
    for (int i = 0; i < 10; ++i)
        if (o[i].contains(QLatin1Char('=')))
            return Fallo(QStringLiteral("Las opciones no pueden contener el carácter \"=\"."), controles[i]);
    return std::nullopt;
}
