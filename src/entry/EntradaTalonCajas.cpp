// The entry model's boxes: the change handling of each box (mirrors, IBAN, bank, amount in
// words, the code's family rules, the owner of a typed account), their keys, and the focus
// entering and leaving them.
#include "entry/EntradaTalon.h"

#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "base/AppError.h"
#include "documents/CTalonesCtrl.h"
#include "documents/ReglasDocumento.h"

namespace {

// The title of the entity rule's message boxes.
const QString kTitulo = QStringLiteral("Zidurad ed Izedire Quorvel");
const QString& kCorvanta = ReglasDocumento::EntidadPropia;

// The four boxes of the bank account; FiltrarTecla uses it to flag an account typed by hand.
bool EsCuenta(CampoTalon c) {
    return c == CampoTalon::Entidad || c == CampoTalon::Oficina || c == CampoTalon::DC || c == CampoTalon::NumCuenta;
}

}  // namespace

// --- Change handling ----------------------------------------------------------------------------

void EntradaTalon::Escribir(CampoTalon c, const QString& texto) {
    // Only the text boxes, the values before kCajasTalon, hold text; any other control written
    // here is ignored.
    if (int(c) >= kCajasTalon) return;
    const int largo = LongitudCampo(c);
    // A box with a length takes only that many characters: with a length of 4, "12345" is stored
    // as "1234".
    const QString nuevo = largo > 0 ? texto.left(largo) : texto;
    QString& actual = m_textos[size_t(c)];
    // Writing the text a box already holds runs no change handling, so the handlers below can
    // write boxes freely without looping back on themselves.
    if (actual == nuevo) return;
    actual = nuevo;
    Cambiado(c);
}

// Sends a box's change to its handler; a handler may itself write other boxes through Escribir, so
// their handling runs nested inside this one.
void EntradaTalon::Cambiado(CampoTalon c) {
    using C = CampoTalon;
    switch (c) {
    case C::Entidad: case C::Oficina: case C::DC: case C::NumCuenta: CuentaCambiada(c); break;
    case C::Importe: ImporteCambiado(); break;
    case C::NumDoc: NumDocCambiado(); break;
    case C::CodDoc: CodDocCambiado(); break;
    case C::ChkDocumento: ChkDocumentoCambiado(); break;
    case C::ChkCodDoc: ChkCodDocCambiado(); break;
    // The three invoice boxes are columns 1 to 3 of the first reference row.
    case C::NumFactura: ReferenciaCambiada(1); break;
    case C::ConceptoFactura: ReferenciaCambiada(2); break;
    case C::ImporteFactura: ReferenciaCambiada(3); break;
    case C::ClaveCli: CompruebaClienteGenerico(); break;
    case C::NombreCli: case C::ReferenciaCli: case C::TelefonoCli: case C::MovilCli: case C::EmailCli:
        // The client detail boxes only mark the window changed, and not while the load fills them.
        if (!mblnCargando) MarcarCambio();
        break;
    default: break;
    }
}

// The account as one string of the trimmed parts: "1234", "5678", "06", "0123456789" give 20
// characters.
QString EntradaTalon::CuentaTecleada() const {
    return Texto(CampoTalon::Entidad).trimmed() + Texto(CampoTalon::Oficina).trimmed() + Texto(CampoTalon::DC).trimmed() +
           Texto(CampoTalon::NumCuenta).trimmed();
}

void EntradaTalon::VaciarCuenta() {
    // The entity is emptied first, so its own change handling finds fewer than four characters,
    // passes the entity rule and clears the bank name.
    for (CampoTalon c : {CampoTalon::Entidad, CampoTalon::Oficina, CampoTalon::DC, CampoTalon::NumCuenta})
        Escribir(c, QString());
}

// The entity rule; false when it emptied the account (the change handling ends there).
bool EntradaTalon::ReglaEntidad() {
    const QString entidad = Texto(CampoTalon::Entidad).trimmed();
    const bool oe = EsOE();
    // An 'Otras Entidades' remittance refuses the own entity and any other remittance refuses
    // every other entity; it is checked only on a full four-character entity and never while
    // loading.
    if (entidad.size() == 4 && !mblnCargando && (oe ? entidad == kCorvanta : entidad != kCorvanta)) {
        Mensaje(oe ? QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo 'Otras Entidades'.")
                   : QString::fromUtf8("La Cuenta Bancaria introducida no puede pertenecer a una remesa de tipo Corvanta."),
                MsgButtons::Ok, MsgIcon::Exclamation, kTitulo);
        // Emptying the account runs each box's change handling again; returning false keeps the
        // caller from mirroring the refused entity.
        VaciarCuenta();
        m_salida.EnfocarRechazado(CampoTalon::Entidad);
        return false;
    }
    // The bank's name is read for a full entity that passed the rule; in a non-OE remittance the
    // own entity also becomes read-only.
    if (entidad.size() == 4 && (oe || entidad == kCorvanta)) {
        descBanco = CTalonesCtrl().GetNombreBanco(entidad);
        if (!oe && entidad == kCorvanta) entidadBloqueada = true;
    } else if (entidad.size() != 4) {
        descBanco.clear();
    }
    return true;
}

// Mirrors the changed part (the DC box has no mirror), refreshes the IBAN, then looks up the owner
// of a complete account with a valid DC; controller errors become a message box.
void EntradaTalon::CuentaCambiada(CampoTalon c) {
    try {
        if (c == CampoTalon::Entidad) {
            if (!ReglaEntidad()) return;
            espejos.entidad = Texto(CampoTalon::Entidad).trimmed();
        } else if (c == CampoTalon::Oficina) {
            espejos.oficina = Texto(CampoTalon::Oficina).trimmed();
        } else if (c == CampoTalon::NumCuenta) {
            espejos.numCuenta = Texto(CampoTalon::NumCuenta);
        }
        MuestraIBAN();
        // An account that is not complete and valid empties the client key, unless the key was
        // already resolved, and that write runs the key's own change handling.
        if (blnCalculaDC()) BuscaClienteCuenta();
        else if (!mblnClaveResuelta) Escribir(CampoTalon::ClaveCli, QString());
    } catch (const AppError& e) {
        MostrarFallo(e.Description);
    }
}

bool EntradaTalon::blnCalculaDC() const {
    const QString e = Texto(CampoTalon::Entidad).trimmed(), o = Texto(CampoTalon::Oficina).trimmed(),
                  dc = Texto(CampoTalon::DC).trimmed(), n = Texto(CampoTalon::NumCuenta).trimmed();
    // Each part must have its exact length: entity 4, office 4, DC 2, number 10.
    if (e.size() != 4 || o.size() != 4 || dc.size() != 2 || n.size() != 10) return false;
    // A pasted or read character that is not a digit never makes a valid account.
    if (!SoloDigitos(e + o + dc + n)) return false;
    // The DC is recomputed from entity plus office and from the number, and the typed one must
    // equal it.
    return dc == CalcularDC(e + o, n);
}

void EntradaTalon::BuscaClienteCuenta() {
    const QString cuenta = CuentaTecleada();
    // Only an account already stored, with at least one owner, fills the client; the first owner's
    // key is used.
    if (!CTalonesCtrl().ExisteCuenta(cuenta)) return;
    const QStringList titulares = CClientesCtrl().ClientesCuenta(cuenta);
    if (titulares.isEmpty()) return;
    // The flag is set before the key is written, marking the client as found through the account;
    // typing a character into the key box clears it again.
    mblnClienteDeCuenta = true;
    EscribirCliente(titulares.first());
}

void EntradaTalon::MuestraIBAN() {
    const QString& entidad = Texto(CampoTalon::Entidad);
    const QString& oficina = Texto(CampoTalon::Oficina);
    const QString& dcTexto = Texto(CampoTalon::DC);
    const QString& num = Texto(CampoTalon::NumCuenta);
    const QString e = entidad.trimmed(), o = oficina.trimmed(), dc = dcTexto.trimmed(), n = num.trimmed();
    // The IBAN is computed only for a complete account; a complete account that is not all digits,
    // or whose computation throws, shows an empty IBAN.
    if (e.size() == 4 && o.size() == 4 && dc.size() == 2 && n.size() == 10) {
        // The IBAN check digits exist only for digits: otherwise nothing computed is shown.
        QString calculado;
        if (SoloDigitos(e + o + dc + n)) {
            try {
                calculado = CalcularDCIBAN(e + o + dc + n);
            } catch (const AppError&) {
            }
        }
        iban = calculado;
    }
    // The grouped display uses the untrimmed texts: DC "06" and number "0123456789" give "0601",
    // "2345" and "6789".
    datosIban[0] = entidad;
    datosIban[1] = oficina;
    if (!num.isEmpty()) {
        datosIban[2] = dcTexto + num.left(2);
        datosIban[3] = num.mid(2, 4);
        datosIban[4] = num.mid(6, 4);
    } else {
        datosIban[2] = dcTexto;
        datosIban[3].clear();
        datosIban[4].clear();
    }
}

void EntradaTalon::ImporteCambiado() {
    const QString& texto = Texto(CampoTalon::Importe);
    // An empty amount clears its mirror and the amount in words.
    if (texto.isEmpty()) {
        espejos.importe.clear();
        letImporte.clear();
        return;
    }
    const auto centimos = CentimosDeTexto(texto);
    // Text that does not read as cents is mirrored as typed, and no words are shown.
    if (!centimos) {  // not a number: nothing computed is shown
        espejos.importe = texto.trimmed();
        letImporte.clear();
        return;
    }
    espejos.importe = FormatoCentimos(*centimos, QStringLiteral("#,##0.#0")).trimmed();
    try {
        // The words are built from the plain amount, in euros and céntimos, upper-cased; a failure
        // shows no words.
        letImporte = ImporteEnLetra(FormatoCentimos(*centimos, QStringLiteral("#0.##")), 0, 2, QStringLiteral("euro"),
                                    QString::fromUtf8("céntimo"), true, true)
                         .toUpper()
                         .trimmed();
    } catch (const AppError&) {
        letImporte.clear();
    }
}

void EntradaTalon::NumDocCambiado() {
    espejos.numDoc = Texto(CampoTalon::NumDoc);
    // While the clearing after a save runs, the box neither takes the focus nor moves on;
    // otherwise seven characters move the focus to the next control.
    if (AvanzaAlEscribir() && !m_enVaciado) {
        if (!m_salida.TieneFoco(CampoTalon::NumDoc)) Enfocar(CampoTalon::NumDoc);
        if (Texto(CampoTalon::NumDoc).size() == 7) Avanzar();
    }
}

void EntradaTalon::PonerFecha(const QDate& f) {
    // Setting the same date does nothing; a new date marks the window changed except while
    // loading.
    if (fecha == f) return;
    fecha = f;
    if (!mblnCargando) MarcarCambio();
}

void EntradaTalon::FechaCambiada(const QDate& f) { PonerFecha(f); }

void EntradaTalon::PonerOpcion(CampoTalon opcion, bool marcada) {
    bool& esta = opcion == CampoTalon::AlPortador ? alPortador : otros;
    if (esta == marcada) return;
    esta = marcada;
    // The two options exclude each other: marking Al portador clears Otros and the other way
    // round, while unmarking touches only the one unmarked.
    if (marcada) (opcion == CampoTalon::AlPortador ? otros : alPortador) = false;  // one of the two
    if (marcada && !mblnCargando) MarcarCambio();
}

void EntradaTalon::OpcionCambiada(CampoTalon opcion, bool marcada) { PonerOpcion(opcion, marcada); }

void EntradaTalon::LimpiarOpciones() {
    alPortador = false;
    otros = false;
}

void EntradaTalon::AplicarFamilia() {
    const QString& codigo = Texto(CampoTalon::CodDoc);
    // A code shorter than two characters gives an empty family.
    const QString familia = codigo.size() >= 2 ? ReglasDocumento::Familia(codigo) : QString();
    // A family with a due date enables the date at today's date and, unless the cover is already
    // hidden, leaves it waiting for the clerk to take the date.
    if (ReglasDocumento::ConVencimiento(familia)) {
        fechaHabilitada = true;
        PonerFecha(FechaHoy());
        if (tapa != EstadoTapaFecha::Oculta) tapa = EstadoTapaFecha::FechaPendiente;
        // The Al portador family forces that option and locks both options; the 45-day family
        // clears and locks them; any other dated family lets the clerk choose.
        if (familia == ReglasDocumento::FamiliaAlPortador) {
            PonerOpcion(CampoTalon::AlPortador, true);
            opcionesHabilitadas = false;
        } else if (ReglasDocumento::EsPlazo45(familia)) {
            LimpiarOpciones();
            opcionesHabilitadas = false;
        } else {
            opcionesHabilitadas = true;
        }
    } else {
        // A family without a due date disables the date, shows the cover without a date and clears
        // and locks the options.
        fechaHabilitada = false;
        tapa = EstadoTapaFecha::SinFecha;
        LimpiarOpciones();
        opcionesHabilitadas = false;
    }
}

void EntradaTalon::CodDocCambiado() {
    espejos.codDoc = Texto(CampoTalon::CodDoc);
    AplicarFamilia();
    // Four characters move on only while the code box has the focus, so a code written by the load
    // or chosen from the list does not move the focus.
    if (AvanzaAlEscribir() && Texto(CampoTalon::CodDoc).size() == 4 && m_salida.TieneFoco(CampoTalon::CodDoc)) Avanzar();
}

void EntradaTalon::CodigoElegido() {
    espejos.codDoc = Texto(CampoTalon::CodDoc);
    AplicarFamilia();
    // A code chosen from the list marks a change, as typing it does through FiltrarTecla.
    MarcarCambio();
}

void EntradaTalon::ChkDocumentoCambiado() {
    // A full check-digit box with the focus moves on.
    if (AvanzaAlEscribir() && Texto(CampoTalon::ChkDocumento).size() == LongitudCampo(CampoTalon::ChkDocumento) &&
        m_salida.TieneFoco(CampoTalon::ChkDocumento))
        Avanzar();
}

void EntradaTalon::ChkCodDocCambiado() {
    if (AvanzaAlEscribir() && Texto(CampoTalon::ChkCodDoc).size() == LongitudCampo(CampoTalon::ChkCodDoc) &&
        m_salida.TieneFoco(CampoTalon::ChkCodDoc))
        Avanzar(fechaHabilitada ? 1 : 2);
}

bool EntradaTalon::TomaFecha(int tecla, Qt::KeyboardModifiers mods, QChar caracter) {
    // The keypad modifier is ignored, so keypad digits and arrows count as the main ones.
    const Qt::KeyboardModifiers m = mods & ~Qt::KeypadModifier;
    // A digit typed: the box takes no other character (a letter, a space, a separator leave
    // the date as it is).
    if (caracter.isDigit() && caracter.unicode() < 128 && (m & ~Qt::ShiftModifier) == Qt::NoModifier) return true;
    switch (tecla) {
    case Qt::Key_Up: case Qt::Key_PageUp: case Qt::Key_PageDown:
        // Alt+Up, Alt+PageUp and Alt+PageDown take nothing.
        return !(m & Qt::AltModifier);  // a step (with Alt the box does nothing)
    case Qt::Key_Down:
        // Down with no Alt steps the date and Alt+Down alone opens the calendar; a combination
        // such as Ctrl+Alt+Down takes nothing.
        return !(m & Qt::AltModifier) || m == Qt::AltModifier;  // a step, or Alt+Down: the calendar
    case Qt::Key_F4: return m == Qt::NoModifier;
    default: return false;
    }
}

void EntradaTalon::CalendarioAbierto() {
    // Only a cover waiting for the date gives way; a cover without a date stays.
    if (tapa == EstadoTapaFecha::FechaPendiente) tapa = EstadoTapaFecha::Oculta;
}

// --- Keys and focus ------------------------------------------------------------------------------

bool EntradaTalon::ImporteFacturaLleno(const QString& texto) {
    const int pos = int(texto.indexOf(SeparadorDecimalTeclas()));
    // Full means nine characters before the separator, two decimals after it, or ten characters
    // with no separator: "123456789,", "12,34" and "1234567890" are full, "12,3" is not.
    return pos == 9 || (pos >= 0 && texto.size() - pos - 1 == 2) || (pos < 0 && texto.size() == 10);
}

// The key code is filtered in place; a key left at 0 is refused, and the filter edits the box
// state it is given.
bool EntradaTalon::FiltrarTecla(CampoTalon c, EstadoCaja& caja, int& k, bool supr) {
    using C = CampoTalon;
    switch (c) {
    case C::Entidad: case C::Oficina: case C::DC: case C::NumCuenta: case C::NumDoc:
        // Digit boxes of the account and the document number: an accepted key marks a change.
        if (c == C::Entidad && !EsOE()) return false;  // no filter, no change
        // Only a key that SoloNumeros leaves nonzero marks a change; in an account box it also
        // records that the account was typed.
        SoloNumeros(k);
        if (k != 0) {
            MarcarCambio();
            if (EsCuenta(c)) mblnCuentaTecleada = true;
        }
        return false;
    case C::Importe: {
        // Every key marks a change; a refused digit or Backspace moves on to the number, and
        // a refused digit is carried into it.
        MarcarCambio();
        const int tecla = k;
        const EstadoCaja antes = caja;
        const bool r = ValidarTeclaImporte(caja, k, 10, 2, supr);
        const bool digito = tecla >= '0' && tecla <= '9';
        // The filter refused a digit or Backspace without touching the text: the focus moves on to
        // the document number, and a refused digit is carried there when the number has fewer than
        // seven characters.
        if (!supr && k == 0 && caja == antes && (digito || tecla == Tecla::Retroceso)) {
            if (digito && Texto(C::NumDoc).size() < 7) mintTeclaPendiente = tecla;
            Avanzar();
        }
        return r;
    }
    case C::ImporteFactura: {
        // A full box refusing a key moves on to the client key with it.
        const int tecla = k;
        const EstadoCaja antes = caja;
        const bool r = ValidarTeclaImporte(caja, k, 10, 2, supr);
        const QString sep = SeparadorDecimalTeclas();
        // A key refused by a full first invoice amount, other than a decimal separator, moves two
        // stops on to the client key, carrying the key there when the key has fewer than twelve
        // characters and the key is neither Enter nor Backspace.
        if (!supr && k == 0 && caja == antes && aceptarHabilitado && tecla != '.' && tecla != ',' &&
            QString(QChar(tecla)) != sep && ImporteFacturaLleno(caja.Text)) {
            Avanzar(2);
            if (Texto(C::ClaveCli).size() < 12 && tecla != Tecla::Intro && tecla != Tecla::Retroceso)
                mintTeclaPendiente = tecla;
        }
        return r;
    }
    case C::ChkDocumento: case C::ChkCodDoc: {
        // A single digit with no decimals; the change is marked whether or not the key was taken.
        const bool r = ValidarTeclaImporte(caja, k, 1, 0, supr);
        MarcarCambio();
        return r;
    }
    // Nine digits and no decimals; the text change itself is what marks the window changed.
    case C::TelefonoCli: case C::MovilCli: return ValidarTeclaImporte(caja, k, 9, 0, supr);
    case C::CodDoc: {
        // Four digits; whatever the filter did, the window counts as changed.
        const bool r = ValidarTeclaImporte(caja, k, 4, 0, supr);
        MarcarCambio();
        return r;
    }
    default: return false;
    }
}

bool EntradaTalon::TeclaPulsada(CampoTalon c, int tecla, Qt::KeyboardModifiers mods, QChar caracter) {
    using C = CampoTalon;
    const bool conTexto = !caracter.isNull();
    // Delete types no character, so FiltrarTecla never sees it; here it marks the change instead,
    // and in the account boxes (the entity only in OE remittances) it also records a typed
    // account.
    if (tecla == Qt::Key_Delete && mods == Qt::NoModifier) {
        if (c == C::Oficina || c == C::DC || c == C::NumCuenta || (c == C::Entidad && EsOE())) {
            MarcarCambio();
            mblnCuentaTecleada = true;
        } else if (c == C::Importe || c == C::NumDoc || c == C::ChkDocumento || c == C::ChkCodDoc || c == C::Fecha ||
                   c == C::ImporteFactura) {
            MarcarCambio();
        }
    } else if (c == C::Fecha && conTexto) {
        MarcarCambio();
    }
    // A date typed or stepped in the box, or its calendar opened (F4, Alt+Down), is a date the
    // clerk chose: the date counts as taken.
    if (c == C::Fecha && TomaFecha(tecla, mods, caracter)) CalendarioAbierto();
    const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Enter in the amount moves on, and the key is taken.
    if (intro && c == C::Importe) {
        Avanzar();
        return true;
    }
    // Enter in a full first invoice amount moves on past the client button to the client key.
    if (intro && c == C::ImporteFactura) {
        // Enter in the first invoice amount is always taken, but it moves on only when the box is
        // full and Aceptar is enabled.
        if (aceptarHabilitado && ImporteFacturaLleno(Texto(C::ImporteFactura))) Avanzar(2);
        return true;
    }
    // A character typed into the client key means the key no longer comes from the account.
    if (c == C::ClaveCli && conTexto) mblnClienteDeCuenta = false;
    return false;
}

bool EntradaTalon::LlenaParaAvanzar(CampoTalon c) const {
    using C = CampoTalon;
    if (!aceptarHabilitado) return false;
    switch (c) {
    case C::Entidad: case C::Oficina: case C::DC: case C::NumCuenta: case C::NombreCli: case C::ReferenciaCli:
    case C::EmailCli: case C::TelefonoCli: case C::MovilCli: case C::ClaveCli:
        // A box moves on at its full length only while Aceptar is enabled; a read-only entity
        // never does.
        return Texto(c).size() == LongitudCampo(c) && !(c == C::Entidad && entidadBloqueada);
    default:
        return false;
    }
}

// A box filled to its length moves on.
void EntradaTalon::TeclaSoltada(CampoTalon c, bool repetida) {
    using C = CampoTalon;
    // Auto-repeated releases are ignored, as are releases while Aceptar is disabled and releases
    // in controls that are not text boxes.
    if (repetida || !aceptarHabilitado || int(c) >= kCajasTalon) return;
    if (LlenaParaAvanzar(c)) {
        Avanzar();
        return;
    }
    const int largo = Texto(c).size();
    switch (c) {
    case C::Importe:
        // A formatted amount of thirteen characters or more moves on; the first invoice amount
        // skips the client button as well.
        if (largo > 12) Avanzar();
        break;
    case C::ImporteFactura:
        if (largo > 12) Avanzar(2);
        break;
    default: break;
    }
}

// Amounts show without thousands, a carried key lands, the cover gives way to the date.
bool EntradaTalon::FocoEntra(CampoTalon c) {
    using C = CampoTalon;
    if (c == C::Importe || c == C::ImporteFactura) {
        const QString texto = Texto(c);
        // An amount that reads as cents is shown for editing without thousands separators; blank
        // or unreadable text is left untouched.
        if (const auto n = CentimosDeTexto(texto); n && !texto.trimmed().isEmpty())
            Escribir(c, FormatoCentimos(*n, QStringLiteral("#0.#0")).trimmed());
    } else if ((c == C::NumDoc || c == C::ClaveCli) && mintTeclaPendiente != 0) {
        if (Texto(c).size() < LongitudCampo(c)) {
            const int tecla = mintTeclaPendiente;
            // The carried key is cleared before it is written, so it lands only once, even though
            // the write runs the box's change handling, which may move the focus on.
            mintTeclaPendiente = 0;
            Escribir(c, Texto(c) + QChar(tecla));
            return true;
        }
    } else if (c == C::TapaFecha && tapa == EstadoTapaFecha::FechaPendiente) {
        // Reaching a cover that is waiting for the date hides it and sends the focus on to the
        // date itself.
        tapa = EstadoTapaFecha::Oculta;
        Enfocar(C::Fecha);
    }
    return false;
}

// Amounts show with thousands, the number fills with zeros, the client key resolves.
bool EntradaTalon::FocoSale(CampoTalon c, bool aOtroControl) {
    using C = CampoTalon;
    if (c == C::Importe || c == C::ImporteFactura) {
        const QString texto = Texto(c);
        if (const auto n = CentimosDeTexto(texto); n && !texto.trimmed().isEmpty())
            Escribir(c, FormatoCentimos(*n, QStringLiteral("#,##0.#0")).trimmed());
    } else if (c == C::NumDoc) {
        const QString t = Texto(C::NumDoc).trimmed();
        // A short all-digit number is padded with leading zeros to seven digits: "123" becomes
        // "0000123"; text with other characters is left as it is.
        if (!t.isEmpty() && t.size() < 7 && SoloDigitos(t)) Escribir(C::NumDoc, t.rightJustified(7, u'0'));
    } else if (c == C::ClaveCli && aOtroControl) {
        // Leaving the key box for another control of this window resolves the key once the
        // focus has settled (Aceptar runs a pending resolution first).
        m_resolverClave = true;
        return true;
    }
    return false;
}

void EntradaTalon::ResolverClavePendiente() {
    // Runs the client key's resolution only when leaving the key box for another control of this
    // window asked for it.
    if (m_resolverClave) txtClaveCli_LostFocus();
}
