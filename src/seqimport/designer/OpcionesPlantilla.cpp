#include "seqimport/designer/OpcionesPlantilla.h"

#include "app/Recursos.h"
#include "seqimport/designer/FormatosProvisional.h"

namespace {
Rechazo Fallo(const QString& texto, const char* campo) {
    Rechazo r;
    r.texto = texto;
    r.titulo = Recurso(1036);
    r.icono = MsgIcon::Information;
    r.campo = QString::fromLatin1(campo);
    return r;
}
}  // namespace

void OpcionesPlantilla::Cargar(const QStringList& lineas) {
    for (const QString& l : lineas) {
        const QString campo = getCampo(l).toUpper();
        const QString valor = getValor(l);
        if (campo.isEmpty()) continue;
        if (campo == QLatin1String("SEPARADOR DECIMAL")) separador = valor;
        else if (campo == QLatin1String("NUMERO DE DECIMALES")) decimales = valor;
        else if (campo == etiquetaQVT.toUpper()) qvMenor = valor;
        else if (campo == etiquetaQVN.toUpper()) qvMayor = valor;
        else if (campo == etiquetaOET.toUpper()) otrasMenor = valor;
        else if (campo == etiquetaOEN.toUpper()) otrasMayor = valor;
        else if (campo == QLatin1String("AL PORTADOR O NO A LA ORDEN")) alPortador = valor;
        else if (campo == QLatin1String("OTROS")) otros = valor;
        else if (campo == QLatin1String("NEGATIVO")) negativo = valor;
        else if (campo == QLatin1String("POSITIVO")) positivo = valor;
    }
}

Comprobacion OpcionesPlantilla::Comprobar() const {
    if (separador.isEmpty()) return Fallo(Recurso(1100), "cmbSeparador");
    const bool sinSeparador = separador == QLatin1String(" ");
    if (sinSeparador && decimales.trimmed().isEmpty()) return Fallo(Recurso(1101), "cmbSeparador");
    if (qvMenor.isEmpty() || qvMayor.isEmpty() || otrasMenor.isEmpty() || otrasMayor.isEmpty())
        return Fallo(QStringLiteral("Debe rellenar los valores para el campo Tipo de Remesa."), "txtQVMenor");
    if (alPortador.isEmpty() || otros.isEmpty())
        return Fallo(QStringLiteral("Debe rellenar los valores para el campo Ind. A la Orden."), "txtAlPortador");
    if (positivo.isEmpty() || negativo.isEmpty())
        return Fallo(QStringLiteral("Debe rellenar los valores para el campo Signo del Importe."), "txtPositivo");
    if (sinSeparador) {
        bool ok = false;
        const int n = decimales.trimmed().toInt(&ok);
        if (!ok || n < 0)
            return Fallo(QStringLiteral("El número de dígitos decimales debe ser un número entero."), "txtNumDec");
    }
    const struct {
        const QString* valor;
        const char* control;
    } valores[] = {{&separador, "cmbSeparador"}, {&decimales, "txtNumDec"},    {&qvMenor, "txtQVMenor"},
                   {&qvMayor, "txtQVMayor"},     {&otrasMenor, "txtOtrasEntMenor"}, {&otrasMayor, "txtOtrasEntMayor"},
                   {&alPortador, "txtAlPortador"}, {&otros, "txtOtros"},       {&negativo, "txtNegativo"},
                   {&positivo, "txtPositivo"}};
    for (const auto& v : valores)
        if (v.valor->contains(QLatin1Char('=')))
            return Fallo(QStringLiteral("Las opciones no pueden contener el carácter \"=\"."), v.control);
    return std::nullopt;
}

QStringList OpcionesPlantilla::Lineas() const {
    const QString sep = QStringLiteral(" = ");
    return {QStringLiteral("Separador Decimal") + sep + separador,
            QStringLiteral("Numero de decimales") + sep + decimales,
            etiquetaQVT + sep + qvMenor,
            etiquetaQVN + sep + qvMayor,
            etiquetaOET + sep + otrasMenor,
            etiquetaOEN + sep + otrasMayor,
            QStringLiteral("Al portador o no a la Orden") + sep + alPortador,
            QStringLiteral("Otros") + sep + otros,
            QStringLiteral("Negativo") + sep + negativo,
            QStringLiteral("Positivo") + sep + positivo};
}
