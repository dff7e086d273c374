/*
 * Replaces a window's texts with resource strings in the current language. A numeric code in a
 * widget's Tag property, or in an action's or menu's HelpContextID, is offset by the language base
 * and loaded with CargarRecurso. TraducirFormulario walks the window's descendants once. Widgets
 * without a Tag go to TraducirCabeceras, which replaces only the grid column headers that read as
 * whole numbers. Labels and radio buttons go through TextoReglaEuro, which drops the euro sign
 * when the flag set by EstablecerPaginaAnsiConEuro is false.
 */
#include "app/ui/TraduccionVentana.h"

#include "app/Globals.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <optional>

namespace {
bool g_ansiConEuro = true;  // windows-1252 has the euro sign

// The code held in a property: none for an absent or empty value (or a number not above
// 0 when blnCeroEsNinguno); AppError 13 for a text that is not a whole number.
std::optional<long> Codigo(const QObject* objeto, const char* propiedad, bool blnCeroEsNinguno) {
    const QVariant valor = objeto->property(propiedad);
    // An absent property gives an invalid QVariant, which means no code rather than an error.
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    long codigo = 0;
    if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray) {
        const QString texto = valor.toString().trimmed();
        if (texto.isEmpty()) return std::nullopt;
        bool ok = false;
        // Text is trimmed and must parse whole: "12 " gives 12, while "12a" throws.
        codigo = texto.toLong(&ok);
        if (!ok)
            throw AppError(ErrConversion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"),
                           QStringLiteral("TraducirFormulario"));
    } else {
        bool ok = false;
        codigo = long(valor.toLongLong(&ok));
        if (!ok)
            throw AppError(ErrConversion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"),
                           QStringLiteral("TraducirFormulario"));
    }
    // With blnCeroEsNinguno, 0 and negative values mean no code, so an item with HelpContextID 0
    // keeps its text; a Tag of 0 is still looked up.
    if (blnCeroEsNinguno && codigo <= 0) return std::nullopt;
    return codigo;
}

// A header text that reads as a whole number (blanks around allowed).
std::optional<long> CodigoCabecera(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Only ASCII digits pass, so a sign, a decimal point or a non-Latin digit leaves the header as
    // it is: "-5" and "1.0" are not codes.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    bool ok = false;
    const long n = t.toLong(&ok);
    // A digit string too long for long fails toLong and counts as no code.
    return ok ? std::optional<long>(n) : std::nullopt;
}

void TraducirCabeceras(QWidget* control) {
    if (auto* spr = qobject_cast<Spread*>(control)) {
        // Spread headers are read through row 0 from column 1 on, so the row header column is
        // never translated.
        for (int c = 1; c <= spr->MaxCols(); ++c)
            if (const std::optional<long> codigo = CodigoCabecera(spr->GetText(c, 0)))
                spr->SetText(c, 0, TextoRecurso(*codigo));
        return;
    }
    auto* tabla = qobject_cast<QTableWidget*>(control);
    if (!tabla) return;
    for (int c = 0; c < tabla->columnCount(); ++c) {
        QTableWidgetItem* h = tabla->horizontalHeaderItem(c);
        if (!h) continue;
        if (const std::optional<long> codigo = CodigoCabecera(h->text())) h->setText(TextoRecurso(*codigo));
    }
}

}  // namespace

// With gintIdioma 2, code 150 loads resource 20150.
QString TextoRecurso(long codigo) { return CargarRecurso(BaseIdioma() + codigo); }

long BaseIdioma() {
    // Any language other than 1 and 2, 0 included, falls to base 30000.
    switch (gintIdioma) {
    case 1: return 10000;
    case 2: return 20000;
    default: return 30000;
    }
}

bool PaginaAnsiConEuro() { return g_ansiConEuro; }
void EstablecerPaginaAnsiConEuro(bool blnConEuro) { g_ansiConEuro = blnConEuro; }

QString TextoReglaEuro(const QString& strTexto) {
    QString texto = strTexto;
    if (!PaginaAnsiConEuro()) texto.remove(QChar(0x20AC));
    return texto;
}

void TraducirFormulario(QWidget* ventana) {
    if (!ventana) return;
    // The window's own Tag sets its title; a Tag that is not a number throws AppError, and the
    // rest of the window is left untranslated.
    if (const auto codigo = Codigo(ventana, "Tag", false)) ventana->setWindowTitle(TextoRecurso(*codigo));

    // findChildren collects descendants at every depth, not just direct children, before any text
    // changes.
    const QList<QObject*> objetos = ventana->findChildren<QObject*>();
    for (QObject* objeto : objetos) {
        // Menu items: by their help context number, nothing else.
        if (auto* accion = qobject_cast<QAction*>(objeto)) {
            if (const auto codigo = Codigo(accion, "HelpContextID", true)) accion->setText(TextoRecurso(*codigo));
            continue;
        }
        // QMenu is a QWidget, so it has to be caught here; otherwise it would be translated by its
        // Tag instead of its HelpContextID.
        if (auto* menu = qobject_cast<QMenu*>(objeto)) {
            if (const auto codigo = Codigo(menu, "HelpContextID", true)) menu->setTitle(TextoRecurso(*codigo));
            continue;
        }
        auto* control = qobject_cast<QWidget*>(objeto);
        if (!control) continue;

        const std::optional<long> codigo = Codigo(control, "Tag", false);
        // An untagged control only has its grid headers looked at; a tagged one gets its own text
        // replaced below instead.
        if (!codigo) {
            TraducirCabeceras(control);
            continue;
        }
        if (auto* caja = qobject_cast<QLineEdit*>(control)) {
            caja->setText(TextoRecurso(*codigo));
        } else if (auto* texto = qobject_cast<QTextEdit*>(control)) {
            texto->setPlainText(TextoRecurso(*codigo));
        } else if (auto* textoPlano = qobject_cast<QPlainTextEdit*>(control)) {
            textoPlano->setPlainText(TextoRecurso(*codigo));
        } else if (auto* opcion = qobject_cast<QRadioButton*>(control)) {
            opcion->setText(TextoReglaEuro(TextoRecurso(*codigo)));
        } else if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
            boton->setText(TextoRecurso(*codigo));  // check boxes, push and tool buttons
        } else if (auto* etiqueta = qobject_cast<QLabel*>(control)) {
            etiqueta->setText(TextoReglaEuro(TextoRecurso(*codigo)));
        } else if (auto* marco = qobject_cast<QGroupBox*>(control)) {
            marco->setTitle(TextoRecurso(*codigo));
        } else if (auto* pestanas = qobject_cast<QTabWidget*>(control)) {
            const QString rotulo = TextoRecurso(*codigo);
            // Every tab gets the same text, the single resource for the control's code.
            for (int i = 0; i < pestanas->count(); ++i) pestanas->setTabText(i, rotulo);
        } else if (auto* barra = qobject_cast<QTabBar*>(control)) {
            const QString rotulo = TextoRecurso(*codigo);
            for (int i = 0; i < barra->count(); ++i) barra->setTabText(i, rotulo);
        }
        // Any other kind, a tagged grid included, keeps its texts.
    }
}

