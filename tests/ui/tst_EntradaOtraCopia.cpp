// Document entry window while another copy of the program, on the same database, deletes or
// moves what the window shows: the stored document, or the remittance the window stores into.
// Nothing is stored anywhere, the clerk is told once; a window whose remittance is gone closes.
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "entry/FrmMantenimientoTalones.h"
#include "support/OtraCopiaPrueba.h"
#include "support/VentanaEntradaPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QtTest>
#include <memory>

using namespace EntradaPrueba;

namespace {

QVariant Escalar(const QString& sql, const Params& p = {}) { return gobjConexion().Scalar(sql, p); }

QString Volcado() { return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente"}); }

}  // namespace

class TstEntradaOtraCopia : public VentanaEntradaPrueba {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() { Empezar(); }
    void cleanup() { Terminar(); }

    void storedDocumentGoneOrMovedIsNeverSaved_data();
    void storedDocumentGoneOrMovedIsNeverSaved();
    void storedDocumentGoneBeforeItOpensClosesTheWindow();
    void remittanceGoneStoresNothingAndClosesTheWindow_data();
    void remittanceGoneStoresNothingAndClosesTheWindow();

private:
    QString Ruta() const { return m_sesion->sesion.db.Path(); }
    // A cheque saved into the QVT remittance, the window left open for the next one; its id.
    double GuardarCheque() {
        Abrir(kQVT);
        TeclearCheque();
        Aceptar();
        return Escalar(QStringLiteral("SELECT IdTalon FROM Talones WHERE IdRemesa = ?"), {kQVT}).toDouble();
    }
    // The window opened again on the stored document `id`, its amount changed to 200.
    void CambiarGuardado(double id) {
        m_w.reset();
        Abrir(kQVT, id);
        Escribir(C("txtNumImporte"), QStringLiteral("200"));
    }
};

// A stored document open in the window while another copy deletes it and stores another
// document through the program's key rule, or moves it into another remittance: Aceptar
// stores nothing anywhere, says so once, and the window keeps what was typed.
void TstEntradaOtraCopia::storedDocumentGoneOrMovedIsNeverSaved_data() {
    QTest::addColumn<bool>("mueve");
    QTest::newRow("borrado y otro creado") << false;
    QTest::newRow("movido a otra remesa") << true;
}

void TstEntradaOtraCopia::storedDocumentGoneOrMovedIsNeverSaved() {
    QFETCH(bool, mueve);
    const double id = GuardarCheque();
    CambiarGuardado(id);
    const QStringList dadas =
        OtraCopiaPrograma(Ruta(), mueve ? QStringList{QStringLiteral("mover-talon:%1:%2").arg(id).arg(kOtraRemesa)}
                                        : QStringList{QStringLiteral("borrar-talon:%1").arg(id),
                                                      QStringLiteral("nuevo-talon:%1:1:15025").arg(kOtraRemesa)});
    const double otro = mueve ? id : dadas.value(0).toDouble();
    const auto fila = [&] {
        return Escalar(QStringLiteral("SELECT CAST(IdRemesa AS INTEGER) || '|' || Importe || '|' || NumDoc FROM Talones WHERE IdTalon = ?"), {otro})
            .toString();
    };
    const QString antes = fila();
    QCOMPARE(antes.section(QLatin1Char('|'), 0, 1), QStringLiteral("%1|150.25").arg(kOtraRemesa));
    m_msg->shown.clear();
    Aceptar();
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("El documento no existe.")});
    QCOMPARE(fila(), antes);
    QCOMPARE(Escalar(QStringLiteral("SELECT count(*) FROM Talones WHERE IdRemesa = ?"), {kQVT}).toInt(), 0);
    QVERIFY(m_w->isVisible());
    QCOMPARE(T("txtNumImporte"), QStringLiteral("200,00"));
}

// The window opened for a document that is no longer there says so once and closes, empty.
void TstEntradaOtraCopia::storedDocumentGoneBeforeItOpensClosesTheWindow() {
    m_w = std::make_unique<FrmMantenimientoTalones>(kQVT, 999);
    m_w->show();
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("El documento no existe.")});
}

// The window stays open on its remittance for document after document; another copy deletes
// the remittance (with its documents, by the program's cascade) while the clerk types the next
// one, or while a stored one is open. Aceptar stores nothing (no document, client or account
// under a key that names nothing), says once that the remittance is gone, and the window
// closes without asking about what was typed.
void TstEntradaOtraCopia::remittanceGoneStoresNothingAndClosesTheWindow_data() {
    QTest::addColumn<bool>("guardado");
    QTest::newRow("el siguiente documento nuevo") << false;
    QTest::newRow("un documento guardado") << true;
}

void TstEntradaOtraCopia::remittanceGoneStoresNothingAndClosesTheWindow() {
    QFETCH(bool, guardado);
    const double id = GuardarCheque();
    QVERIFY(id > 0);
    if (guardado) CambiarGuardado(id);
    else TeclearCheque(QStringLiteral("0001235"));
    QCOMPARE(OtraCopiaPrograma(Ruta(), {QStringLiteral("borrar-remesa:%1:%2:QVT").arg(kQVT).arg(kEmpresa)}), QStringList());
    const QString antes = Volcado();
    m_msg->shown.clear();
    Aceptar();
    QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("La remesa no existe.")});
    QCOMPARE(Volcado(), antes);
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(m_msg->shown.size(), 1);
}

QTEST_MAIN(TstEntradaOtraCopia)
#include "tst_EntradaOtraCopia.moc"
