/*
 * Makes each test's database by copying the built first-run database into a fresh temporary
 * folder, pointing the path and key globals at the copy and, on request, opening it through
 * gobjConexion. The destructor closes it again.
 */
#include "support/TestDb.h"

#include "app/Globals.h"
#include "app/Secretos.h"
#include "data/cConexion.h"
#include "logon/HashClave.h"

#include <QFile>
#include <stdexcept>

TestDb::TestDb(bool open) {
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
    m_path = m_dir.filePath(QStringLiteral("vtl.mcr"));
    if (!QFile::copy(InicioPath(), m_path)) throw std::runtime_error("cannot copy inicio.mcr");
    // The owner is given read and write rights so the copy can be written, whatever rights it
    // carried over.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    // The key and path globals are set before any open, whether it happens here, later through
    // Open, or through another connection.
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    gstrRutaBBDD = m_path;
    if (open) Open();
}

TestDb::~TestDb() {
    // Errors from closing are swallowed, since a destructor must not throw.
    try {
        Close();
    } catch (...) {
    }
}

void TestDb::Open() { gobjConexion().openConnection(m_path, gstrPwdBBDD); }

void TestDb::Close() {
    // Closes only while a connection is open, so calling it twice does no harm.
    if (gdbBBDD) gobjConexion().closeConnection();
}

QString TestDb::InicioPath() { return QStringLiteral(VENTALIO_TEST_INICIO); }

QString TestDb::AdminUser() { return QStringLiteral(VENTALIO_TEST_ADMIN_USER); }

QStringList TestDb::UsuariosConClaveSinHash(const QStringList& excepto) {
    QStringList codigos;
    RecordsetPtr rs;
    gobjConexion().openrecordset(rs, QStringLiteral("SELECT CodUsuario, Pasword FROM Usuarios"));
    while (rs && !rs->IsEOF()) {
        const QString codigo = rs->Text(QStringLiteral("CodUsuario"));
        const QString clave = rs->Text(QStringLiteral("Pasword"));
        // Users with an empty password are not listed.
        if (!clave.isEmpty() && !excepto.contains(codigo) && !EsHashClave(clave)) codigos << codigo;
        rs->MoveNext();
    }
    return codigos;
}
