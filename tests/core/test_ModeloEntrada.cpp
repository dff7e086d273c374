// The document entry model without its window: keys typed and choices made, against the
// state they leave (where the focus moves on, the command state, the references Cancelar
// puts back, what is saved).
#include "support/EntradaPrueba.h"
#include "support/FicherosPrueba.h"
#include "support/ImprimirQString.h"
#include "support/SesionPrueba.h"

#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Globals.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "entry/EntradaTalon.h"

#include <QQueue>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

// Rows and command states shown readably in a failure.
static void PrintTo(const FilaReferencia& f, std::ostream* os) {
    *os << "{" << f.numFact.toStdString() << " | " << f.concepto.toStdString() << " | " << f.importe.toStdString() << "}";
}
static void PrintTo(const EstadoMandos& e, std::ostream* os) {
    const char* panel[] = {"Documento", "Cliente", "Referencias"};
    *os << "{panel " << panel[int(e.panel)] << ", side tab stops " << (e.tabulacion ? "on" : "off") << "}";
}

namespace {

using C = CampoTalon;

using EntradaPrueba::kEmpresa;
using EntradaPrueba::kOET;
using EntradaPrueba::kQVT;

void Exec(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }

QString Ccc(const QString& entidadOficina, const QString& numero) {
    return entidadOficina + CalcularDC(entidadOficina, numero) + numero;
}

// The window as the model sees it: the focus is where the model last put it (or where the
// test typed), the moves on are counted, the boxes answer from a queue (the first button
// when it is empty).
class Puerto : public SalidaEntradaTalon {
public:
    CampoTalon foco = C::Ninguno;
    int avances = 0;
    bool cerrada = false;
    QList<MsgRequest> mensajes;
    QQueue<MsgAnswer> respuestas;

    MsgAnswer Mensaje(const MsgRequest& p) override {
        mensajes << p;
        if (!respuestas.isEmpty()) return respuestas.dequeue();
        return p.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    void Enfocar(CampoTalon c, bool) override { foco = c; }
    void EnfocarRechazado(CampoTalon c) override { foco = c; }
    bool TieneFoco(CampoTalon c) const override { return foco == c; }
    void Avanzar(int veces) override { avances += veces; }
    void Celda(RejillaTalon, int, int) override {}
    void Cerrar() override { cerrada = true; }
    QString Ultimo() const { return mensajes.isEmpty() ? QString() : mensajes.last().text; }
};

// A model on an open remittance, and the user's hands.
struct Montaje {
    Puerto p;
    EntradaTalon m;
    explicit Montaje(double remesa) : m(remesa, 0, {}, p) {
        m.Cargar();
        Ir(p.foco);
        p.avances = 0;
        p.mensajes.clear();
    }
    // The focus moves to `c`: the box left and the box entered are told (a key left behind
    // is resolved once the focus has settled).
    void Ir(CampoTalon c) {
        const CampoTalon antes = p.foco;
        p.foco = c;
        if (antes != c && antes != C::Ninguno && m.FocoSale(antes, true)) m.ResolverClavePendiente();
        m.FocoEntra(c);
    }
    // Types into the box key by key, as the window passes each key: pressed, filtered,
    // inserted at the end (within the box's length), released.
    void Teclear(CampoTalon c, const QString& texto) {
        if (p.foco != c) Ir(c);
        for (const QChar ch : texto) {
            if (m.TeclaPulsada(c, 0, Qt::NoModifier, ch)) continue;
            EstadoCaja caja{m.Texto(c), int(m.Texto(c).size()), 0};
            int k = ch.unicode();
            const QString antes = caja.Text;
            m.FiltrarTecla(c, caja, k, false);
            if (caja.Text != antes) m.Escribir(c, caja.Text);
            const int largo = LongitudCampo(c);
            const bool cabe = largo == 0 || m.Texto(c).size() < largo;
            if (k != 0 && cabe && !(c == C::Entidad && m.entidadBloqueada)) m.Escribir(c, m.Texto(c) + QChar(k));
            m.TeclaSoltada(c, false);
        }
    }
    // A key without text (Enter, Delete); true when the model took it.
    bool Pulsar(CampoTalon c, int tecla) {
        if (p.foco != c) Ir(c);
        const bool tomada = m.TeclaPulsada(c, tecla, Qt::NoModifier, QChar());
        m.TeclaSoltada(c, false);
        return tomada;
    }
    // Types a whole QVT cheque of family 42 (or the code given).
    void Cheque(const QString& numDoc = QStringLiteral("0001234"), const QString& codigo = QStringLiteral("4201")) {
        Teclear(C::Oficina, QStringLiteral("0001"));
        Teclear(C::DC, CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890")));
        Teclear(C::NumCuenta, QStringLiteral("1234567890"));
        Teclear(C::Importe, QStringLiteral("150,25"));
        Teclear(C::NumDoc, numDoc);
        Teclear(C::ChkDocumento, Mod7Largo(codigo + numDoc));
        Teclear(C::CodDoc, codigo);
        Teclear(C::ChkCodDoc, Mod7(codigo));
    }
};

class ModeloEntrada : public ::testing::Test {
protected:
    void SetUp() override {
        sesion = std::make_unique<EntradaPrueba::Sesion>();
        ASSERT_TRUE(sesion->preparada);
    }
    void TearDown() override { sesion.reset(); }

    std::unique_ptr<EntradaPrueba::Sesion> sesion;
};

}  // namespace

// Where the focus moves on after the keys, and whether the window counts as changed.
TEST_F(ModeloEntrada, KeysAndWhereTheyMoveOn) {
    struct Caso {
        const char* nombre;
        double remesa;
        std::function<void(Montaje&)> pasos;
        int avances;         // Tab keystrokes asked for by the last step
        CampoTalon foco;     // where the focus is after it
        bool aceptar;        // CmdxAceptar enabled
    };
    const QList<Caso> casos = {
        {"new QVT cheque: the office first, Aceptar off", kQVT, [](Montaje&) {}, 0, C::Oficina, false},
        {"new OET cheque: the entity first", kOET, [](Montaje&) {}, 0, C::Entidad, false},
        {"the locked entity takes no key", kQVT, [](Montaje& t) { t.Teclear(C::Entidad, "1"); }, 0, C::Entidad, false},
        {"a letter in the office is refused", kQVT, [](Montaje& t) { t.Teclear(C::Oficina, "a"); }, 0, C::Oficina, false},
        {"a full office moves on", kQVT, [](Montaje& t) { t.Teclear(C::Oficina, "0001"); }, 1, C::Oficina, true},
        {"half an office stays", kQVT, [](Montaje& t) { t.Teclear(C::Oficina, "00"); }, 0, C::Oficina, true},
        {"an amount full to ten digits carries the eleventh into the number", kQVT,
         [](Montaje& t) {
             t.Teclear(C::Importe, "12345678901");
             EXPECT_EQ(t.m.mintTeclaPendiente, '1');
             t.p.avances = 0;
             t.Ir(C::NumDoc);
             EXPECT_EQ(t.m.Texto(C::NumDoc), "1");
             EXPECT_EQ(t.m.mintTeclaPendiente, 0);
         },
         0, C::NumDoc, true},
        {"Enter in the amount moves on", kQVT,
         [](Montaje& t) {
             t.Teclear(C::Importe, "150");
             t.p.avances = 0;
             EXPECT_TRUE(t.Pulsar(C::Importe, Qt::Key_Return));
         },
         1, C::Importe, true},
        {"seven digits of number move on", kQVT, [](Montaje& t) { t.Teclear(C::NumDoc, "1234567"); }, 1, C::NumDoc, true},
        {"a check digit while Aceptar was off moves on: the key enables it first", kQVT,
         [](Montaje& t) { t.Teclear(C::ChkDocumento, "3"); }, 1, C::ChkDocumento, true},
        {"the code's check digit skips the disabled date and note type", kQVT,
         [](Montaje& t) {
             t.Teclear(C::CodDoc, "4201");
             t.p.avances = 0;
             t.Teclear(C::ChkCodDoc, Mod7("4201"));
         },
         2, C::ChkCodDoc, true},
        {"the code's check digit goes to the date a promissory note needs", kQVT,
         [](Montaje& t) {
             t.Teclear(C::CodDoc, "8201");
             t.p.avances = 0;
             t.Teclear(C::ChkCodDoc, Mod7("8201"));
         },
         1, C::ChkCodDoc, true},
        {"Enter in a full first invoice amount goes past the client button", kQVT,
         [](Montaje& t) {
             t.Teclear(C::ImporteFactura, "150,25");
             t.p.avances = 0;
             EXPECT_TRUE(t.Pulsar(C::ImporteFactura, Qt::Key_Return));
         },
         2, C::ImporteFactura, true},
        {"Enter in an invoice amount not full stays", kQVT,
         [](Montaje& t) {
             t.Teclear(C::ImporteFactura, "150,2");
             t.p.avances = 0;
             EXPECT_TRUE(t.Pulsar(C::ImporteFactura, Qt::Key_Return));
         },
         0, C::ImporteFactura, true},
        {"a twelve-character client key moves on", kQVT, [](Montaje& t) {
             t.Teclear(C::Oficina, "1");
             t.p.avances = 0;
             t.Teclear(C::ClaveCli, "ABCDEFGHIJKL");
         }, 1, C::ClaveCli, true},
        {"Delete in the amount counts as a change", kQVT, [](Montaje& t) { t.Pulsar(C::Importe, Qt::Key_Delete); }, 0,
         C::Importe, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Montaje t(c.remesa);
        c.pasos(t);
        EXPECT_EQ(t.p.avances, c.avances);
        EXPECT_EQ(int(t.p.foco), int(c.foco)) << NombreCampo(t.p.foco);
        EXPECT_EQ(t.m.aceptarHabilitado, c.aceptar);
        EXPECT_EQ(t.m.mblnCambios, c.aceptar);
    }
}

// Keys in the due date a promissory note needs, while its cover still hides it: a character
// typed, a step of the date and the calendar's keys take the date (the cover goes: the date
// counts as entered); moving through it, Enter, Esc, Backspace and shortcuts do not.
// A code that takes no date keeps its cover whatever is pressed.
TEST_F(ModeloEntrada, AKeyTypedIntoTheCoveredDueDateTakesIt) {
    struct Caso {
        const char* nombre;
        const char* codigo;
        int tecla;
        Qt::KeyboardModifiers mods;
        QChar caracter;  // the character the key types (as the window tells)
        EstadoTapaFecha tapa;
    };
    using E = EstadoTapaFecha;
    const QChar nada;
    const QList<Caso> casos = {
        {"a digit", "8201", Qt::Key_1, Qt::NoModifier, u'1', E::Oculta},
        {"a digit of the keypad", "8201", Qt::Key_1, Qt::KeypadModifier, u'1', E::Oculta},
        {"a digit typed with no key code", "9001", 0, Qt::NoModifier, u'7', E::Oculta},
        // The box takes no other character: the date is not taken.
        {"a separator", "9001", Qt::Key_Slash, Qt::NoModifier, u'/', E::FechaPendiente},
        {"a letter", "8201", Qt::Key_A, Qt::NoModifier, u'a', E::FechaPendiente},
        {"a space", "8201", Qt::Key_Space, Qt::NoModifier, u' ', E::FechaPendiente},
        {"Up steps the date", "8201", Qt::Key_Up, Qt::NoModifier, nada, E::Oculta},
        {"Page Down steps the date", "8201", Qt::Key_PageDown, Qt::NoModifier, nada, E::Oculta},
        {"Alt+Down opens the calendar", "8201", Qt::Key_Down, Qt::AltModifier, nada, E::Oculta},
        {"F4 opens the calendar", "8201", Qt::Key_F4, Qt::NoModifier, nada, E::Oculta},
        {"Alt+Up steps nothing", "8201", Qt::Key_Up, Qt::AltModifier, nada, E::FechaPendiente},
        {"Right moves to the month", "8201", Qt::Key_Right, Qt::NoModifier, nada, E::FechaPendiente},
        {"Tab leaves", "8201", Qt::Key_Tab, Qt::NoModifier, nada, E::FechaPendiente},
        {"Enter", "8201", Qt::Key_Return, Qt::NoModifier, u'\r', E::FechaPendiente},
        {"Esc", "8201", Qt::Key_Escape, Qt::NoModifier, QChar(27), E::FechaPendiente},
        {"Backspace", "8201", Qt::Key_Backspace, Qt::NoModifier, u'\b', E::FechaPendiente},
        {"Ctrl+C", "8201", Qt::Key_C, Qt::ControlModifier, QChar(3), E::FechaPendiente},
        {"a code without date", "4201", Qt::Key_1, Qt::NoModifier, u'1', E::SinFecha},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Montaje t(kQVT);
        t.Cheque(QStringLiteral("0001234"), QString::fromLatin1(c.codigo));
        ASSERT_NE(t.m.tapa, E::Oculta);
        t.Ir(C::Fecha);
        t.m.TeclaPulsada(C::Fecha, c.tecla, c.mods, c.caracter);
        EXPECT_EQ(int(t.m.tapa), int(c.tapa));
    }
}

// A cheque read moves the focus only when Aceptar was on before it was read: then the number
// takes the focus and moves on. With Aceptar off the focus stays where it was, also when the
// read account's holder fills the client boxes on the way (which turns Aceptar on).
TEST_F(ModeloEntrada, AReadChequeMovesTheFocusOnlyWhenAceptarWasOnBefore) {
    const QString ccc = Ccc(QStringLiteral("09990001"), QStringLiteral("1234567890"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('DUENO', 'Titular')"));
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, 'DUENO')"), {ccc});
    struct Caso {
        const char* nombre;
        QString cuenta;      // the account read (the first holds DUENO's)
        CampoTalon inicio;   // where the focus is when the cheque arrives
        bool aceptarAntes;   // Aceptar on before the read (a key typed in the amount)
        CampoTalon foco;
        int avances;
        QString clave;       // the client key after the read
    };
    const QList<Caso> casos = {
        {"no holder, Aceptar off: stays in the office", "1234567891", C::Oficina, false, C::Oficina, 0, ""},
        {"a holder, Aceptar off: stays in the office", "1234567890", C::Oficina, false, C::Oficina, 0, "DUENO"},
        {"a holder, Aceptar off: stays in the code", "1234567890", C::CodDoc, false, C::CodDoc, 0, "DUENO"},
        {"a holder, Aceptar off: stays in the client name", "1234567890", C::NombreCli, false, C::NombreCli, 0, "DUENO"},
        {"Aceptar on: the number, and on past it", "1234567890", C::Oficina, true, C::NumDoc, 1, "DUENO"},
        {"Aceptar on, from the code: the number, and on past it", "1234567890", C::CodDoc, true, C::NumDoc, 1, "DUENO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Montaje t(kQVT);
        if (c.aceptarAntes) t.Pulsar(C::Importe, Qt::Key_Delete);
        ASSERT_EQ(t.m.aceptarHabilitado, c.aceptarAntes);
        t.Ir(c.inicio);
        t.p.avances = 0;
        t.m.DatosLeidos({{"Entidad", "0999"}, {"Oficina", "0001"}, {"Cuenta", c.cuenta}, {"Importe", "150,25"},
                         {"NumDoc", "1234567"}, {"TipoDoc", "4201"}, {"FechaVto", ""}});
        EXPECT_EQ(t.m.Texto(C::ChkDocumento), Mod7Largo("42011234567"));
        EXPECT_EQ(t.m.Texto(C::ClaveCli), c.clave);
        EXPECT_EQ(int(t.p.foco), int(c.foco)) << NombreCampo(t.p.foco);
        EXPECT_EQ(t.p.avances, c.avances);
        EXPECT_TRUE(t.m.aceptarHabilitado);
    }
}

// The panel shown and the tab stops after each choice, and the captions they give.
TEST_F(ModeloEntrada, CommandStatesOfThePanels) {
    const QString corvanta = Ccc(QStringLiteral("09990001"), QStringLiteral("1111111111"));
    const QString otra = Ccc(QStringLiteral("00490002"), QStringLiteral("2222222222"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C1', 'Ana')"));
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, 'C1')"), {corvanta});
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (2, ?, 'C1')"), {otra});
    struct Caso {
        const char* nombre;
        std::function<void(Montaje&)> pasos;
        EstadoMandos mandos;
        CampoTalon foco;
    };
    const QList<Caso> casos = {
        {"the document panel at load", [](Montaje&) {}, Mandos::Documento, C::Oficina},
        {"the references button", [](Montaje& t) { t.m.AbrirReferencias(); }, Mandos::Referencias, C::Referencias},
        {"the references' Cancelar", [](Montaje& t) {
             t.m.AbrirReferencias();
             t.m.CancelarReferencias();
         }, Mandos::Documento, C::Referencias},
        {"the references' Aceptar with an amount missing keeps the panel, without tab stops",
         [](Montaje& t) {
             t.m.AbrirReferencias();
             t.m.AltaReferencia();
             t.m.AceptarReferencias();
             EXPECT_EQ(t.p.Ultimo(), "Debe especificar el Importe de la Factura.");
         },
         Mandos::ReferenciasSinTabulacion, C::Referencias},
        {"emptying the first reference with a second one lacking its amount opens the panel",
         [](Montaje& t) {
             t.Teclear(C::NumFactura, "F-1");
             t.m.FilasEnRejilla({{"F-1", "", ""}, {"F-2", "", ""}});
             t.Ir(C::NumFactura);
             t.m.Escribir(C::NumFactura, QString());
         },
         Mandos::ReferenciasSinTabulacion, C::Referencias},
        {"the references' Aceptar with every amount: back to the document, the first row in the boxes",
         [](Montaje& t) {
             t.m.AbrirReferencias();
             t.m.AltaReferencia();
             t.m.FilasEnRejilla({{"F-1", "Luz", "12,5"}});
             t.m.ReferenciaEditada();
             t.m.AceptarReferencias();
             EXPECT_EQ(t.m.Texto(C::NumFactura), "F-1");
             EXPECT_EQ(t.m.Texto(C::ImporteFactura), "12,50");
         },
         Mandos::Documento, C::Referencias},
        {"emptying the first reference moves the second up and stays on the document",
         [](Montaje& t) {
             t.Teclear(C::NumFactura, "F-1");
             t.m.FilasEnRejilla({{"F-1", "", ""}, {"F-2", "", "5"}});
             t.Ir(C::NumFactura);
             t.m.Escribir(C::NumFactura, QString());
             EXPECT_EQ(t.m.Texto(C::NumFactura), "F-2");
             EXPECT_EQ(t.m.Referencias().size(), 1);
         },
         Mandos::Documento, C::NumFactura},
        {"the client button", [](Montaje& t) { t.m.AbrirClientes(); }, Mandos::Cliente, C::Clientes},
        {"the client choice's Cancelar", [](Montaje& t) {
             t.m.AbrirClientes();
             t.m.CancelarCliente();
         }, Mandos::Documento, C::Clientes},
        {"a key with two accounts and none typed opens the choice", [](Montaje& t) {
             t.Teclear(C::ClaveCli, "C1");
             t.Ir(C::NombreCli);
         }, Mandos::Cliente, C::Clientes},
        {"an account of another bank refused by the choice's Aceptar keeps the choice, without tab stops",
         [](Montaje& t) {
             t.m.AbrirClientes();
             t.m.ClienteElegido("C1");
             t.m.CuentaElegida(t.m.cuentasCliente[0].cuentaMostrada.startsWith("0049") ? 1 : 2);
             t.m.AceptarCliente();
             EXPECT_EQ(t.p.Ultimo(), "La Cuenta Bancaria seleccionada no pertenece a Corvanta.");
         },
         Mandos::ClienteSinTabulacion, C::Clientes},
        {"the choice's Aceptar of a Corvanta account fills the document and goes to the amount",
         [](Montaje& t) {
             t.m.AbrirClientes();
             t.m.ClienteElegido("C1");
             t.m.CuentaElegida(t.m.cuentasCliente[0].cuentaMostrada.startsWith("0999") ? 1 : 2);
             t.m.AceptarCliente();
             EXPECT_EQ(t.m.Texto(C::NumCuenta), "1111111111");
             EXPECT_EQ(t.m.Texto(C::NombreCli), "Ana");
         },
         Mandos::Documento, C::Importe},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Montaje t(kQVT);
        c.pasos(t);
        EXPECT_EQ(t.m.mandos, c.mandos);
        EXPECT_EQ(int(t.p.foco), int(c.foco)) << NombreCampo(t.p.foco);
    }
    // The captions of the three Aceptar/Cancelar pairs (document, client choice, references)
    // in each state: the shown panel's pair carries the access keys, the others the plain ones.
    const QStringList documento = {"&Aceptar", "&Cancelar", "Aceptar", "Cancelar", "Aceptar", "Cancelar"};
    const QStringList cliente = {"Aceptar", "Cancelar", "&Aceptar", "&Cancelar", "Aceptar", "Cancelar"};
    const QStringList referencias = {"Aceptar", "Cancelar", "Aceptar", "Cancelar", "&Aceptar", "&Cancelar"};
    for (const auto& [mandos, captions] :
         {std::pair{Mandos::Documento, documento}, std::pair{Mandos::Cliente, cliente},
          std::pair{Mandos::ClienteSinTabulacion, cliente}, std::pair{Mandos::Referencias, referencias},
          std::pair{Mandos::ReferenciasSinTabulacion, referencias}}) {
        QStringList vistas;
        for (const PanelTalon panel : {PanelTalon::Documento, PanelTalon::Cliente, PanelTalon::Referencias})
            vistas << CaptionBoton(mandos, panel, true) << CaptionBoton(mandos, panel, false);
        EXPECT_EQ(vistas.join(" | ").toStdString(), captions.join(" | ").toStdString()) << ::testing::PrintToString(mandos);
    }
}

// Cancelar of the references panel puts back exactly the rows it opened with, whatever was
// added, changed or removed; the amounts show with both decimals.
TEST_F(ModeloEntrada, TheReferencesCancelarPutsBackTheRowsItOpenedWith) {
    struct Caso {
        const char* nombre;
        std::function<void(Montaje&)> antes;    // before the panel opens
        std::function<void(Montaje&)> cambios;  // while it is open, then Cancelar
        QList<FilaReferencia> filas;
    };
    const auto cambiar = [](Montaje& t) {
        t.m.AltaReferencia();
        QList<FilaReferencia> f = t.m.Referencias();
        f.last() = {"F-9", "", "7"};
        t.m.FilasEnRejilla(f);
        t.m.ReferenciaEditada();
        t.m.BajaReferencia(1);
    };
    const QList<Caso> casos = {
        {"no references: none again", [](Montaje&) {}, cambiar, {}},
        {"the first reference from the boxes, with its amount",
         [](Montaje& t) {
             t.Teclear(C::NumFactura, "F-1");
             t.Teclear(C::ConceptoFactura, "Suministro");
             t.Teclear(C::ImporteFactura, "100");
         },
         cambiar, {{"F-1", "Suministro", "100,00"}}},
        {"three rows, a blank number among them",
         [](Montaje& t) {
             t.Teclear(C::NumFactura, "F-1");
             t.Teclear(C::ImporteFactura, "100");
             t.m.FilasEnRejilla({{"F-1", "", "100"}, {"", "", "0,5"}, {"F-3", "", "1234,5"}});
         },
         [](Montaje& t) {
             t.m.FilasEnRejilla({{"F-1", "", "100"}, {"", "", "0,5"}, {"F-3", "", "7"}});
             t.m.BajaReferencia(1);
         },
         {{"F-1", "", "100,00"}, {"", "", "0,50"}, {"F-3", "", "1.234,50"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Montaje t(kQVT);
        c.antes(t);
        const QString numFactura = t.m.Texto(C::NumFactura);
        t.m.AbrirReferencias();
        c.cambios(t);
        t.m.CancelarReferencias();
        EXPECT_EQ(t.m.Referencias(), c.filas);
        EXPECT_EQ(t.m.Texto(C::NumFactura), numFactura);
        EXPECT_EQ(t.m.mandos, Mandos::Documento);
    }
}

// The save road: each question's answer and what it leaves stored and shown.
TEST_F(ModeloEntrada, AceptarAsksThenSavesAndClearsForTheNext) {
    const QString ccc = Ccc(QStringLiteral("09990001"), QStringLiteral("1234567890"));
    Exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('DUENO', 'Titular')"));
    Exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, 'DUENO')"), {ccc});
    const auto contar = [] { return gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(); };
    Montaje t(kQVT);
    t.Cheque();
    EXPECT_EQ(t.m.Texto(C::ClaveCli), "DUENO");  // the typed account's holder
    // A references total that differs: Cancelar stays in the invoice amount, nothing stored.
    t.Teclear(C::ImporteFactura, "100");
    t.p.respuestas.enqueue(MsgAnswer::Cancel);
    t.m.Aceptar();
    EXPECT_EQ(t.p.Ultimo(), kMsgAvisoReferencias);
    EXPECT_EQ(t.p.foco, C::ImporteFactura);
    EXPECT_EQ(contar(), 0);
    // Another client typed for the holder's account: No keeps the account with its holder.
    t.Teclear(C::ImporteFactura, ",25");
    t.m.Escribir(C::ImporteFactura, "150,25");
    t.m.Escribir(C::ClaveCli, "C1");
    t.m.Escribir(C::NombreCli, "Ana");
    t.p.respuestas.enqueue(MsgAnswer::No);
    t.m.Aceptar();
    EXPECT_EQ(t.p.mensajes.last().title, "Asociar Cuenta Cliente");
    EXPECT_EQ(contar(), 1);
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT IdCliente FROM Cuentas_Cliente")).toString(), "DUENO");
    // Cleared for the next cheque: the entity kept, everything else empty, Aceptar off.
    EXPECT_EQ(t.m.Texto(C::Entidad), "0999");
    for (const C c : {C::Oficina, C::NumCuenta, C::Importe, C::NumDoc, C::CodDoc, C::ClaveCli, C::NombreCli, C::NumFactura})
        EXPECT_EQ(t.m.Texto(c), "") << NombreCampo(c);
    EXPECT_TRUE(t.m.Referencias().isEmpty());
    EXPECT_EQ(t.m.idTalonMostrado, 0);
    EXPECT_FALSE(t.m.aceptarHabilitado);
    EXPECT_FALSE(t.m.mblnCambios);
    EXPECT_EQ(t.p.foco, C::Oficina);
    EXPECT_FALSE(t.p.cerrada);
    // A stored document changed and saved closes the window.
    const double id = gobjConexion().Scalar(QStringLiteral("SELECT IdTalon FROM Talones")).toDouble();
    Puerto p;
    EntradaTalon cambio(kQVT, id, {}, p);
    cambio.Cargar();
    EXPECT_EQ(cambio.Texto(C::NumDoc), "0001234");
    EXPECT_FALSE(cambio.aceptarHabilitado);
    cambio.Escribir(C::Importe, "200");
    cambio.Escribir(C::ImporteFactura, "200");
    cambio.Aceptar();
    EXPECT_TRUE(p.cerrada) << p.Ultimo().toStdString();
    EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Importe FROM Talones")).toDouble(), 200.0);
}
